#include "hostdos/launch/child.hpp"

#include "hostdos/common/text.hpp"
#include "hostdos/launch/shown.hpp"
#include "hosted/child.hpp"
#include "hosted/termreset.hpp"
#include "hosted/write.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace launch {
namespace {

volatile sig_atomic_t running = 0;  // the child's pid while it runs

void passOn(int sig) {
    if (running > 0) ::kill(static_cast<pid_t>(running), sig);
}

const int passedOn[] = {SIGTERM, SIGHUP};
const int ignored[] = {SIGINT, SIGQUIT, SIGPIPE};
// Ignored by the launcher itself (a write past a size limit then fails and is reported); the
// edition starts with its default, as from a shell.
const int launcherOnly[] = {SIGXFSZ};

void setHandler(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

// The launcher's living children (processes the edition left behind come to it, as it is
// their subreaper), the zombies reaped on the way.
std::vector<pid_t> children() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    std::vector<pid_t> found;
    const std::string self = std::to_string(::getpid());
    std::ifstream list("/proc/" + self + "/task/" + self + "/children");
    for (long pid = 0; list >> pid;) found.push_back(static_cast<pid_t>(pid));
    return found;
}

// An edition killed outright (SIGKILL, or a crash the kernel ended) cannot end its commands:
// whatever it left running is told to end, and killed after two seconds, with the groups the
// edition gave each of its commands.
void endLeftovers() {
    for (int sig : {SIGTERM, SIGKILL}) {
        std::vector<pid_t> left = children();
        if (left.empty()) return;
        for (pid_t pid : left) {
            if (::getpgid(pid) == pid) ::kill(-pid, sig);
            ::kill(pid, sig);
        }
        for (int tick = 0; tick < 100 && !children().empty(); ++tick) {
            const timespec pause{0, 20 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
        }
    }
}

// An edition killed by a signal it did not catch (SIGKILL always) left the terminal as it
// drew on it: the alternate screen, the cursor hidden, its colours and modes, raw input; and
// when a command of its own was the terminal's foreground job, that job's group is gone. When
// the launcher had the terminal in the foreground at the start, it takes it back (SIGTTOU
// held off, as a shell does), puts back the settings it found and writes what the edition
// would have written at its end, then a carriage return, so that the summary after it starts
// at column 1. A launcher started in the background draws nothing: it must not stop on
// SIGTTOU nor draw over another program.
void giveTerminalBack(const termios* saved) {
    if (saved == nullptr) return;
    // Taken back only from a group that is gone: a shell the launcher was put in the
    // background of meanwhile keeps its terminal.
    const pid_t foreground = ::tcgetpgrp(0);
    if (foreground != ::getpgrp() && (foreground <= 0 || (::kill(-foreground, 0) != 0 && errno == ESRCH))) {
        sigset_t ttou, before;
        sigemptyset(&ttou);
        sigaddset(&ttou, SIGTTOU);
        ::sigprocmask(SIG_BLOCK, &ttou, &before);
        ::tcsetpgrp(0, ::getpgrp());
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    ::tcsetattr(0, TCSAFLUSH, saved);
    if (!::isatty(1) || ::tcgetpgrp(1) != ::getpgrp()) return;
    using namespace hosted::termreset;
    hosted::writeAll(1, std::string(modeBytes) + restoreBytes + "\r");
}

}  // namespace

int runChild(const std::string& program, int cwd, std::string& error) {
    // The terminal as it is now, put back should the edition be killed before it can do so.
    // Only a launcher in the foreground of its terminal: one started in the background
    // leaves the terminal to whoever has it.
    termios saved{};
    bool terminal = ::isatty(0) && ::tcgetpgrp(0) == ::getpgrp() && ::tcgetattr(0, &saved) == 0;

    for (int sig : ignored) setHandler(sig, SIG_IGN);
    for (int sig : passedOn) setHandler(sig, passOn);
    // Held back until the child's pid is known, so that none is lost in between.
    sigset_t held, before;
    sigemptyset(&held);
    for (int sig : passedOn) sigaddset(&held, sig);
    ::sigprocmask(SIG_BLOCK, &held, &before);

    // What the edition leaves behind when it is killed comes to the launcher, not to init.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const char* const argv[] = {program.c_str(), nullptr};
    hosted::ChildStart start;
    start.path = program.c_str();
    start.argv = argv;
    start.cwd = cwd;
    start.parentDeathSignal = SIGHUP;
    for (int sig : ignored) sigaddset(&start.defaults, sig);
    for (int sig : launcherOnly) sigaddset(&start.defaults, sig);
    start.mask = &before;
    bool inChild = false;
    const pid_t pid = hosted::startChild(start, &inChild);
    if (pid < 0) {
        const std::string why = std::strerror(errno);
        ::sigprocmask(SIG_SETMASK, &before, nullptr);
        if (!inChild) {
            error = "cannot start the edition: " + why;
            return -1;
        }
        // The edition's own way out when it cannot run: told on standard error, exit code 127.
        hostdos::writeAll(2, "keltro-run: cannot start " + shown(program) + ": " + why + "\n");
        return W_EXITCODE(127, 0);
    }
    running = pid;
    ::sigprocmask(SIG_SETMASK, &before, nullptr);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    running = 0;
    endLeftovers();
    if (WIFSIGNALED(status)) giveTerminalBack(terminal ? &saved : nullptr);
    return status;
}

void endLike(int status) {
    // Dying of the same signal tells the shell what happened; one that would dump a core
    // (the edition's own) is told by the status alone.
    const int sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (sig == SIGINT || sig == SIGTERM || sig == SIGHUP || sig == SIGPIPE || sig == SIGKILL) {
        hosted::toDefault(sig);
        ::raise(sig);
        ::_exit(128 + sig);
    }
    if (sig != 0) ::_exit(128 + sig);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

}  // namespace launch
