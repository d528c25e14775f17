// The 80x25 cell buffer of the host terminal and the bytes that bring a real terminal up to
// date with it. Pure: it appends to an output string and never writes itself, so the tests
// can check the exact bytes for each change.
//
// It keeps two pictures: the cells as the engine wrote them, and what it knows the terminal
// shows. A render sends only the cells that differ (a blank differs only by its background),
// changes the SGR colours only when a cell needs other ones, and reaches each cell by the
// shortest cursor movement it knows.
//
// After a child wrote to the terminal the shown picture is unknown: from then on a cell is
// repainted only once the engine writes it again, so the child's output stays until the
// engine draws over it.
#pragma once
#include <stdint.h>

#include <string>

#include "console/terminal.hpp"

namespace host {

// The SGR parameters of a PC attribute: colours with the red and blue bits swapped,
// 8-15 as the bright 90-97, bit 7 as blink.
int sgrForeground(uint8_t attr);
int sgrBackground(uint8_t attr);
bool sgrBlink(uint8_t attr);

// The UTF-8 bytes of a code page 437 cell character (NUL shows as a blank).
struct Glyph {
    char bytes[4];
    uint8_t length;
};
const Glyph& glyphOf(uint8_t cp437);

class ScreenBuffer {
public:
    static constexpr int columns = con::columns;
    static constexpr int rows = con::rows;

    ScreenBuffer();

    void put(int column, int row, con::Cell cell);
    con::Cell get(int column, int row) const { return cells_[index(column, row)]; }
    // Scrolls the terminal itself (inside the 25-row scroll region the terminal glue sets), so
    // whatever it shows, known or not, moves up with the buffer; the new bottom row is
    // repainted at the next render.
    void scrollUp(uint8_t attr);
    void moveCursor(int column, int row);
    void showCursor(bool visible) { cursorVisible_ = visible; }
    void bell() { ++bells_; }

    int cursorColumn() const { return cursorColumn_; }
    int cursorRow() const { return cursorRow_; }
    bool cursorVisible() const { return cursorVisible_; }

    // Appends to out what brings the terminal up to date: changed cells, bells, then the
    // cursor as the console wants it. Output an earlier scroll produced comes first.
    void render(std::string& out);
    // Renders, then puts the real cursor at the console's cursor, shown, in the colours of
    // the cell under it, for a child that writes through the terminal itself. Afterwards
    // nothing is known about the terminal (see forget).
    void handOff(std::string& out);

    // Puts the terminal's cursor where the console has it, shown or not (to see afterwards
    // whether a child moved it).
    void park(std::string& out) { moveTo(out, cursorColumn_, cursorRow_); }

    // A child may have written anywhere: the terminal's picture, colours, cursor place and
    // visibility are unknown; cells are repainted only where the engine writes next.
    void forget();
    // The terminal was cleared or reset: everything is unknown and every cell is repainted.
    void repaintAll();
    // Whether the terminal erases in the background colour set (xterm, tmux, the Linux
    // console, VTE do; GNU screen by default does not). With it, blank runs are erased
    // instead of written out.
    void setErasesInBackground(bool on) { erases_ = on; }
    // Whether the terminal repeats the last character for REP (CSI n b): xterm and tmux do;
    // the Linux console and GNU screen do not. Off unless told.
    void setRepeats(bool on) { repeats_ = on; }

    // Where the terminal's cursor stands: unknown (after a reset of the scroll region), or
    // known from the terminal's own report (0-based).
    void lostCursor() { termColumn_ = termRow_ = -1; }
    // A child may have changed the cursor, its visibility and the colours (but not written):
    // all three are set afresh at the next render.
    void lostModes() { termColumn_ = termRow_ = termVisible_ = sgrAttr_ = -1; }
    void cursorAt(int column, int row) {
        termColumn_ = column;
        termRow_ = row;
    }

private:
    static constexpr int index(int column, int row) { return row * columns + column; }
    bool needsPaint(int i) const;
    void renderCells(std::string& out);
    void renderRows(std::string& out);
    bool clearColours(uint8_t& attr) const;
    void clearIfShorter(std::string& out);
    void clearAll(std::string& out, uint8_t attr);
    int rightCost(int from, int to, int row) const;
    int eraseRun(std::string& out, int column, int row);
    void paint(std::string& out, int column, int row);
    void repeatAfter(std::string& out, int column, int row);
    void moveTo(std::string& out, int column, int row);
    void setColours(std::string& out, uint8_t attr, bool blankOnly);
    void setBlankColours(std::string& out, int column, int row);
    bool canRetype(int from, int to, int row) const;

    con::Cell cells_[rows * columns];
    con::Cell shown_[rows * columns];
    bool known_[rows * columns];    // shown_ holds what the terminal shows
    bool written_[rows * columns];  // written while unknown: to be repainted

    int cursorColumn_ = 0;
    int cursorRow_ = 0;
    bool cursorVisible_ = true;
    int bells_ = 0;
    bool erases_ = true;
    bool repeats_ = false;
    std::string scrolled_;  // output of scrolls not yet rendered

    // What the terminal is known to be doing; -1 where unknown.
    int termColumn_ = -1;  // -1 also after the last column was written (the wrap is pending)
    int termRow_ = -1;
    int termVisible_ = -1;
    int sgrAttr_ = -1;
};

}  // namespace host
