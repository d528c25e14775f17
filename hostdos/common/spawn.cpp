#include "hostdos/common/spawn.hpp"

#include "hostdos/common/text.hpp"
#include "hosted/child.hpp"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hostdos {

std::vector<std::string> searchDirectories() {
    std::vector<std::string> dirs{"."};
    for (std::string& dir : hosted::pathDirectories()) dirs.push_back(std::move(dir));
    return dirs;
}

std::optional<std::string> findProgram(const std::string& name, const std::vector<std::string>& dirs) {
    static const char* const endings[] = {".COM", ".EXE", ".BAT", ""};
    for (const std::string& dir : dirs) {
        DIR* d = ::opendir(dir.c_str());
        if (!d) continue;
        std::vector<std::string> entries;
        while (dirent* e = ::readdir(d)) entries.emplace_back(e->d_name);
        ::closedir(d);
        for (const char* ending : endings) {
            std::string wanted = name + ending;
            // An exact match first, so two files differing only in case resolve the same way
            // every time.
            for (int pass = 0; pass < 2; ++pass) {
                for (const std::string& entry : entries) {
                    bool match = pass == 0 ? entry == wanted : equalNoCase(entry, wanted);
                    if (!match) continue;
                    std::string full = dir + "/" + entry;
                    if (hosted::isRunnable(full.c_str())) return full;
                }
            }
        }
    }
    return std::nullopt;
}

namespace {

// The child being waited for, for the ending signals' handler.
volatile sig_atomic_t runningChild = 0;

// SIGTERM or SIGHUP while a child runs: the child is asked to end the same way (with its
// process group, when this process leads that group, so the programs it started go too),
// given a short, bounded time, and ended for good (with the group) if still there; then this
// process ends of the same signal. Only async-signal-safe calls in here.
void endWithChild(int sig) {
    pid_t child = runningChild;
    bool leader = ::getpgrp() == ::getpid();
    if (child > 0) {
        ::kill(leader ? -::getpid() : child, sig);
        bool gone = false;
        for (int tick = 0; tick < 40 && !gone; ++tick) {  // 2 s
            if (::waitpid(child, nullptr, WNOHANG) == child) gone = true;
            else {
                struct timespec pause {
                    0, 50 * 1000 * 1000
                };
                ::nanosleep(&pause, nullptr);
            }
        }
        // The group's end takes this process with it, as it was about to end anyway.
        if (!gone) {
            ::kill(leader ? -::getpid() : child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }
    hosted::toDefault(sig);
    ::raise(sig);
}

struct SavedSignals {
    struct sigaction intr, quit, term, hup;
};

SavedSignals ignoreBreaks() {
    SavedSignals saved;
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    ::sigaction(SIGINT, &ign, &saved.intr);
    ::sigaction(SIGQUIT, &ign, &saved.quit);
    // A program that handles these itself (or ignores them) keeps its own way.
    struct sigaction end {};
    end.sa_handler = endWithChild;
    sigemptyset(&end.sa_mask);
    sigaddset(&end.sa_mask, SIGTERM);
    sigaddset(&end.sa_mask, SIGHUP);
    ::sigaction(SIGTERM, nullptr, &saved.term);
    ::sigaction(SIGHUP, nullptr, &saved.hup);
    if (saved.term.sa_handler == SIG_DFL) ::sigaction(SIGTERM, &end, nullptr);
    if (saved.hup.sa_handler == SIG_DFL) ::sigaction(SIGHUP, &end, nullptr);
    return saved;
}

void restoreBreaks(const SavedSignals& saved) {
    runningChild = 0;
    ::sigaction(SIGINT, &saved.intr, nullptr);
    ::sigaction(SIGQUIT, &saved.quit, nullptr);
    ::sigaction(SIGTERM, &saved.term, nullptr);
    ::sigaction(SIGHUP, &saved.hup, nullptr);
}

// Starts the child with the signal dispositions this process had before ignoreBreaks: a
// break ignored then stays ignored, any other reaches the child with its default action.
pid_t start(const std::string& path, const std::vector<std::string>& argv, ChildFds fds,
            const SavedSignals& saved) {
    std::vector<const char*> args;
    for (const std::string& a : argv) args.push_back(a.c_str());
    args.push_back(nullptr);
    hosted::ChildStart child;
    child.path = path.c_str();
    child.argv = args.data();
    child.in = fds.in;
    child.out = fds.out;
    child.err = fds.err;
    child.passed = fds.passed;
    // Should this process die without a chance to end the child (SIGKILL), the kernel ends it.
    child.parentDeathSignal = SIGKILL;
    if (saved.intr.sa_handler != SIG_IGN) sigaddset(&child.defaults, SIGINT);
    if (saved.quit.sa_handler != SIG_IGN) sigaddset(&child.defaults, SIGQUIT);
    // Held back until the handler knows the child: one that came between the start and
    // runningChild would end this process alone and leave the child's children running.
    sigset_t before;
    const sigset_t ending = hosted::signalSet({SIGTERM, SIGHUP});
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    child.mask = &before;
    const pid_t pid = hosted::startChild(child);
    if (pid > 0) runningChild = pid;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kNotStarted;
}

}  // namespace

int run(const std::string& path, const std::vector<std::string>& argv, ChildFds fds) {
    SavedSignals saved = ignoreBreaks();
    pid_t pid = start(path, argv, fds, saved);
    const int startError = errno;
    int code = pid < 0 ? kNotStarted : finish(pid);
    restoreBreaks(saved);
    if (code == kNotStarted) errno = pid < 0 ? startError : ECHILD;
    return code;
}

int runCollect(const std::string& path, const std::vector<std::string>& argv, std::string& output, int passed) {
    output.clear();
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0) return kNotStarted;
    int devnull = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    SavedSignals saved = ignoreBreaks();
    pid_t pid = start(path, argv, ChildFds{devnull, pipefd[1], pipefd[1], passed}, saved);
    const int startError = errno;  // why it did not start, for the caller
    ::close(pipefd[1]);
    if (devnull >= 0) ::close(devnull);
    int code = kNotStarted;
    if (pid >= 0) {
        // Drain before waiting, so a chatty child never blocks on a full pipe.
        char buf[4096];
        while (true) {
            ssize_t n = ::read(pipefd[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            output.append(buf, size_t(n));
            // Keep the end: that is where a failing tool says why.
            if (output.size() > 65536) output.erase(0, output.size() - 65536);
        }
        code = finish(pid);
    }
    ::close(pipefd[0]);
    restoreBreaks(saved);
    if (code == kNotStarted) errno = pid < 0 ? startError : ECHILD;
    return code;
}

int runCaptured(const std::string& path, const std::vector<std::string>& argv, std::string& out, std::string& err) {
    // Files, not pipes: nothing to drain while waiting, and either stream may be the longer.
    int fds[2] = {::memfd_create("child-out", MFD_CLOEXEC), ::memfd_create("child-err", MFD_CLOEXEC)};
    int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    int code = fds[0] >= 0 && fds[1] >= 0 && in >= 0 ? run(path, argv, ChildFds{in, fds[0], fds[1]}) : kNotStarted;
    const int startError = errno;
    std::string* texts[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
        texts[i]->clear();
        if (fds[i] < 0) continue;
        char buf[4096];
        ssize_t n;
        off_t at = 0;
        while (texts[i]->size() < (1u << 20) && ((n = ::pread(fds[i], buf, sizeof buf, at)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0) {
                texts[i]->append(buf, size_t(n));
                at += n;
            }
        ::close(fds[i]);
    }
    if (in >= 0) ::close(in);
    if (code == kNotStarted) errno = startError;
    return code;
}

namespace {

// One of the child's two streams on its way to ours, a line at a time, so that a UTF-8
// character is never cut in two by a read.
struct Shown {
    int from;
    int to;
    std::string line;
    void pass(bool all) {
        size_t end = all ? line.size() : line.rfind('\n');
        if (end == std::string::npos) {
            if (line.size() < 65536) return;
            end = line.size();  // no line end in sight: out it goes anyway
        } else if (!all) {
            ++end;
        }
        writeAll(to, printable(std::string_view(line).substr(0, end)));
        line.erase(0, end);
    }
};

}  // namespace

int runPrintable(const std::string& path, const std::vector<std::string>& argv) {
    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return kNotStarted;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return kNotStarted;
    }
    SavedSignals saved = ignoreBreaks();
    pid_t pid = start(path, argv, ChildFds{-1, out[1], err[1]}, saved);
    ::close(out[1]);
    ::close(err[1]);
    int code = kNotStarted;
    Shown streams[2] = {{out[0], 1, {}}, {err[0], 2, {}}};
    if (pid >= 0) {
        int open = 2;
        while (open > 0) {
            struct pollfd fds[2];
            for (int i = 0; i < 2; ++i) fds[i] = {streams[i].from, POLLIN, 0};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                if (streams[i].from < 0 || fds[i].revents == 0) continue;
                char buf[4096];
                ssize_t n = ::read(streams[i].from, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    streams[i].pass(true);
                    ::close(streams[i].from);
                    streams[i].from = -1;  // poll passes over a negative descriptor
                    --open;
                    continue;
                }
                streams[i].line.append(buf, size_t(n));
                streams[i].pass(false);
            }
        }
        code = finish(pid);
    }
    for (Shown& stream : streams) {
        stream.pass(true);
        if (stream.from >= 0) ::close(stream.from);
    }
    restoreBreaks(saved);
    return code;
}

}  // namespace hostdos
