// The edition's children: the interpreter, a program, the drive query. Their start is the
// hosted one (hosted/child.hpp); what is here is the waiting, the terminal and the signals.
#include "platform/host/spawn.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "hosted/child.hpp"
#include "platform/host/terminal.hpp"
#include "platform/host/tty.hpp"

namespace host {
namespace {

using hosted::giveTerminal;

// The running child (its pid is its group's id) and the terminal it was given; 0 and -1 when
// none runs. Read by the signal handlers.
volatile sig_atomic_t childGroup = 0;
volatile sig_atomic_t terminalFd = -1;
// An ending signal that arrived while the child ran and was passed on to it.
volatile sig_atomic_t pendingSignal = 0;

// How long a group that was told to end may take before it is killed.
constexpr int graceMs = 2000;

uint64_t nowMs() {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000u + static_cast<uint64_t>(t.tv_nsec) / 1'000'000u;
}

void sleepMs(int ms) {
    struct timespec t = {ms / 1000, (ms % 1000) * 1'000'000L};
    nanosleep(&t, nullptr);
}

bool isEnding(int signal) { return signal == SIGTERM || signal == SIGHUP || signal == SIGINT || signal == SIGQUIT; }

// The signals the handlers pass on; held back while a child is registered or unregistered,
// so that none of them finds a child the handler does not know about.
sigset_t endingSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE}) sigaddset(&set, s);
    return set;
}

// The standard descriptor of the controlling terminal when this program is its foreground
// job; -1 otherwise (no terminal, or started in the background).
int foregroundTerminal() {
    for (int fd = 0; fd <= 2; ++fd)
        if (isatty(fd) && tcgetpgrp(fd) == getpgrp()) return fd;
    return -1;
}

int statusOf(const siginfo_t& info) {
    if (info.si_code == CLD_EXITED) return info.si_status & 0xff;
    if (info.si_code == CLD_KILLED || info.si_code == CLD_DUMPED) return 128 + info.si_status;
    return -1;
}

// Reaps the leader once it has ended and waits for the rest of its group to go, for at most
// the grace time; whatever is still there then is killed. Before the leader is reaped its
// pid cannot be reused, so the group id names no stranger while the leader is waited for.
int endGroup(pid_t leader) {
    const uint64_t deadline = nowMs() + graceMs;
    int status = -1;
    bool reaped = false;
    for (;;) {
        if (!reaped) {
            siginfo_t info{};
            if (waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG) == 0 && info.si_pid == leader) {
                reaped = true;
                status = statusOf(info);
            }
        }
        // What the leader left behind has come to this program (see spawnAndWait): the ones
        // that ended are reaped here, so that only live ones keep the group in being.
        if (reaped)
            while (waitpid(-1, nullptr, WNOHANG) > 0) {
            }
        if (reaped && kill(-leader, 0) != 0) return status;
        if (nowMs() >= deadline) break;
        sleepMs(10);
    }
    kill(-leader, SIGKILL);
    if (!reaped) {
        siginfo_t info{};
        while (waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED) != 0 && errno == EINTR) {
        }
        status = statusOf(info);
    }
    // The killed ones are gone once they are reaped; not long.
    for (int i = 0; i < 100 && kill(-leader, 0) == 0; ++i) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        sleepMs(10);
    }
    return status;
}

// The terminal is still the child's: the program takes it back only from the child. A shell
// that took it meanwhile (the launcher was stopped from outside) keeps it, and the program
// waits to be given it again, as a job of that shell.
bool heldBy(int fd, pid_t group) {
    const pid_t now = tcgetpgrp(fd);
    return now == group || now <= 0;
}

// The child left the registry: signals from now on are the program's own.
void unregister(int fd) {
    const pid_t group = childGroup;
    childGroup = 0;
    terminalFd = -1;
    if (fd >= 0 && heldBy(fd, group)) giveTerminal(fd, getpgrp());
}

// The end by a signal that was passed on to a child: the terminal as found, then the
// signal's default action.
[[noreturn]] void endBySignal(ChildTerminal* terminal, int signal) {
    if (terminal != nullptr) terminal->restore();
    hosted::toDefault(signal);
    raise(signal);
    _exit(128 + signal);
}

// Stopped by Ctrl-Z at the terminal it was given: the program stops with it, as a shell's job
// does, and gives it the terminal again when it is continued.
void followStop(pid_t child, int fd, ChildTerminal* terminal) {
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOHANG);  // takes the report
    if (heldBy(fd, child)) giveTerminal(fd, getpgrp());
    if (terminal != nullptr) terminal->childStopped();
    if (tcgetpgrp(fd) == getpgrp()) giveTerminal(fd, child);  // not when continued in the background
    kill(-child, SIGCONT);
}

// Waits until the child has ended (it is then a zombie, not yet reaped), was told to end, or
// the deadline passed. Returns false for the last.
bool waitForEnd(pid_t child, int fd, ChildTerminal* terminal, uint64_t deadline) {
    const int pidfd = deadline != 0 ? static_cast<int>(syscall(SYS_pidfd_open, child, 0)) : -1;
    bool ended = false;
    while (pendingSignal == 0) {
        if (deadline != 0) {
            const uint64_t now = nowMs();
            if (now >= deadline) break;
            const int rest = static_cast<int>(deadline - now);
            if (pidfd >= 0) {
                pollfd p = {pidfd, POLLIN, 0};
                if (poll(&p, 1, rest) <= 0) continue;
            } else {
                sleepMs(rest < 10 ? rest : 10);
            }
        }
        siginfo_t info{};
        const int flags = WEXITED | WNOWAIT | (fd >= 0 ? WSTOPPED : 0) | (deadline != 0 ? WNOHANG : 0);
        if (waitid(P_PID, static_cast<id_t>(child), &info, flags) != 0) {
            if (errno == EINTR) continue;
            ended = true;  // not our child any more: nothing to wait for
            break;
        }
        if (info.si_pid == 0) continue;
        if (info.si_code == CLD_STOPPED || info.si_code == CLD_TRAPPED) {
            followStop(child, fd, terminal);
            continue;
        }
        ended = true;
        break;
    }
    if (pidfd >= 0) close(pidfd);
    return ended || pendingSignal != 0;
}

}  // namespace

bool offerSignal(int signal) {
    const pid_t group = childGroup;
    if (group == 0) return false;
    if (isEnding(signal)) {
        pendingSignal = signal;
        kill(-group, signal);
        return true;
    }
    kill(-group, SIGKILL);
    giveTerminal(terminalFd, getpgrp());  // so that the terminal can be restored
    return false;
}

int spawnAndWait(const char* const* argv, const SpawnOptions& options) {
    // The child starts as a fresh program would: its own group, nothing blocked, nothing
    // ignored, whatever the terminal glue has arranged for itself.
    hosted::ChildStart start;
    start.path = argv[0];
    start.argv = argv;
    start.ownGroup = true;
    const int fd = options.foreground ? foregroundTerminal() : -1;
    start.terminal = fd;
    start.defaults = hosted::everySignal();
    // A program killed outright (SIGKILL) cannot pass anything on: the kernel ends its child
    // then, and the child's own children go with it the same way.
    start.parentDeathSignal = SIGKILL;
    const sigset_t none = hosted::signalSet({});
    start.mask = &none;
    const int quiet = options.quiet ? open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
    if (options.quiet && quiet < 0) return notStarted;
    if (options.quiet) start.in = start.out = start.err = quiet;
    if (options.quiet && options.output >= 0) start.out = options.output;

    // Whatever a child leaves behind when it ends comes to this program rather than to init,
    // so that it can be waited for and reaped (spawns are one at a time: any child is ours).
    static const bool subreaper = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    (void)subreaper;

    const sigset_t ending = endingSignals();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &ending, &old);
    const pid_t child = hosted::startChild(start);
    if (quiet >= 0) close(quiet);
    const bool started = child > 0;
    if (started) {
        pendingSignal = 0;
        childGroup = child;
        terminalFd = fd;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (!started) return notStarted;

    const uint64_t deadline = options.timeoutMs > 0 ? nowMs() + static_cast<uint64_t>(options.timeoutMs) : 0;
    const bool ended = waitForEnd(child, fd, options.terminal, deadline);

    sigprocmask(SIG_BLOCK, &ending, &old);
    if (const int signal = pendingSignal) {
        // Told to end: the group had the signal from the handler; what is left of it goes, then
        // the program does.
        endGroup(child);
        unregister(fd);
        endBySignal(options.terminal, signal);
    }
    int status = timedOut;
    if (ended) {
        // Nothing of the child outlives its run: what its group still holds is told to end.
        kill(-child, SIGTERM);
        status = endGroup(child);
    } else {
        kill(-child, SIGKILL);
        endGroup(child);
    }
    unregister(fd);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return status;
}

}  // namespace host
