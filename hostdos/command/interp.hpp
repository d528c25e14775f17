// Running one command line: redirection, the internal commands, the program search.
#pragma once
#include <string_view>

namespace hostdos {

// Before anything else: descriptors 0 to 2 made valid (closed ones on /dev/null), and the
// standard input and output kept as the console that CON names.
void startInterpreter();

// Returns the exit status the interpreter ends with.
int runLine(std::string_view line, int depth = 0);

// The internal DIR on an mtools drive ("A:/W/A"); output goes to standard output.
int runDir(std::string_view tail);

}  // namespace hostdos
