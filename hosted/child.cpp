#include "hosted/child.hpp"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hosted {
namespace {

// Closes every descriptor from `from` on but `keep`. Async-signal-safe; one by one up to the
// descriptor limit where the kernel has no close_range.
void closeFrom(int from, int keep) {
    auto closeRange = [](int first, int last) {
        if (first > last || syscall(SYS_close_range, first, last, 0) == 0) return;
        struct rlimit limit {};
        const int end = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < 65536 ? static_cast<int>(limit.rlim_cur) : 65536;
        for (int fd = first; fd <= last && fd < end; ++fd) close(fd);
    };
    if (keep >= from) {
        closeRange(from, keep - 1);
        from = keep + 1;
    }
    closeRange(from, INT_MAX);
}

// The errno of a failed start, for the parent; then the child ends.
[[noreturn]] void fail(int report) {
    const int error = errno;
    (void)!write(report, &error, sizeof error);
    _exit(127);
}

// A copy of fd at `lowest` or above, so that putting another descriptor below cannot cover
// it; fd itself when it is -1 or already there.
int above(int fd, int lowest) { return fd >= 0 && fd < lowest ? fcntl(fd, F_DUPFD_CLOEXEC, lowest) : fd; }

// What the child does between fork and exec: only async-signal-safe calls, every signal still
// held back. Does not return.
[[noreturn]] void becomeChild(const ChildStart& s, pid_t parent, const sigset_t& callerMask, int report) {
    if (s.parentDeathSignal != 0) {
        prctl(PR_SET_PDEATHSIG, s.parentDeathSignal);
        if (getppid() != parent) _exit(128 + s.parentDeathSignal);
    }
    if (s.ownGroup || s.terminal >= 0) setpgid(0, 0);
    // From a background group this would stop us by SIGTTOU, were it not held back.
    if (s.terminal >= 0) tcsetpgrp(s.terminal, getpid());
    if (s.cwd >= 0 && fchdir(s.cwd) != 0) fail(report);

    // Above the passed descriptor's place too, so that it cannot cover either.
    const int lowest = s.passed >= 0 ? kPassedAt + 1 : 3;
    if (const int moved = above(report, lowest); moved >= 0) report = moved;
    const int wanted[3] = {s.in, s.out, s.err};
    int from[3];
    for (int target = 0; target < 3; ++target) {
        from[target] = wanted[target] == target ? target : above(wanted[target], lowest);
        if (wanted[target] >= 0 && from[target] < 0) fail(report);
    }
    const int passed = s.passed == kPassedAt ? kPassedAt : above(s.passed, lowest);
    if (s.passed >= 0 && passed < 0) fail(report);
    for (int target = 0; target < 3; ++target) {
        if (from[target] < 0) continue;
        // dup2 leaves the new descriptor open across exec; one already in place needs telling.
        if (from[target] == target) fcntl(target, F_SETFD, 0);
        else dup2(from[target], target);
    }
    if (passed == kPassedAt) fcntl(kPassedAt, F_SETFD, 0);
    else if (passed >= 0 && dup2(passed, kPassedAt) < 0) fail(report);
    closeFrom(lowest, report);

    // A handler of ours would be gone at exec anyway; undone now, a signal that came since the
    // fork finds none of them either.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) != 0) continue;
        const bool ignored = !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
        const bool handled = (now.sa_flags & SA_SIGINFO) || (now.sa_handler != SIG_IGN && now.sa_handler != SIG_DFL);
        if (handled || (ignored && sigismember(&s.defaults, signal) == 1)) sigaction(signal, &standard, nullptr);
    }
    sigprocmask(SIG_SETMASK, s.mask != nullptr ? s.mask : &callerMask, nullptr);

    execve(s.path, const_cast<char* const*>(s.argv), s.env != nullptr ? s.env : environ);
    fail(report);
}

}  // namespace

sigset_t signalSet(std::initializer_list<int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : signals) sigaddset(&set, signal);
    return set;
}

sigset_t everySignal() {
    sigset_t set;
    sigfillset(&set);
    sigdelset(&set, SIGKILL);
    sigdelset(&set, SIGSTOP);
    return set;
}

void toDefault(int signal) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(signal, &dfl, nullptr);
    const sigset_t only = signalSet({signal});
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

pid_t startChild(const ChildStart& start, bool* inChild) {
    if (inChild != nullptr) *inChild = false;
    // A failed chdir or exec leaves its errno on this pipe; a successful exec closes it.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    sigset_t all, callerMask;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &callerMask);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        becomeChild(start, parent, callerMask, report[1]);
    }
    const int forkError = errno;
    sigprocmask(SIG_SETMASK, &callerMask, nullptr);
    close(report[1]);
    if (child < 0) {
        close(report[0]);
        errno = forkError;
        return -1;
    }
    int childError = 0;
    ssize_t got;
    do got = read(report[0], &childError, sizeof childError);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got != sizeof childError) return child;
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    giveTerminal(start.terminal, getpgrp());
    if (inChild != nullptr) *inChild = true;
    errno = childError;
    return -1;
}

void giveTerminal(int fd, pid_t group) {
    if (fd < 0) return;
    const sigset_t ttou = signalSet({SIGTTOU});
    sigset_t before;
    sigprocmask(SIG_BLOCK, &ttou, &before);
    tcsetpgrp(fd, group);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace hosted
