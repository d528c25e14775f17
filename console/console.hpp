// The text console the engine draws with: 1-based positions, column first; a current colour
// (which colour tags change) and a normal colour (which clearScreen and setColour set).
#pragma once
#include <stdint.h>

#include "console/terminal.hpp"

namespace con {

enum class Effect : uint8_t { None, middleOut, centreOpen, edgesIn, blinds };

// The whole screen, characters and colours, as saveScreen took it. Its storage comes from
// the platform's one allocation (see Services::allocateScreen); the console never allocates.
struct SavedScreen {
    Cell cells[rows * columns];
};

class Console {
public:
    explicit Console(Terminal& terminal);

    // Start-up: takes the cursor position the program finds as its own.
    void adoptCursor();

    void clearScreen(uint8_t fg, uint8_t bg);  // colours become current and normal; blank; cursor 1,1
    void setColour(uint8_t fg, uint8_t bg);    // current and normal, nothing cleared
    void clearPlain();                         // blank in 7 on 0, cursor 1,1, colours kept
    void locate(int column, int row);
    void hideCursor();
    void showCursor();

    void say(const char* text);       // at the cursor, current colour, colour tags obeyed
    void sayLine(const char* text);   // say, line end, then the normal colour again
    void write(const char* text);     // no tags; cells keep their colours; CR, LF and BEL act
    void beep();
    void sayNumber(int32_t n);        // decimal, a comma between groups of three digits

    // Blanks the rectangle in fg on bg and frames its edge: style 1 single line, else double.
    // Height and width include the frame. The current colour is not changed.
    void drawBox(int style, uint8_t fg, uint8_t bg, int height, int width, int column, int row);

    void saveScreen(SavedScreen& into);
    void restoreScreen(const SavedScreen& from);

    Key readKey();   // no echo, typed-ahead keys first
    Key waitKey();   // discards typed-ahead keys, then waits for one

    // Line input with echo in the current colour; text receives at most maxLength characters
    // and a NUL (so it must hold maxLength + 1). Returns the length (0 after ESC).
    int readLine(char* text, int maxLength);

    void pause(uint32_t ticks);
    void resync();
    void useSystemOutput();
    void useDirectOutput();
    void transition(Effect effect);

    // For the platform glue and the tests.
    int cursorColumn() const { return column_ + 1; }
    int cursorRow() const { return row_ + 1; }
    uint8_t currentAttribute() const { return current_; }
    uint8_t normalAttribute() const { return normal_; }

private:
    Terminal& terminal_;
    int column_ = 0;  // 0-based
    int row_ = 0;
    uint8_t current_ = 0x07;
    uint8_t normal_ = 0x07;
    bool monochrome_ = false;
    // helpers for the implementation
    void putChar(uint8_t ch, uint8_t attr);
    void lineEnd();
    void syncCursor();
    void lineFeed();                 // next row, scrolling on the bottom one; column kept
    void sayText(const char* text);  // say without the cursor update
    void writeText(const char* text);  // write without the cursor update
    void fillScreen(uint8_t attr);
    void eraseBack();                // one cell back, blanked in the current colour
};

// 32-bit: leading blanks and tabs, an optional sign, digits with commas skipped, up to any
// other character; no digits give 0. Overflow wraps.
int32_t toNumber(const char* text);

}  // namespace con
