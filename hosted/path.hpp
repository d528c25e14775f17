// The PATH walk of every hosted program. An empty PATH entry is skipped, as the program
// search of the editions skips it: a program is looked for in the current directory only
// where the caller asks for it (the interpreter does, first), never through a stray colon.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hosted {

// PATH's non-empty entries in order; none when PATH is unset.
std::vector<std::string> pathDirectories();

// The first regular, executable file of exactly this name in PATH's directories.
std::optional<std::string> findTool(const std::string& name);

// Whether path is a regular file that this process may execute.
bool isRunnable(const char* path);

}  // namespace hosted
