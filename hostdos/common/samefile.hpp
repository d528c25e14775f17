// Whether two looks at a file saw the same file: a name may be given to another file at any
// moment, so the checks before a write compare what they opened with what a name holds now.
#pragma once
#include <sys/stat.h>

namespace hostdos {

inline bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace hostdos
