// No program the interpreter starts outlives it, however the interpreter is ended.
#include "world.hpp"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

// Reads until every holder of the pipe's write end is gone; false if that takes too long.
bool drainedToTheEnd(int fd, std::string& out) {
    auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        struct pollfd p {
            fd, POLLIN, 0
        };
        int ready = poll(&p, 1, 100);
        if (ready <= 0) continue;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n > 0) out.append(buf, size_t(n));
    }
    return false;
}

bool alive(pid_t pid) {
    // A zombie is gone for this purpose: it runs nothing and holds nothing.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

TEST(Children, EndWithTheInterpreter) {
    struct {
        const char* what;
        int signal;
        bool ownGroup;     // as the editions start it
        bool ignoresTerm;  // the child has to be ended for good
        bool grandchild;   // the child's own child must go too
    } cases[] = {
        {"SIGTERM, child ends on it", SIGTERM, true, false, true},
        {"SIGHUP, child ends on it", SIGHUP, false, false, false},
        {"SIGTERM, child ignores it", SIGTERM, false, true, false},
        {"SIGTERM, child and grandchild ignore it", SIGTERM, true, true, true},
        {"SIGKILL, nothing to pass on", SIGKILL, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        std::string body = c.ignoresTerm ? "trap '' TERM HUP\n" : "";
        body += "echo $$ > '" + (w.dir / "child.pid") + "'\n";
        body += c.grandchild ? "sleep 1000 &\necho $! > '" + (w.dir / "grandchild.pid") + "'\nwait\nwait\n"
                             : "exec sleep 1000\n";
        w.standIn("lingers", body);
        int output = -1;
        pid_t interp = w.start({COMMAND_BIN, "/C", "LINGERS"}, "", w.dir / "c", StartAs{{}, c.ownGroup}, output);
        ASSERT_GT(interp, 0);
        std::vector<std::string> pidFiles{"child.pid"};
        if (c.grandchild) pidFiles.emplace_back("grandchild.pid");
        std::vector<pid_t> started;
        auto deadline = Clock::now() + kPatience;
        for (const std::string& file : pidFiles) {
            while (w.dir.read(file).empty() && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ASSERT_FALSE(w.dir.read(file).empty()) << "waited for " << file;
            started.push_back(std::stoi(w.dir.read(file)));
        }
        // A trap takes effect once the shell has read it: past the pid file, it has.
        kill(interp, c.signal);
        std::string out;
        bool ended = drainedToTheEnd(output, out);
        close(output);
        int status = 0;
        EXPECT_TRUE(ended) << "waited for the interpreter and all it started to end; left: " << out;
        for (pid_t pid : started) {
            // Its descriptors close a moment before it is quite gone.
            auto until = Clock::now() + kPatience;
            while (alive(pid) && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            bool stillThere = alive(pid);
            EXPECT_FALSE(stillThere) << "pid " << pid << " outlived the interpreter";
            if (stillThere) kill(pid, SIGKILL);
        }
        waitpid(interp, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
    }
}

}  // namespace
