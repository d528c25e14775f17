// Running one command line: redirection, the internal commands, the program search.
#pragma once
#include <string>
#include <string_view>

namespace hostdos {

// Before anything else: descriptors 0 to 2 made valid (closed ones on /dev/null), and the
// standard input and output kept as the console that CON names.
void startInterpreter();

// Returns the exit status the interpreter ends with.
int runLine(std::string_view line, int depth = 0);

// The internal DIR on an mtools drive ("A:/W/A"); output goes to standard output.
int runDir(std::string_view tail);

// What DOS says where mdir failed with these messages on drive letter: a drive it cannot
// read is DOS's critical error ("General failure reading drive A", "Not ready reading drive
// A") with its question, which the interpreter answers Fail itself, as no one is there to
// answer a listing; a name not there is "File not found"; a drive not in the map "Invalid
// drive specification". mtools' own words never reach the screen.
std::string dirFailure(std::string_view messages, char letter);
// DOS's critical error on a drive: the message, then the Abort, Retry, Fail question.
std::string criticalError(std::string_view what, char letter);

}  // namespace hostdos
