// Running one command line: redirection, the internal commands, the program search.
#pragma once
#include <string_view>

namespace hostdos {

// Returns the exit status the interpreter ends with.
int runLine(std::string_view line, int depth = 0);

// The internal DIR on an mtools drive ("A:/W/A"); output goes to standard output.
int runDir(std::string_view tail);

}  // namespace hostdos
