// A .BAT file found by the program search: its lines run one after another through this
// interpreter, with %0 to %9 replaced by the batch's name and arguments.
#pragma once
#include <string>
#include <vector>

namespace hostdos {

int runBatch(const std::string& path, const std::vector<std::string>& args, int depth);

}  // namespace hostdos
