// Starting child programs without a shell: the name is resolved here and the path handed to
// the hosted start (hosted/child.hpp), so no line is ever interpreted by /bin/sh (a PATH search
// of exec's own would hand a script without #! to it).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "hosted/path.hpp"

namespace hostdos {

// The directories searched for programs: the current one, then each PATH entry (see
// hosted/path.hpp).
std::vector<std::string> searchDirectories();

// An executable regular file of exactly this name along PATH (for the mtools programs).
using hosted::findTool;

// The DOS search: NAME.COM, NAME.EXE, NAME.BAT, then NAME in each directory, names compared
// without regard to case. The first executable regular file wins.
std::optional<std::string> findProgram(const std::string& name, const std::vector<std::string>& dirs);

struct ChildFds {
    int in = -1;  // -1: inherit
    int out = -1;
    int err = -1;
    int passed = -1;  // the child's descriptor 3 (hosted::ChildStart::passed); -1: none
};

// Sentinel returned by run() when the program could not be started at all.
constexpr int kNotStarted = -1;

// Runs path with argv (argv[0] included) and waits. Returns the exit status, 128+N when the
// child died of signal N, or kNotStarted (errno then tells why). The child gets only
// descriptors 0, 1 and 2, and the signal dispositions this process started with; SIGINT and SIGQUIT are ignored here while it
// runs, so a break reaches the child and the caller learns its exit status.
int run(const std::string& path, const std::vector<std::string>& argv, ChildFds fds = {});

// Runs as run() does with stdin from /dev/null, its output and its messages kept apart in
// out and err (each its first 1 MB).
int runCaptured(const std::string& path, const std::vector<std::string>& argv, std::string& out, std::string& err);

// Runs as run() does, but the child's output and its messages reach ours only as printable()
// text: for a program that shows what a medium holds, such as a directory listing.
int runPrintable(const std::string& path, const std::vector<std::string>& argv);

// Runs with stdin from /dev/null and stdout+stderr collected into output; passed, when not
// -1, is the child's descriptor 3. kNotStarted leaves errno telling why.
int runCollect(const std::string& path, const std::vector<std::string>& argv, std::string& output, int passed = -1);

}  // namespace hostdos
