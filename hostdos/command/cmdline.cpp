/*
 * Takes a command line apart in two steps: parseCommandLine lifts the redirections out and returns
 * what is left, and splitName cuts that into a program name and its tail. Both only cut up text;
 * no file is opened and no name looked up here. A caller has to test error first, since a line
 * that fails comes back with command still empty.
 */
#include "hostdos/command/cmdline.hpp"

namespace hostdos {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

CommandLine parseCommandLine(std::string_view line) {
    CommandLine result;
    std::string command;
    bool quoted = false;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            command += c;
            ++i;
            continue;
        }
        // Between quotes the three operators are ordinary text. These quotes stay in the command,
        // while those around a redirection's path are dropped.
        if (quoted || (c != '<' && c != '>' && c != '|')) {
            command += c;
            ++i;
            continue;
        }
        if (c == '|') {
            result.error = "Pipes are not supported";
            return result;
        }
        bool isInput = c == '<';
        bool append = false;
        ++i;
        if (!isInput && i < line.size() && line[i] == '>') {
            append = true;
            ++i;
        }
        while (i < line.size() && isBlank(line[i])) ++i;
        std::string path;
        bool inQuotes = false;
        // The path ends at a blank or operator outside quotes, so "a>b>c" yields b, then c.
        for (; i < line.size(); ++i) {
            char p = line[i];
            if (p == '"') {
                inQuotes = !inQuotes;
                continue;
            }
            if (!inQuotes && (isBlank(p) || p == '<' || p == '>' || p == '|')) break;
            path += p;
        }
        // Reached by a line ending in ">", by "<<" and by a path of just "".
        if (path.empty()) {
            result.error = "Syntax error";
            return result;
        }
        // Keep the words on either side of the redirection apart.
        command += ' ';
        Redirection r{path, append};
        if (isInput) result.input = r;
        else result.output = r;
    }
    result.command = trim(command);
    return result;
}

NameAndTail splitName(std::string_view command) {
    size_t i = 0;
    while (i < command.size() && isBlank(command[i])) ++i;
    // The tail keeps its first blank or slash: "DIR/W" gives "DIR" and "/W".
    size_t start = i;
    while (i < command.size() && !isBlank(command[i]) && command[i] != '/') ++i;
    return {std::string(command.substr(start, i - start)), std::string(command.substr(i))};
}

}  // namespace hostdos
