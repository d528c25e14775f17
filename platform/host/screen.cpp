#include "platform/host/screen.hpp"

#include <array>
#include <cstring>

#include "console/cp437.hpp"

namespace host {

namespace {

constexpr Glyph encode(char32_t c) {
    Glyph g{};
    if (c < 0x80) {
        g.bytes[0] = static_cast<char>(c);
        g.length = 1;
    } else if (c < 0x800) {
        g.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        g.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        g.length = 2;
    } else {
        g.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        g.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        g.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        g.length = 3;
    }
    return g;
}

constexpr std::array<Glyph, 256> glyphs = [] {
    std::array<Glyph, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = encode(b == 0 ? U' ' : cp437::toUnicode(static_cast<uint8_t>(b)));
    return table;
}();

// PC colours number blue 1, green 2, red 4; ANSI ones red 1, green 2, blue 4.
constexpr int ansi(int pc) { return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2); }

constexpr bool isBlank(uint8_t ch) { return ch == ' ' || ch == 0; }

// A blank shows only its background, so two blanks on the same background look the same.
bool looksSame(con::Cell a, con::Cell b) {
    if (a == b) return true;
    return isBlank(a.ch) && isBlank(b.ch) && (a.attr & 0x70) == (b.attr & 0x70);
}

void appendNumber(std::string& out, int n) {
    char digits[12];
    int length = 0;
    do {
        digits[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (length > 0) out += digits[--length];
}

int digitCount(int n) {
    int count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

// The length of "ESC [ n X", with n left out when it is 1.
int csiLength(int n) { return n == 1 ? 3 : 3 + digitCount(n); }

// "ESC [ n X", with n left out when it is 1.
void appendCsi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) appendNumber(out, n);
    out += final;
}

}  // namespace

int sgrForeground(uint8_t attr) {
    const int fg = attr & 15;
    return (fg < 8 ? 30 : 90) + ansi(fg & 7);
}

int sgrBackground(uint8_t attr) { return 40 + ansi((attr >> 4) & 7); }

bool sgrBlink(uint8_t attr) { return (attr & 0x80) != 0; }

const Glyph& glyphOf(uint8_t cp437) { return glyphs[cp437]; }

ScreenBuffer::ScreenBuffer() {
    for (con::Cell& c : cells_) c = con::Cell{' ', 0x07};
    for (con::Cell& c : shown_) c = con::Cell{' ', 0x07};
    forget();
}

void ScreenBuffer::put(int column, int row, con::Cell cell) {
    const int i = index(column, row);
    cells_[i] = cell;
    if (!known_[i]) written_[i] = true;
}

void ScreenBuffer::moveCursor(int column, int row) {
    cursorColumn_ = column;
    cursorRow_ = row;
}

bool ScreenBuffer::needsPaint(int i) const { return known_[i] ? !looksSame(shown_[i], cells_[i]) : written_[i]; }

// Writing the cells from..to-1 of a row again, as the terminal already shows them, moves the
// cursor over them; it only works where they look the same in the colours now set.
bool ScreenBuffer::canRetype(int from, int to, int row) const {
    if (sgrAttr_ < 0) return false;
    const uint8_t attr = static_cast<uint8_t>(sgrAttr_);
    for (int column = from; column < to; ++column) {
        const int i = index(column, row);
        if (!known_[i] || glyphOf(shown_[i].ch).length != 1) return false;
        if (!looksSame(shown_[i], con::Cell{shown_[i].ch, attr})) return false;
    }
    return true;
}

void ScreenBuffer::moveTo(std::string& out, int column, int row) {
    if (termRow_ == row && termColumn_ == column) return;

    std::string best = "\x1b[";
    if (row > 0 || column > 0) appendNumber(best, row + 1);
    if (column > 0) {
        best += ';';
        appendNumber(best, column + 1);
    }
    best += 'H';

    if (termRow_ >= 0) {
        std::string rel;
        int from = termColumn_;
        if (from < 0 || (column == 0 && from != 0)) {
            rel += '\r';
            from = 0;
        }
        if (row > termRow_) {
            const int n = row - termRow_;
            if (n <= 3)
                rel.append(static_cast<size_t>(n), '\n');
            else
                appendCsi(rel, n, 'B');
        } else if (row < termRow_) {
            appendCsi(rel, termRow_ - row, 'A');
        }
        if (column != from) {
            std::string horizontal;
            if (column > from) {
                appendCsi(horizontal, column - from, 'C');
                if (static_cast<size_t>(column - from) < horizontal.size() && canRetype(from, column, row)) {
                    horizontal.clear();
                    for (int c = from; c < column; ++c) horizontal += glyphOf(shown_[index(c, row)].ch).bytes[0];
                }
            } else {
                const int n = from - column;
                if (n <= 2)
                    horizontal.assign(static_cast<size_t>(n), '\b');
                else
                    appendCsi(horizontal, n, 'D');
            }
            std::string absolute;
            appendCsi(absolute, column + 1, 'G');
            rel += absolute.size() < horizontal.size() ? absolute : horizontal;
        }
        if (rel.size() < best.size()) best = rel;
    }
    out += best;
    termRow_ = row;
    termColumn_ = column;
}

void ScreenBuffer::setColours(std::string& out, uint8_t attr, bool blankOnly) {
    if (sgrAttr_ < 0) {
        out += "\x1b[0;";
        appendNumber(out, sgrForeground(attr));
        out += ';';
        appendNumber(out, sgrBackground(attr));
        if (sgrBlink(attr)) out += ";5";
        out += 'm';
        sgrAttr_ = attr;
        return;
    }
    const uint8_t now = static_cast<uint8_t>(sgrAttr_);
    const bool fg = !blankOnly && (now & 0x0F) != (attr & 0x0F);
    const bool bg = (now & 0x70) != (attr & 0x70);
    const bool blink = !blankOnly && (now & 0x80) != (attr & 0x80);
    if (!fg && !bg && !blink) return;
    out += "\x1b[";
    bool first = true;
    auto part = [&](int value) {
        if (!first) out += ';';
        appendNumber(out, value);
        first = false;
    };
    if (fg) part(sgrForeground(attr));
    if (bg) part(sgrBackground(attr));
    if (blink) part(sgrBlink(attr) ? 5 : 25);
    out += 'm';
    uint8_t set = now;
    if (fg) set = static_cast<uint8_t>((set & ~0x0F) | (attr & 0x0F));
    if (bg) set = static_cast<uint8_t>((set & ~0x70) | (attr & 0x70));
    if (blink) set = static_cast<uint8_t>((set & ~0x80) | (attr & 0x80));
    sgrAttr_ = set;
}

// A blank needs only its background. When that has to be set anyway, the foreground (and
// blink) of the text that follows on the same background go in the same SGR: three bytes
// more now save an SGR of five or more at the text.
void ScreenBuffer::setBlankColours(std::string& out, int column, int row) {
    const uint8_t attr = cells_[index(column, row)].attr;
    if (sgrAttr_ >= 0 && (sgrAttr_ & 0x70) == (attr & 0x70)) return;
    for (int c = column + 1; c < columns; ++c) {
        const int i = index(c, row);
        if (!needsPaint(i)) continue;
        if ((cells_[i].attr & 0x70) != (attr & 0x70)) break;
        if (isBlank(cells_[i].ch)) continue;
        setColours(out, cells_[i].attr, false);
        return;
    }
    setColours(out, attr, true);
}

void ScreenBuffer::paint(std::string& out, int column, int row) {
    const int i = index(column, row);
    const con::Cell cell = cells_[i];
    moveTo(out, column, row);
    if (isBlank(cell.ch))
        setBlankColours(out, column, row);
    else
        setColours(out, cell.attr, false);
    const Glyph& g = glyphOf(cell.ch);
    out.append(g.bytes, g.length);
    shown_[i] = cell;
    known_[i] = true;
    written_[i] = false;
    // After the last column the terminal either waits to wrap or stands past the edge of a
    // wider screen; only a carriage return or an absolute move is safe from there.
    termColumn_ = column + 1 < columns ? column + 1 : -1;
    if (repeats_ && g.length == 1) repeatAfter(out, column, row);
}

// After a one-byte character, the same cells that follow it on the row go out as one REP when
// that is shorter (the terminal repeats no multibyte character). The run may pass over such
// cells the terminal already shows, never over a child's.
void ScreenBuffer::repeatAfter(std::string& out, int column, int row) {
    const con::Cell cell = cells_[index(column, row)];
    int last = column + 1;
    for (int c = column + 1; c < columns; ++c) {
        const int i = index(c, row);
        if (!known_[i] && !written_[i]) break;
        if (!(cells_[i] == cell || (isBlank(cell.ch) && looksSame(cells_[i], cell)))) break;
        if (needsPaint(i)) last = c + 1;
    }
    const int count = last - (column + 1);
    if (count < 1 || csiLength(count) >= count) return;
    appendCsi(out, count, 'b');
    for (int c = column + 1; c < last; ++c) {
        const int i = index(c, row);
        shown_[i] = cells_[i];
        known_[i] = true;
        written_[i] = false;
    }
    termColumn_ = last < columns ? last : -1;
}

// The background most blanks of the screen have, and the colours of the first such blank
// (so that text in them needs no change after the clear); false when no row's worth of
// blanks would make a clear worth trying.
bool ScreenBuffer::clearColours(uint8_t& attr) const {
    int counts[8] = {};
    for (const con::Cell& cell : cells_)
        if (isBlank(cell.ch)) ++counts[(cell.attr >> 4) & 7];
    int best = 0;
    for (int bg = 1; bg < 8; ++bg)
        if (counts[bg] > counts[best]) best = bg;
    if (counts[best] < columns) return false;
    for (const con::Cell& cell : cells_)
        if (isBlank(cell.ch) && ((cell.attr >> 4) & 7) == best) {
            attr = cell.attr;
            return true;
        }
    return false;
}

// A change that repaints much of the screen may be shorter after one clear in its commonest
// background: both ways are rendered and the shorter kept. Never where a cell is a child's
// (unknown and not written since): the clear would wipe what the child left.
void ScreenBuffer::clearIfShorter(std::string& out) {
    int painted = 0;
    bool childCells = false;
    for (int i = 0; i < rows * columns; ++i) {
        if (!known_[i] && !written_[i]) childCells = true;
        if (needsPaint(i)) ++painted;
    }
    uint8_t attr = 0;
    if (childCells || painted < columns || !clearColours(attr)) {
        renderRows(out);
        return;
    }
    // A screen drawn afresh in full (the first frame, a repaint) takes the clear without a
    // trial: nothing it shows could be kept.
    if (painted == rows * columns) {
        clearAll(out, attr);
        renderRows(out);
        return;
    }
    ScreenBuffer cleared = *this;
    std::string withClear;
    cleared.clearAll(withClear, attr);
    cleared.renderRows(withClear);
    std::string without;
    renderRows(without);
    if (withClear.size() < without.size()) {
        *this = cleared;
        out += withClear;
    } else {
        out += without;
    }
}

void ScreenBuffer::clearAll(std::string& out, uint8_t attr) {
    setColours(out, attr, sgrAttr_ >= 0);
    out += "\x1b[2J";
    for (int i = 0; i < rows * columns; ++i) {
        shown_[i] = con::Cell{' ', static_cast<uint8_t>(sgrAttr_)};
        known_[i] = true;
        written_[i] = false;
    }
}

// The bytes of a move from one column to a later one on the row the cursor is on, in the
// colours now set (see moveTo).
int ScreenBuffer::rightCost(int from, int to, int row) const {
    if (from == to) return 0;
    const int n = to - from;
    const int forward = csiLength(n);
    const int absolute = csiLength(to + 1);
    int best = forward < absolute ? forward : absolute;
    if (n < best && canRetype(from, to, row)) best = n;
    return best;
}

// A run of blanks to paint on one background. It goes on over blanks the terminal already
// shows in that background (erasing them again costs nothing), so that a line blanked over
// old text is one erase, not one per word. Erased to the end of the row, erased with ECH, or
// written as blanks, whichever is shortest with the move to the next cell to paint. Returns
// the column after the run, or -1 when the run is painted cell by cell.
int ScreenBuffer::eraseRun(std::string& out, int column, int row) {
    const uint8_t bg = cells_[index(column, row)].attr & 0x70;
    int end = column;
    int needed = column;  // after the last cell of the run that needs painting
    while (end < columns) {
        const int i = index(end, row);
        if (!isBlank(cells_[i].ch) || (cells_[i].attr & 0x70) != bg) break;
        const bool paint = needsPaint(i);
        if (!paint && !known_[i]) break;  // a child's cell: left as it is
        if (paint) needed = end + 1;
        ++end;
    }
    const int length = needed - column;
    int next = end;  // the next cell to paint after the run, if any on this row
    while (next < columns && !needsPaint(index(next, row))) ++next;
    const bool toEnd = end == columns && next == columns;
    const int afterRun = next < columns ? rightCost(needed, next, row) : 0;
    int written = length + afterRun;
    // A blank and a REP of it: what paint does where repeats are shorter.
    if (repeats_ && length >= 2 && csiLength(length - 1) < length - 1) written = 1 + csiLength(length - 1) + afterRun;
    const int ech = csiLength(length) + (next < columns ? rightCost(column, next, row) : 0);
    if (toEnd ? written <= 3 : written <= ech) return -1;
    moveTo(out, column, row);
    setBlankColours(out, column, row);
    if (toEnd) {
        out += "\x1b[K";
        needed = columns;
    } else {
        appendCsi(out, length, 'X');
    }
    for (int c = column; c < needed; ++c) {
        const int i = index(c, row);
        shown_[i] = con::Cell{' ', static_cast<uint8_t>(sgrAttr_)};
        known_[i] = true;
        written_[i] = false;
    }
    return needed;
}

void ScreenBuffer::renderRows(std::string& out) {
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int i = index(column, row);
            if (!needsPaint(i)) continue;
            if (erases_ && isBlank(cells_[i].ch)) {
                const int end = eraseRun(out, column, row);
                if (end >= 0) {
                    column = end - 1;
                    continue;
                }
            }
            paint(out, column, row);
        }
}

void ScreenBuffer::renderCells(std::string& out) {
    if (erases_)
        clearIfShorter(out);
    else
        renderRows(out);
}

void ScreenBuffer::render(std::string& out) {
    if (!cursorVisible_ && termVisible_ != 0) {
        out += "\x1b[?25l";
        termVisible_ = 0;
    }
    out += scrolled_;
    scrolled_.clear();
    renderCells(out);
    out.append(static_cast<size_t>(bells_), '\a');
    bells_ = 0;
    if (cursorVisible_) {
        moveTo(out, cursorColumn_, cursorRow_);
        if (termVisible_ != 1) {
            out += "\x1b[?25h";
            termVisible_ = 1;
        }
    }
}

void ScreenBuffer::scrollUp(uint8_t attr) {
    // The cells changed so far belong above the scroll, so they go out first.
    renderCells(scrolled_);
    moveTo(scrolled_, 0, rows - 1);
    scrolled_ += '\n';

    constexpr size_t rowCells = columns;
    constexpr size_t moved = (rows - 1) * rowCells;
    std::memmove(cells_, cells_ + rowCells, moved * sizeof cells_[0]);
    std::memmove(shown_, shown_ + rowCells, moved * sizeof shown_[0]);
    std::memmove(known_, known_ + rowCells, moved * sizeof known_[0]);
    std::memmove(written_, written_ + rowCells, moved * sizeof written_[0]);
    for (int column = 0; column < columns; ++column) {
        const int i = index(column, rows - 1);
        cells_[i] = con::Cell{' ', attr};
        known_[i] = false;
        written_[i] = true;
    }
}

void ScreenBuffer::handOff(std::string& out) {
    render(out);
    moveTo(out, cursorColumn_, cursorRow_);
    setColours(out, cells_[index(cursorColumn_, cursorRow_)].attr, false);
    // The cursor keeps the visibility the engine gave it: a system diskette's FORMAT asks
    // its questions with the cursor hidden, as the menu left it.
    forget();
}

void ScreenBuffer::forget() {
    for (int i = 0; i < rows * columns; ++i) known_[i] = written_[i] = false;
    termColumn_ = termRow_ = termVisible_ = sgrAttr_ = -1;
}

void ScreenBuffer::repaintAll() {
    forget();
    for (bool& w : written_) w = true;
    scrolled_.clear();
}

}  // namespace host
