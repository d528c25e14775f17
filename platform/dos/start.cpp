// The DOS glue behind every deliverable's main: the terminal and OS of DOS, the console and
// the services over them, the engine; the exit code goes back to crt0, which ends with 4Ch.
#include "editions/start.hpp"

#include "console/console.hpp"
#include "engine/engine.hpp"
#include "platform/dos/dos.hpp"
#include "platform/dos/handlers.hpp"
#include "platform/dos/os.hpp"
#include "platform/dos/terminal.hpp"
#include "system/services.hpp"

namespace {

// The DOS a generation's FORMAT switches and DOS services need. An older one is refused
// before anything touches the screen, through function 09h, which DOS 1 has too.
bool recentEnough(engine::Generation generation) {
    static char message[] = "This program needs DOS 5.0 or later.\r\n$";
    const bool dos5 = generation == engine::Generation::Dos5;
    uint16_t version;  // int 21h 30h: AL the major, AH the minor number (3.10: 3, 10); 0 on DOS 1
    asm volatile("int $0x21\n\txchgb %%al, %%ah"
                 : "=a"(version)
                 : "a"(static_cast<uint16_t>(0x3000))
                 : "bx", "cx", "memory", "cc");
    if (version >= (dos5 ? 0x0500 : 0x030A)) return true;
    if (!dos5) {
        message[23] = '3';
        message[25] = '1';
    }
    asm volatile("int $0x21"
                 :
                 : "a"(static_cast<uint16_t>(0x0900)), "d"(message)
                 : "memory", "cc");
    return false;
}

}  // namespace

int startEdition(const engine::Edition& edition) {
    if (!recentEnough(edition.generation)) return 1;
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
