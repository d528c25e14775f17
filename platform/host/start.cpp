// The host programs' start: the terminal and the operating system of Linux under the console
// and the services, the edition run, and the terminal handed back as the exit sequence left it.
#include "editions/start.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "console/console.hpp"
#include "engine/engine.hpp"
#include "platform/host/os/host_os.hpp"
#include "platform/host/os/spawn.hpp"
#include "platform/host/terminal.hpp"
#include "platform/host/tty.hpp"
#include "system/services.hpp"

namespace {

host::HostTerminal* running = nullptr;
const char* programName = "";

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

void beforeChild() {
    if (running != nullptr) running->beforeChild();
}

void afterChild() {
    if (running != nullptr) running->afterChild();
}

void childStopped() {
    if (running != nullptr) running->childStopped();
}

void beforeQuery() {
    if (running != nullptr) running->show();
}

void noComspec() {
    char line[200];
    snprintf(line, sizeof line,
             "%s: COMSPEC was not set; \"keltro-run %s\" starts the edition "
             "with its floppy world",
             programName, programName);
    host::tty::setEndNote(line);
}

}  // namespace

int startEdition(const engine::Edition& edition) {
    standardDescriptors();
    programName = edition.name;
    static host::HostTerminal terminal(edition.name);
    if (!terminal.start()) return 1;
    running = &terminal;
    host::setTerminateHook(host::HostTerminal::restore);
    host::setBeforeChildHook(beforeChild);
    host::setAfterChildHook(afterChild);
    host::setChildStoppedHook(childStopped);
    host::setBeforeQueryHook(beforeQuery);
    host::setNoComspecHook(noComspec);
    host::tty::setChildHook(host::offerSignal);

    static host::HostOs os;
    con::Console console(terminal);
    sys::Services services(os);
    const uint8_t code = engine::runEdition(console, services, edition);
    terminal.finish();
    running = nullptr;
    return code;
}
