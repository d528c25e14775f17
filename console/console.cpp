// Cursor, colours and plain output. Positions are kept 0-based inside; the terminal learns the
// cursor position once per operation, so a line of text costs one cursor update, not eighty.
#include "console/console.hpp"

#include "console/coded.hpp"

namespace con {

namespace {

constexpr uint8_t blank = ' ';
constexpr uint8_t plainAttribute = 0x07;  // light grey on black
constexpr uint8_t bellCode = 7;

constexpr int clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::adoptCursor() { resync(); }

void Console::resync() {
    const VideoState state = terminal_.videoState();
    column_ = clamp(state.cursorColumn, 0, columns - 1);
    row_ = clamp(state.cursorRow, 0, rows - 1);
    monochrome_ = state.monochrome;
}

void Console::fillScreen(uint8_t attr) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) terminal_.put(column, row, Cell{blank, attr});
}

void Console::clearScreen(uint8_t fg, uint8_t bg) {
    current_ = normal_ = attribute(fg, bg);
    fillScreen(normal_);
    column_ = row_ = 0;
    syncCursor();
}

void Console::setColour(uint8_t fg, uint8_t bg) { current_ = normal_ = attribute(fg, bg); }

void Console::clearPlain() {
    fillScreen(plainAttribute);
    column_ = row_ = 0;
    syncCursor();
}

void Console::locate(int column, int row) {
    // A position off the screen would reach past the video memory on DOS; the nearest cell
    // is the only harmless reading of it.
    column_ = clamp(column - 1, 0, columns - 1);
    row_ = clamp(row - 1, 0, rows - 1);
    syncCursor();
}

void Console::hideCursor() {
    terminal_.showCursor(false);
}

void Console::showCursor() {
    terminal_.showCursor(true);
}

void Console::syncCursor() { terminal_.moveCursor(column_, row_); }

void Console::lineFeed() {
    if (row_ == rows - 1)
        terminal_.scrollUp(normal_);
    else
        ++row_;
}

void Console::lineEnd() {
    column_ = 0;
    lineFeed();
}

void Console::putChar(uint8_t ch, uint8_t attr) {
    terminal_.put(column_, row_, Cell{ch, attr});
    if (++column_ == columns) lineEnd();
}

void Console::write(const char* text) {
    writeText(text);
    syncCursor();
}

void Console::writeText(const char* text) {
    for (const char* p = text; *p != 0; ++p) {
        const uint8_t ch = static_cast<uint8_t>(*p);
        if (const char* fragment = coded::expansion(ch))
            writeText(fragment);  // no control code and no code in a fragment: one level deep
        else if (ch == '\r')
            column_ = 0;
        else if (ch == '\n')
            lineFeed();
        else if (ch == bellCode)
            terminal_.bell();
        else
            putChar(ch, terminal_.get(column_, row_).attr);
    }
}

void Console::beep() { terminal_.bell(); }

Key Console::readKey() { return terminal_.readKey(); }

Key Console::waitKey() {
    terminal_.discardKeys();
    return terminal_.readKey();
}

void Console::pause(uint32_t ticks) {
    const uint32_t start = terminal_.ticks();
    terminal_.waitTicks(start, ticks);
}

void Console::useSystemOutput() {
    terminal_.systemOutput(true);
}

void Console::useDirectOutput() {
    terminal_.systemOutput(false);
}

}  // namespace con
