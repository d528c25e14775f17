// The DOS glue behind every deliverable's main: the terminal and OS of DOS, the console and
// the services over them, the engine; the exit code goes back to crt0, which ends with 4Ch.
#include "editions/start.hpp"

#include "console/console.hpp"
#include "engine/engine.hpp"
#include "platform/dos/os.hpp"
#include "platform/dos/terminal.hpp"
#include "system/services.hpp"

int startEdition(const engine::Edition& edition) {
    dos::DosTerminal terminal;
    dos::DosOs os(terminal);
    con::Console console(terminal);
    sys::Services services(os);
    return engine::runEdition(console, services, edition);
}
