// Framed boxes and whole-screen save and restore.
#include "console/console.hpp"

namespace con {

namespace {

struct Frame {
    // The two tables below fill these fields by position, so a changed order here must be changed
    // there too.
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Code page 437 line-drawing characters.
constexpr Frame singleLine = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr Frame doubleLine = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

constexpr int maxOf(int a, int b) { return a > b ? a : b; }
constexpr int minOf(int a, int b) { return a < b ? a : b; }

// Top is tested before bottom and left before right, so a box one row high gets the two top
// corners with a rule between them, and a box one column wide shows only left-hand corners.
uint8_t frameChar(const Frame& frame, bool top, bool bottom, bool left, bool right) {
    if (top || bottom) {
        if (left) return top ? frame.topLeft : frame.bottomLeft;
        if (right) return top ? frame.topRight : frame.bottomRight;
        return frame.horizontal;
    }
    return (left || right) ? frame.vertical : ' ';
}

}  // namespace

void Console::drawBox(int style, uint8_t fg, uint8_t bg, int height, int width, int column, int row) {
    if (height <= 0 || width <= 0) return;
    const Frame& frame = style == 1 ? singleLine : doubleLine;
    const uint8_t attr = attribute(fg, bg);
    // The edges stay unclipped and only the loops are cut to the screen: at column 78, width 5,
    // right is 81, so columns 77 to 79 are drawn and no right edge appears.
    const int left = column - 1;
    const int top = row - 1;
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    // Each visible cell is written once: blank inside, frame on the edge.
    for (int y = maxOf(top, 0); y <= minOf(bottom, rows - 1); ++y)
        for (int x = maxOf(left, 0); x <= minOf(right, columns - 1); ++x)
            terminal_.put(x, y, Cell{frameChar(frame, y == top, y == bottom, x == left, x == right), attr});
}

void Console::saveScreen(SavedScreen& into) { terminal_.saveScreen(into); }

void Console::restoreScreen(const SavedScreen& from) { terminal_.restoreScreen(from); }

void Terminal::saveScreen(SavedScreen& into) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            into.cells[row * columns + column] = get(column, row);
}

// Uses the same row-by-row index as saveScreen. Only cells come back; the Console's position and
// colours stay as they are.
void Terminal::restoreScreen(const SavedScreen& from) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            put(column, row, from.cells[row * columns + column]);
}

}  // namespace con
