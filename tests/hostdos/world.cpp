#include "world.hpp"
#include "onpath.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

const char* const kAnswers = "\r\n\r\nN\r\n";

World::World() {
    dir.write("c/KELTRO.DAT", kAnswers);
    dir.write("a.img", "");
    dir.write("b.img", "");
    dir.write("mtoolsrc", "drive a: file=\"" + image('A') + "\"\ndrive b: file=\"" + image('B') + "\"\n");
    std::filesystem::create_directories(dir.path / "bin");
    std::filesystem::create_directories(dir.path / "standins");
    std::filesystem::create_symlink(FORMAT_BIN, dir.path / "bin" / "format");
    const char* path = getenv("PATH");
    env["PATH"] = (dir / "standins") + ":" + (dir / "bin") + ":" + (path ? path : "/usr/bin:/bin");
    env["MTOOLSRC"] = dir / "mtoolsrc";
    env["HOME"] = dir.path.string();  // no ~/.mtoolsrc of the user's
    env["KELTRO_DRIVE_C"] = dir / "c";
    env["KELTRO_CAPACITY_A"] = "1200";
    env["KELTRO_CAPACITY_B"] = "1440";
    env["COMSPEC"] = COMMAND_BIN;
}

void World::standIn(const std::string& name, const std::string& script) {
    std::string file = dir / ("standins/" + name);
    // The call is logged before the script's own text runs, so it is recorded even when the script
    // exits early. $* joins the arguments with blanks.
    dir.write("standins/" + name,
              "#!/bin/sh\necho \"" + name + " $*\" >> '" + (dir / "standins.log") + "'\n" + script + "\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

Outcome World::command(const std::string& line, const std::string& input) const {
    return run({COMMAND_BIN, "/C", line}, input, dir / "c");
}

Outcome World::format(const std::vector<std::string>& args, const std::string& input) const {
    std::vector<std::string> argv{FORMAT_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, input, dir / "c");
}

Outcome World::tool(std::vector<std::string> argv) const {
    // A name on PATH is left to the world's own PATH, stand-ins first; only a system tool
    // off an ordinary user's PATH is given by its place.
    if (!argv.empty() && argv[0].find('/') == std::string::npos && onPath(argv[0]).empty()) {
        std::string found = systemTool(argv[0]);
        if (!found.empty()) argv[0] = found;
    }
    return run(argv, "", dir / "c");
}

pid_t World::start(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                   const StartAs& how, int& output) const {
    std::string inFile = dir / "stdin.txt";
    {
        std::ofstream(inFile, std::ios::binary) << input;
    }
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (how.ownGroup) setpgid(0, 0);
        int in = open(inFile.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        // Comes after the dup2 calls, so that a test can take away 0, 1 or 2 themselves.
        for (int fd : how.closed) close(fd);
        if (chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<std::string> envText;
        for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
        // Pointers are taken once envText is complete, since a later push_back could move its
        // strings.
        std::vector<char*> envp, args;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> argCopy = argv;
        for (auto& a : argCopy) args.push_back(a.data());
        args.push_back(nullptr);
        // Look the program up on the world's PATH, the way the tests name mtools programs.
        std::string program = argv[0];
        if (program.find('/') == std::string::npos) {
            std::string p = env.at("PATH");
            size_t start = 0;
            while (start <= p.size()) {
                size_t colon = p.find(':', start);
                std::string candidate = p.substr(start, colon - start) + "/" + program;
                if (access(candidate.c_str(), X_OK) == 0) {
                    program = candidate;
                    break;
                }
                if (colon == std::string::npos) break;
                start = colon + 1;
            }
        }
        execve(program.c_str(), args.data(), envp.data());
        _exit(127);
    }
    // Our copy of the write end must go, or the read in run would never reach the end of the
    // output.
    close(out[1]);
    output = out[0];
    if (pid < 0) close(out[0]);
    return pid;
}

Outcome World::run(const std::vector<std::string>& argv, const std::string& input, const std::string& cwd,
                   const StartAs& how) const {
    int output = -1;
    pid_t pid = start(argv, input, cwd, how, output);
    if (pid < 0) return {};
    Outcome o;
    char buf[4096];
    ssize_t n;
    // Reading to the end comes before waitpid: a program blocked on a full pipe would never exit
    // if it were waited for first.
    while ((n = read(output, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) o.out.append(buf, size_t(n));
    close(output);
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code is kept as it is, and a signal is added to 128, as a shell does: SIGKILL gives
    // 137.
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return o;
}
