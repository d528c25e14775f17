// The screen-blanking effects played between menus and jobs. Each step blanks only the cells
// it adds to what the steps before it blanked, so a step costs its new cells, not the screen.
#include "console/console.hpp"

namespace con {

namespace {

constexpr Cell blankCell = {' ', 0x0F};  // white on black

// A rectangle of cells, 0-based and inclusive; it may reach past the screen or be empty.
struct Rect {
    int left, top, right, bottom;
    constexpr bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

constexpr Rect empty = {0, 0, -1, -1};

// centreOpen's step s: columns 39-2s..41+2s and rows 12-s..13+s (1-based).
constexpr Rect centreRect(int step) {
    return step < 0 ? empty : Rect{38 - 2 * step, 11 - step, 40 + 2 * step, 12 + step};
}

constexpr int maxOf(int a, int b) { return a > b ? a : b; }
constexpr int minOf(int a, int b) { return a < b ? a : b; }

void blankBetween(Terminal& terminal, Rect outer, Rect inner) {
    for (int y = maxOf(outer.top, 0); y <= minOf(outer.bottom, rows - 1); ++y)
        for (int x = maxOf(outer.left, 0); x <= minOf(outer.right, columns - 1); ++x)
            if (!inner.holds(x, y)) terminal.put(x, y, blankCell);
}

void blankRow(Terminal& terminal, int y) {
    if (y < 0 || y >= rows) return;
    for (int x = 0; x < columns; ++x) terminal.put(x, y, blankCell);
}

void blankColumn(Terminal& terminal, int x) {
    for (int y = 0; y < rows; ++y) terminal.put(x, y, blankCell);
}

void step(Terminal& terminal, Effect effect, int s) {
    switch (effect) {
    case Effect::middleOut:
        blankRow(terminal, 11 - s);
        blankRow(terminal, 12 + s);
        break;
    case Effect::centreOpen: blankBetween(terminal, centreRect(s), centreRect(s - 1)); break;
    // The closing mirror: what lies outside the opening's step 19-s.
    case Effect::edgesIn: blankBetween(terminal, centreRect(20 - s), centreRect(19 - s)); break;
    case Effect::blinds:
        for (int stripe = 0; stripe < columns / 8; ++stripe) blankColumn(terminal, 8 * stripe + s);
        break;
    case Effect::None: break;
    }
}

struct Timing {
    int steps;
    uint32_t ticksBetween;
};

constexpr Timing timing(Effect effect) {
    switch (effect) {
    case Effect::middleOut: return {13, 1};
    case Effect::centreOpen: return {21, 2};
    case Effect::edgesIn: return {21, 2};
    case Effect::blinds: return {8, 2};
    case Effect::None: break;
    }
    return {0, 0};
}

}  // namespace

void Console::transition(Effect effect) {
    const Timing t = timing(effect);
    if (t.steps == 0) return;
    for (int s = 0; s < t.steps; ++s) {
        if (s > 0) {
            const uint32_t start = terminal_.ticks();
            terminal_.waitTicks(start, t.ticksBetween);
        }
        step(terminal_, effect, s);
    }
    // Keys pressed while the screen was changing were not meant for what comes next.
    terminal_.discardKeys();
}

}  // namespace con
