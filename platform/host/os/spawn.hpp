// Starting a child process and waiting for it, shared by the interpreter, program and drive
// runs of HostOs.
#pragma once

namespace host {

// Runs argv[0] (a path, not searched along PATH) with argv, which ends with nullptr. The child
// inherits descriptors 0, 1 and 2 only, or, when `quiet`, has all three on /dev/null.
// Returns the exit status 0..255, 128+N when signal N killed it, -1 when it could not start.
int spawnAndWait(const char* const* argv, bool quiet);

// The first regular, executable file called `name` along PATH, written to `path`; false when
// there is none (or PATH is unset).
bool findOnPath(const char* name, char* path, int pathSize);

// Whether `path` is a regular file that this process may execute.
bool isRunnable(const char* path);

}  // namespace host
