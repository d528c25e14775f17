// A floppy world in a temporary folder, as the launcher sets it up: a C: root holding the
// answer file, two image files as drives A: and B: in an mtools configuration, a bin folder
// with FORMAT first on PATH. The programs run in it with an environment of its own.
#pragma once
#include "tempdir.hpp"

#include <map>
#include <sys/types.h>
#include <string>
#include <vector>

struct Outcome {
    int code = -1;
    std::string out;  // standard output and error together
};

// How a program is started besides its arguments: descriptors left closed, as a careless
// caller might, and a process group of its own, as the editions start the interpreter.
struct StartAs {
    std::vector<int> closed;
    bool ownGroup = false;
};

class World {
public:
    World();
    TempDir dir;
    std::map<std::string, std::string> env;

    std::string image(char drive) const { return dir / (std::string(1, char(drive - 'A' + 'a')) + ".img"); }
    // Extra programs (stand-ins) go in a folder placed before everything else on PATH.
    void standIn(const std::string& name, const std::string& script);
    std::string standInLog() const { return dir.read("standins.log"); }

    Outcome command(const std::string& line, const std::string& input = "") const;
    Outcome format(const std::vector<std::string>& args, const std::string& input = "") const;
    Outcome tool(std::vector<std::string> argv) const;  // an mtools program or fsck.fat, say
    Outcome run(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                const StartAs& how = {}) const;
    // Starts without waiting: the pid, and in output the read end of its standard output and
    // error, which reaches its end only when the program and everything it started are gone.
    pid_t start(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                const StartAs& how, int& output) const;
};

// "\r\n\r\nN\r\n": what the answer file holds.
extern const char* const kAnswers;
