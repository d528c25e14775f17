// FORMAT for the host: the DOS command's switches and questions, carried out with mtools on
// the drive's image file or floppy device.
#include "hostdos/common/text.hpp"
#include "hostdos/format/format.hpp"
#include "hostdos/format/switches.hpp"

#include <csignal>
#include <unistd.h>

namespace {

// A break while a question waits ends FORMAT as DOS's does, with status 3. While a tool runs
// the break goes to the tool, and its death by SIGINT is turned into the same status.
void onBreak(int) {
    static const char text[] = "^C\n";
    ssize_t ignored = ::write(1, text, sizeof text - 1);
    (void)ignored;
    ::_exit(3);
}

}  // namespace

int main(int argc, char** argv) {
    struct sigaction sa {};
    sa.sa_handler = onBreak;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    std::vector<std::string> args(argv + 1, argv + argc);
    return hostdos::runFormat(hostdos::parseFormatArgs(args));
}
