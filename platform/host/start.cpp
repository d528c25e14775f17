// The host programs' start: the terminal and the operating system of Linux under the console
// and the services, the edition run, and the terminal handed back as the exit sequence left it.
#include "editions/start.hpp"

#include "console/console.hpp"
#include "engine/engine.hpp"
#include "platform/host/os/host_os.hpp"
#include "platform/host/terminal.hpp"
#include "system/services.hpp"

namespace {

host::HostTerminal* running = nullptr;

void beforeChild() {
    if (running != nullptr) running->beforeChild();
}

void afterChild() {
    if (running != nullptr) running->afterChild();
}

void beforeQuery() {
    if (running != nullptr) running->show();
}

}  // namespace

int startEdition(const engine::Edition& edition) {
    static host::HostTerminal terminal(edition.name);
    if (!terminal.start()) return 1;
    running = &terminal;
    host::setTerminateHook(host::HostTerminal::restore);
    host::setBeforeChildHook(beforeChild);
    host::setAfterChildHook(afterChild);
    host::setBeforeQueryHook(beforeQuery);

    static host::HostOs os;
    con::Console console(terminal);
    sys::Services services(os);
    const uint8_t code = engine::runEdition(console, services, edition);
    terminal.finish();
    running = nullptr;
    return code;
}
