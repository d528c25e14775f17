// The real terminal around the program: raw mode and the alternate screen while it runs, the
// terminal's normal mode for an interactive child, and one restore routine for every way
// out. The restore is async-signal-safe (a prepared byte string written with write(), then
// tcsetattr), so the fatal signals use it too and then re-raise with the default action.
//
// Keys come from standard input and the screen goes to standard output. Whichever of the two
// is a terminal is put in raw mode (ISIG kept: Ctrl-C, Ctrl-\ and Ctrl-Z keep their usual
// meaning). Output that is not a terminal gets the same bytes, as for an 80x25 terminal.
#pragma once

namespace host::tty {

inline constexpr int neededColumns = 80;
inline constexpr int neededRows = 25;

struct Size {
    int columns;
    int rows;
};

// The size of the terminal on standard output; 80x25 when it is not a terminal.
Size size();
// Both ends are the same terminal, so it can be asked questions (the cursor position).
bool canQuery();
// Standard input is a terminal (keys can be typed ahead, and flushed).
bool inputIsTerminal();

// Saves the terminal's modes, installs the signal handlers and enters raw mode and the
// alternate screen with a 25-row scroll region.
void enter();
// The program's normal end: out of the alternate screen, the main screen cleared in the
// colours given as SGR parameters (e.g. "93;40"), the cursor at 1-based column, row and
// shown as given, attributes reset, modes as found.
void finish(const char* sgr, int column, int row, bool cursorVisible);
// Every other way out: modes as found, alternate screen off, cursor shown, attributes
// reset. Async-signal-safe and idempotent.
void restore();

// The terminal's own modes (as the operator had them) for a child, and raw mode again
// afterwards. The alternate screen stays, so the child writes over the program's screen.
void cooked();
void raw();
// Before any child: the terminal's own modes, and the note that the child may change modes
// the drawing relies on, so that every way out puts them back too.
void forChild();
// After a child: insert and origin mode off, autowrap on, keypad and cursor keys normal, no
// mouse reports, the ASCII character set, the 25-row scroll region (the cursor goes home).
void putBackModes();
// The same bytes put in bytes (room for 96 is enough) instead, to go out in one write with
// what follows them; returns their count.
unsigned long handBack(char* bytes, unsigned long room);
// The bytes that set the 25-row scroll region (at most 16); returns their count.
unsigned long scrollRegion(char* bytes);

// While a child runs, a signal that would end the program is offered to the hook first
// (host::offerSignal); when it returns true the handler returns and the program ends later.
void setChildHook(bool (*hook)(int signal));
// A line that every end writes to standard error once the terminal is restored.
void setEndNote(const char* line);
// After a stop and continue: the modes and the alternate screen taken again (the caller
// repaints everything).
void resume();
// Whether the program's group is the terminal's foreground job (no terminal counts as yes).
// A job stopped and continued from outside (kill -STOP and -CONT of the launcher) may find
// the shell holding the terminal, in the shell's modes.
bool inForeground();
// Until it is the foreground job again, the program stops with its whole job, as a shell's
// job does that needs the terminal; it never sets modes on or draws over the shell's terminal.
void waitForForeground();

// Writes all of it to standard output with as few write() calls as the system allows.
void writeOut(const char* bytes, unsigned long count);
// Sets the 25-row scroll region again (a resize resets it); the cursor goes home.
void setScrollRegion();

// A descriptor that becomes readable when a resize or a continue after a stop needs
// attention, and the events that happened since the last call.
int wakeDescriptor();
struct Events {
    bool resized;
    bool continued;
};
Events takeEvents();

}  // namespace host::tty
