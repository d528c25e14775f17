// Files a run makes beside the one it will replace, left behind when that run was killed.
#pragma once
#include <cstddef>
#include <string_view>

namespace hostdos {

// Removes, in the folder dir, each file named prefix followed by exactly suffixLength more
// characters that is a regular file of this user, not a link, and not locked (flock) by a
// run still alive: every such file is held locked while its run lives, so one nobody holds
// is a leftover. Anything else of that name (another user's, a link, a live run's) is left.
void removeStaleFiles(int dir, std::string_view prefix, size_t suffixLength);

}  // namespace hostdos
