// The host programs' start: the terminal and the operating system of Linux under the console
// and the services, the edition run, and the terminal handed back as the exit sequence left it.
#include "editions/start.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "console/console.hpp"
#include "engine/engine.hpp"
#include "platform/host/os.hpp"
#include "platform/host/spawn.hpp"
#include "platform/host/terminal.hpp"
#include "platform/host/tty.hpp"
#include "system/services.hpp"

namespace {

// Descriptors 0 to 2 that were closed are opened on /dev/null before anything else is opened:
// otherwise the first file the program opens (its own wake pipe) would stand in for the
// keyboard or the screen. A closed input then reads as the end of input.
void standardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace

int startEdition(const engine::Edition& edition) {
    standardDescriptors();
    host::HostTerminal terminal(edition.name);
    if (!terminal.start()) return 1;
    // The signal handlers know no terminal object: an ending signal goes to the running child
    // first, whatever the main flow is doing.
    host::tty::setChildHook(host::offerSignal);

    host::HostOs os(terminal);
    con::Console console(terminal);
    sys::Services services(os);
    const uint8_t code = engine::runEdition(console, services, edition);
    terminal.finish();
    return code;
}
