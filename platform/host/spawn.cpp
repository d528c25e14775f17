// Children are started with posix_spawn from an argument vector: no string ever reaches a
// shell, and the child sees none of our descriptors beyond the standard three (the terminal
// glue's own descriptors, a pipe or a floppy image must not leak into FORMAT).
#include "platform/host/spawn.hpp"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "platform/host/terminal.hpp"
#include "platform/host/tty.hpp"

extern char** environ;

namespace host {
namespace {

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

// Makes `group` the terminal's foreground job. From a background job that raises SIGTTOU
// unless it is blocked. Async-signal-safe.
void giveTerminal(int fd, pid_t group) {
    if (fd < 0) return;
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    tcsetpgrp(fd, group);
    sigprocmask(SIG_SETMASK, &old, nullptr);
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

// The child left the registry: signals from now on are the program's own.
void unregister(int fd) {
    childGroup = 0;
    terminalFd = -1;
    giveTerminal(fd, getpgrp());
}

// The end by a signal that was passed on to a child: the terminal as found, then the
// signal's default action.
[[noreturn]] void endBySignal(ChildTerminal* terminal, int signal) {
    if (terminal != nullptr) terminal->restore();
    tty::defaultAction(signal);
    raise(signal);
    _exit(128 + signal);
}

// Stopped by Ctrl-Z at the terminal it was given: the program stops with it, as a shell's job
// does, and gives it the terminal again when it is continued.
void followStop(pid_t child, int fd, ChildTerminal* terminal) {
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WNOHANG);  // takes the report
    giveTerminal(fd, getpgrp());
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
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return notStarted;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return notStarted;
    }

    bool ready = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    if (options.quiet) {
        ready = ready && posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
    }
    const int fd = options.foreground ? foregroundTerminal() : -1;
    // The child takes the terminal itself, before it runs a line of its own: it must not find
    // itself a background job reading the terminal.
    if (fd >= 0) ready = ready && posix_spawn_file_actions_addtcsetpgrp_np(&actions, fd) == 0;
    // The child starts as a fresh program would: nothing blocked, nothing ignored, whatever
    // the terminal glue has arranged for itself.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    ready = ready && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &all) == 0 && posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                      POSIX_SPAWN_SETPGROUP) == 0;

    // Whatever a child leaves behind when it ends comes to this program rather than to init,
    // so that it can be waited for and reaped (spawns are one at a time: any child is ours).
    static const bool subreaper = prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
    (void)subreaper;

    const sigset_t ending = endingSignals();
    sigset_t old;
    sigprocmask(SIG_BLOCK, &ending, &old);
    pid_t child = -1;
    const bool started = ready && posix_spawn(&child, argv[0], &actions, &attributes,
                                              const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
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

bool isRunnable(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

bool findOnPath(const char* name, char* path, int pathSize) {
    const char* list = getenv("PATH");
    for (const char* entry = list; entry && *entry;) {
        const char* end = strchrnul(entry, ':');
        if (end > entry) {
            std::string candidate(entry, end);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            if (static_cast<int>(candidate.size()) < pathSize && isRunnable(candidate.c_str())) {
                memcpy(path, candidate.c_str(), candidate.size() + 1);
                return true;
            }
        }
        entry = *end ? end + 1 : end;
    }
    return false;
}

}  // namespace host
