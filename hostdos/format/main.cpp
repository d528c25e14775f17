// FORMAT for the host: the DOS command's switches and questions, carried out with mtools on
// the drive's image file or floppy device.
#include "hostdos/format/format.hpp"
#include "hostdos/format/formatlog.hpp"
#include "hostdos/format/image.hpp"
#include "hostdos/format/switches.hpp"

#include "hosted/child.hpp"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A closed 0, 1 or 2 would be taken by the first file opened (the new image, the log), and
// FORMAT's messages would be written into it: each is put on /dev/null first.
void keepStandardDescriptors() {
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0) continue;
        int got = ::open("/dev/null", O_RDWR);
        if (got >= 0 && got != fd) {
            ::dup2(got, fd);
            ::close(got);
        }
    }
}

// A break while a question waits ends FORMAT as DOS's does, with status 3. While a tool runs
// the break goes to the tool, and its death by SIGINT is turned into the same status.
void onBreak(int) {
    hostdos::removeUnfinishedImage();
    hostdos::logInterrupted(3, "Break");
    static const char text[] = "^C\n";
    ssize_t ignored = ::write(1, text, sizeof text - 1);
    (void)ignored;
    ::_exit(3);
}

// The log's words for each signal that ends FORMAT, made before any can come: a handler may
// not build a string.
char endedBy[NSIG][40];

void prepareEndings() {
    for (int sig = 1; sig < NSIG; ++sig) {
        const char* fixed = sig == SIGHUP ? "Ended by SIGHUP" : sig == SIGTERM ? "Ended by SIGTERM"
                                                                               : nullptr;
        if (fixed) std::snprintf(endedBy[sig], sizeof endedBy[sig], "%s", fixed);
        else std::snprintf(endedBy[sig], sizeof endedBy[sig], "host: killed by signal %d", sig);
    }
}

// Ended from outside (or by a fault of its own): the half-built image goes, the old one
// stays, the log has its line, and the signal stands.
void onEnd(int sig) {
    hostdos::removeUnfinishedImage();
    hostdos::logInterrupted(128 + sig, endedBy[sig]);
    hosted::toDefault(sig);
    ::raise(sig);
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigfillset(&sa.sa_mask);  // one ending at a time
    ::sigaction(sig, &sa, nullptr);
}

// Every signal whose default action ends the process, but the break's own and SIGKILL (which
// no one can catch); one ignored at the start (nohup's SIGHUP) stays ignored.
void handleEndings() {
    prepareEndings();
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig == SIGINT || sig == SIGKILL || sig == SIGSTOP || sig == SIGCHLD || sig == SIGCONT || sig == SIGURG ||
            sig == SIGWINCH || sig == SIGTSTP || sig == SIGTTIN || sig == SIGTTOU)
            continue;
        struct sigaction old {};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        handle(sig, onEnd);
    }
    // Past a file size limit a write fails with EFBIG and FORMAT says so, rather than dying
    // with nothing said; the tools it starts inherit that.
    ::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
    keepStandardDescriptors();
    std::vector<std::string> args(argv + 1, argv + argc);
    hostdos::FormatRequest request = hostdos::parseFormatArgs(args);
    hostdos::LogEntry entry;
    entry.drive = request.drive;
    entry.args = args;
    hostdos::prepareInterruptedLog(entry);
    handle(SIGINT, onBreak);
    handleEndings();
    hostdos::FormatOutcome outcome = hostdos::runFormat(request);
    entry.medium = outcome.medium;
    entry.code = outcome.code;
    entry.reason = outcome.reason;
    hostdos::appendFormatLog(entry);
    return outcome.code;
}
