// FORMAT for the host: the DOS command's switches and questions, carried out with mtools on
// the drive's image file or floppy device.
#include "hostdos/format/format.hpp"
#include "hostdos/format/formatlog.hpp"
#include "hostdos/format/image.hpp"
#include "hostdos/format/switches.hpp"

#include <csignal>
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

// Ended from outside: the half-built image goes, the old one stays, and the signal stands.
void onEnd(int sig) {
    hostdos::removeUnfinishedImage();
    hostdos::logInterrupted(128 + sig, sig == SIGHUP ? "Ended by SIGHUP" : "Ended by SIGTERM");
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void handle(int sig, void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGINT);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGHUP);
    ::sigaction(sig, &sa, nullptr);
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
    for (int sig : {SIGTERM, SIGHUP}) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) handle(sig, onEnd);
    }
    hostdos::FormatOutcome outcome = hostdos::runFormat(request);
    entry.medium = outcome.medium;
    entry.code = outcome.code;
    entry.reason = outcome.reason;
    hostdos::appendFormatLog(entry);
    return outcome.code;
}
