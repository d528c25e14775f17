// The DOS glue behind every deliverable's main: the terminal and OS of DOS, the console and
// the services over them, the engine; the exit code goes back to crt0, which ends with 4Ch.
#include "editions/start.hpp"

#include "console/console.hpp"
#include "engine/engine.hpp"
#include "platform/dos/handlers.hpp"
#include "platform/dos/os.hpp"
#include "platform/dos/terminal.hpp"
#include "system/services.hpp"

int startEdition(const engine::Edition& edition) {
    dos::DosTerminal terminal;
    if (!terminal.takeScreen()) return 1;
    dos::installHandlers(terminal);
    dos::DosOs os(terminal);
    con::Console console(terminal);
    sys::Services services(os);
    const int code = engine::runEdition(console, services, edition);
    // The exit sequence has blanked the screen in its colours: a mode put back keeps them.
    terminal.leave(terminal.get(0, 0).attr);
    return code;
}
