/*
 * Points vectors 23h and 24h at the program's own handlers, and back at those found at start while
 * a child runs. installHandlers comes first: it saves the found vectors and the screen that the
 * break cleanup ends. A shared byte marks critical errors.
 */
#include "platform/dos/handlers.hpp"

#include "platform/dos/dos.hpp"
#include "platform/dos/terminal.hpp"

extern "C" {
void dos_critical_handler();
void dos_break_handler();
extern uint8_t dos_critical_fail_bit;
extern uint8_t dos_critical_error;
extern dos::FarPointer dos_break_previous;
void dos_break_cleanup();
}

namespace dos {

namespace {

constexpr uint8_t breakVector = 0x23;
constexpr uint8_t criticalErrorVector = 0x24;
constexpr uint8_t failAllowed = 0x08;  // AH of int 24h, DOS 3.0 and later

FarPointer foundCritical;
DosTerminal* screen = nullptr;

FarPointer here(void (*handler)()) { return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler)), codeSegment()}; }

}  // namespace

void installHandlers(DosTerminal& terminal) {
    screen = &terminal;
    dos_critical_fail_bit = version() >= 300 ? failAllowed : 0;
    // Both vectors are read before takeHandlersBack overwrites them, or a child would be lent our
    // own handlers.
    foundCritical = getVector(criticalErrorVector);
    dos_break_previous = getVector(breakVector);
    takeHandlersBack();
}

void lendHandlersToChild() {
    setVector(criticalErrorVector, foundCritical);
    setVector(breakVector, dos_break_previous);
}

void takeHandlersBack() {
    setVector(criticalErrorVector, here(&dos_critical_handler));
    setVector(breakVector, here(&dos_break_handler));
}

void clearCriticalError() { dos_critical_error = 0; }
bool criticalErrorSince() { return dos_critical_error != 0; }

}  // namespace dos

extern "C" void dos_break_cleanup() {
    // screen stays null until installHandlers has run.
    if (dos::screen) dos::screen->endAtBreak();
}
