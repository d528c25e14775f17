// The edition as the launcher's child: the launcher stays to keep the work folder locked and
// to sum up the format log when the edition ends.
#pragma once
#include <string>

namespace launch {

// Runs program in the folder cwd and waits for it. Break and quit keys reach the edition from
// the terminal alone; SIGTERM and SIGHUP sent to the launcher are passed on to it; if the
// launcher itself is killed, the edition gets SIGHUP, so it never runs on unwatched. What the
// edition leaves running when it is killed (its FORMAT, say) is ended before this returns.
// Returns the wait status, or -1 (with error set) when it could not be started.
int runChild(const std::string& program, int cwd, std::string& error);

// Ends the launcher as the edition ended: with its exit code, or by the same signal.
[[noreturn]] void endLike(int status);

}  // namespace launch
