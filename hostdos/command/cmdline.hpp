// One command line as the interpreter reads it: the command itself, and the "<", ">" and
// ">>" redirections taken out of it wherever they stand.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace hostdos {

struct Redirection {
    std::string path;  // as written, quotes removed
    bool append = false;
};

struct CommandLine {
    std::string command;  // the line without its redirections, blanks at either end removed
    std::optional<Redirection> input;
    std::optional<Redirection> output;  // the last one of each kind wins
    std::string error;                  // set when the line cannot be run as written
};

CommandLine parseCommandLine(std::string_view line);

// The program name ends at a blank, a tab or a slash ("FORMAT B:/U" names FORMAT); the tail
// is the rest as written.
struct NameAndTail {
    std::string name;
    std::string tail;
};
NameAndTail splitName(std::string_view command);

}  // namespace hostdos
