// The child start, judged by what the kernel says of the child: its descriptors, its signal
// dispositions and mask, its group, its folder, and its end when we die.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "hosted/child.hpp"

namespace {

namespace fs = std::filesystem;

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;)
        if (n > 0) text.append(buffer, static_cast<size_t>(n));
        else if (errno != EINTR) break;
    return text;
}

int waitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Runs the child with its output on a pipe; returns what it wrote, or "not started".
std::string output(hosted::ChildStart start) {
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) return "no pipe";
    start.out = pipe[1];
    const pid_t pid = hosted::startChild(start);
    close(pipe[1]);
    std::string text = pid > 0 ? readAll(pipe[0]) : "not started";
    close(pipe[0]);
    if (pid > 0) waitFor(pid);
    return text;
}

// A signal mask line of /proc/PID/status ("SigIgn", "SigBlk") as a set of signal numbers.
std::set<int> maskOf(const std::string& status, const std::string& field) {
    std::set<int> signals;
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        const unsigned long long bits = std::stoull(line.substr(field.size() + 1), nullptr, 16);
        for (int s = 1; s <= 64; ++s)
            if (bits >> (s - 1) & 1) signals.insert(s);
    }
    return signals;
}

const char* const catStatus[] = {"/bin/cat", "/proc/self/status", nullptr};

void onUser2(int) {}

// The caller's signals for one test: SIGINT and SIGQUIT ignored, SIGUSR2 handled, SIGUSR1
// blocked; all as found afterwards.
class CallerSignals {
public:
    CallerSignals() {
        struct sigaction ignore {
        }, handle{};
        ignore.sa_handler = SIG_IGN;
        handle.sa_handler = onUser2;
        sigaction(SIGINT, &ignore, &int_);
        sigaction(SIGQUIT, &ignore, &quit_);
        sigaction(SIGUSR2, &handle, &user2_);
        const sigset_t user1 = hosted::signalSet({SIGUSR1});
        sigprocmask(SIG_BLOCK, &user1, &mask_);
    }
    ~CallerSignals() {
        sigaction(SIGINT, &int_, nullptr);
        sigaction(SIGQUIT, &quit_, nullptr);
        sigaction(SIGUSR2, &user2_, nullptr);
        sigprocmask(SIG_SETMASK, &mask_, nullptr);
    }

private:
    struct sigaction int_ {
    }, quit_{}, user2_{};
    sigset_t mask_;
};

TEST(ChildStart, SignalsAsAsked) {
    const CallerSignals caller;
    // Ours, with whatever the test runner itself may ignore (SIGPIPE, say) besides.
    std::ifstream self("/proc/self/status");
    const std::string ours((std::istreambuf_iterator<char>(self)), {});
    const std::set<int> ignored = maskOf(ours, "SigIgn");
    const std::set<int> blocked = maskOf(ours, "SigBlk");
    ASSERT_TRUE(ignored.count(SIGINT) && ignored.count(SIGQUIT) && blocked.count(SIGUSR1)) << ours;
    std::set<int> ignoredButInt = ignored;
    ignoredButInt.erase(SIGINT);
    const sigset_t none = hosted::signalSet({});
    const struct {
        const char* what;
        sigset_t defaults;
        const sigset_t* mask;
        std::set<int> ignored, blocked;
    } cases[] = {
        {"as the caller has them", hosted::signalSet({}), nullptr, ignored, blocked},
        {"SIGINT back, nothing blocked", hosted::signalSet({SIGINT}), &none, ignoredButInt, {}},
        {"as a fresh program", hosted::everySignal(), &none, {}, {}},
    };
    for (const auto& c : cases) {
        hosted::ChildStart start;
        start.path = catStatus[0];
        start.argv = catStatus;
        start.defaults = c.defaults;
        start.mask = c.mask;
        const std::string status = output(start);
        EXPECT_EQ(maskOf(status, "SigIgn"), c.ignored) << c.what << "\n"
                                                       << status;
        EXPECT_EQ(maskOf(status, "SigBlk"), c.blocked) << c.what << "\n"
                                                       << status;
    }
}

TEST(ChildStart, OnlyTheThreeDescriptorsItIsGiven) {
    const int stray = open("/dev/null", O_RDONLY);  // no close-on-exec: must not leak anyway
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const char* const argv[] = {"/bin/cat", nullptr};
    hosted::ChildStart start;
    start.path = argv[0];
    start.argv = argv;
    start.in = in[0];
    start.out = out[1];
    start.err = out[1];
    const pid_t pid = hosted::startChild(start);
    ASSERT_GT(pid, 0) << strerror(errno);
    close(in[0]);
    close(out[1]);
    // Once a line has come back, cat is in its loop and has opened nothing of its own.
    ASSERT_EQ(write(in[1], "x\n", 2), 2);
    char echoed[2] = {};
    ASSERT_EQ(read(out[0], echoed, 2), 2) << "awaited cat's echo of a line";
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::set<std::string> open;
    for (const auto& entry : fs::directory_iterator(fds)) open.insert(entry.path().filename().string());
    EXPECT_EQ(open, (std::set<std::string>{"0", "1", "2"}));
    EXPECT_EQ(fs::read_symlink(fds + "/1"), fs::read_symlink(fds + "/2"));
    close(in[1]);
    EXPECT_EQ(readAll(out[0]), "");
    close(out[0]);
    close(stray);
    EXPECT_EQ(waitFor(pid), 0);
}

// A tool told to open /proc/self/fd/3 opens the very file we hold, from wherever our
// descriptor is, 3 itself included; nothing else of ours comes with it.
TEST(ChildStart, ThePassedDescriptorIsItsThird) {
    const int file = memfd_create("checked", MFD_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_EQ(write(file, "checked\n", 8), 8);
    const int stray = open("/dev/null", O_RDONLY);
    const char* const argv[] = {"/bin/sh", "-c", "cat /proc/self/fd/3; [ -e /proc/self/fd/4 ] && echo leaked", nullptr};
    for (int at : {3, 9, 0}) {
        SCOPED_TRACE("our descriptor " + std::to_string(at));
        const int saved = at == 0 ? dup(0) : -1;
        if (at != file) ASSERT_EQ(dup3(file, at, O_CLOEXEC), at);
        hosted::ChildStart start;
        start.path = argv[0];
        start.argv = argv;
        start.passed = at;
        if (at == 0) start.in = saved;  // our 0 is the file now; the child's stays ours
        EXPECT_EQ(output(start), "checked\n");
        if (saved >= 0) dup3(saved, 0, 0), close(saved);
        else if (at != file) close(at);
    }
    close(stray);
    close(file);
}

// A standard descriptor already at its place keeps it in the child even when our copy is
// marked close-on-exec, as a parent may leave it.
TEST(ChildStart, AStandardDescriptorInPlaceSurvivesCloseOnExec) {
    const pid_t tester = fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        const int file = memfd_create("out", MFD_CLOEXEC);
        if (dup2(file, 1) != 1 || fcntl(1, F_SETFD, FD_CLOEXEC) != 0) _exit(10);
        const char* const echo[] = {"/bin/sh", "-c", "echo out", nullptr};
        hosted::ChildStart start;
        start.path = echo[0];
        start.argv = echo;
        start.out = 1;
        const pid_t pid = hosted::startChild(start);
        if (pid < 0 || waitFor(pid) != 0) _exit(11);
        char text[8] = {};
        _exit(pread(file, text, sizeof text - 1, 0) == 4 && std::string(text) == "out\n" ? 0 : 12);
    }
    const int status = waitFor(tester);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no set-up; 11: the child failed (its output closed); 12: its output was lost";
}

// With 0, 1 and 2 closed, our own pipes and files take those numbers: whatever lands where,
// the child gets the descriptors it is given and a failed exec is still told.
TEST(ChildStart, OurStandardDescriptorsClosed) {
    const pid_t tester = fork();
    ASSERT_GE(tester, 0);
    if (tester == 0) {
        for (int fd = 0; fd < 3; ++fd) close(fd);
        const int file = memfd_create("out", MFD_CLOEXEC);  // takes 0
        const char* const echo[] = {"/bin/sh", "-c", "echo out; echo err >&2", nullptr};
        hosted::ChildStart start;
        start.path = echo[0];
        start.argv = echo;
        start.out = start.err = file;
        const pid_t pid = hosted::startChild(start);  // its error pipe takes 1 and 2
        if (pid < 0 || waitFor(pid) != 0) _exit(10);
        char text[16] = {};
        if (pread(file, text, sizeof text - 1, 0) != 8 || std::string(text) != "out\nerr\n") _exit(11);
        const char* const missing[] = {"/nonexistent/program", nullptr};
        start.path = missing[0];
        start.argv = missing;
        bool inChild = false;
        if (hosted::startChild(start, &inChild) != -1 || errno != ENOENT || !inChild) _exit(12);
        _exit(0);
    }
    const int status = waitFor(tester);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: the child failed; 11: its output went astray; 12: a failed exec "
                                         "was taken for a start";
}

TEST(ChildStart, FailuresAreToldAndLeaveNoChild) {
    const std::string plain = (fs::temp_directory_path() / ("hosted-plain-" + std::to_string(getpid()))).string();
    std::ofstream(plain) << "#!/bin/sh\n";
    const int file = open(plain.c_str(), O_RDONLY | O_CLOEXEC);
    const char* const missing[] = {"/nonexistent/program", nullptr};
    const char* const notExecutable[] = {plain.c_str(), nullptr};
    const char* const pwd[] = {"/bin/pwd", nullptr};
    const struct {
        const char* const* argv;
        int cwd;
        int error;
    } cases[] = {
        {missing, -1, ENOENT},
        {notExecutable, -1, EACCES},
        {pwd, file, ENOTDIR},  // the folder to start in is a file
    };
    for (const auto& c : cases) {
        hosted::ChildStart start;
        start.path = c.argv[0];
        start.argv = c.argv;
        start.cwd = c.cwd;
        bool inChild = false;
        errno = 0;
        EXPECT_EQ(hosted::startChild(start, &inChild), -1) << c.argv[0];
        EXPECT_EQ(errno, c.error) << c.argv[0];
        EXPECT_TRUE(inChild) << c.argv[0];
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child is left to reap after " << c.argv[0];
    }
    close(file);
    fs::remove(plain);
}

TEST(ChildStart, FolderAndGroup) {
    const fs::path folder = fs::canonical(fs::temp_directory_path());
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(dir, 0);
    const char* const pwd[] = {"/bin/pwd", nullptr};
    hosted::ChildStart start;
    start.path = pwd[0];
    start.argv = pwd;
    start.cwd = dir;
    EXPECT_EQ(output(start), folder.string() + "\n");
    close(dir);

    // Field 5 of /proc/self/stat is the group; the command name before it has no blank here.
    const char* const stat[] = {"/bin/cat", "/proc/self/stat", nullptr};
    for (bool own : {false, true}) {
        start = {};
        start.path = stat[0];
        start.argv = stat;
        start.ownGroup = own;
        std::istringstream fields(output(start));
        long pid = 0, group = 0;
        std::string name, state, parent;
        fields >> pid >> name >> state >> parent >> group;
        EXPECT_EQ(group, own ? pid : static_cast<long>(getpgrp())) << "own group: " << own;
    }
}

// The process that started the child dies by SIGKILL: the child goes too.
TEST(ChildStart, ParentDeathSignal) {
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t parent = fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        const char* const sleep[] = {"/bin/sleep", "60", nullptr};
        hosted::ChildStart start;
        start.path = sleep[0];
        start.argv = sleep;
        start.parentDeathSignal = SIGKILL;
        const pid_t child = hosted::startChild(start);
        if (write(report[1], &child, sizeof child) != sizeof child) _exit(1);
        pause();
        _exit(0);
    }
    close(report[1]);
    pid_t child = -1;
    ASSERT_EQ(read(report[0], &child, sizeof child), static_cast<ssize_t>(sizeof child));
    close(report[0]);
    ASSERT_GT(child, 0);
    kill(parent, SIGKILL);
    waitFor(parent);
    // Gone, or a zombie that its new parent has not reaped yet.
    const std::string stat = "/proc/" + std::to_string(child) + "/stat";
    auto running = [&] {
        std::ifstream in(stat);
        std::string pid, name, state;
        return in >> pid >> name >> state && state != "Z";
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool stillThere = running();
    if (stillThere) kill(child, SIGKILL);
    EXPECT_FALSE(stillThere) << "awaited the end of the child (" << child << ") after its parent was killed";
}

}  // namespace
