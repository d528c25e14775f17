/*
 * Keeps a screen, a keyboard and a clock in memory and records what a program does with them.
 * Scripted keys wait in one queue, script_: a read takes its keys from there one by one, while a
 * command or pause moves a whole group to typeAhead_, which reads drain first. An item at the
 * front whose moment has not come holds back everything behind it. Reads, commands, queries and
 * pauses each append a copy of the screen to snapshots_. Positions are 0-based here and become
 * 1-based in Screen.
 */
#include "platform/memory/terminal.hpp"

#include <stdio.h>

#include <stdexcept>

namespace mem {

namespace {

constexpr con::Cell blankCell = {' ', 0x07};

// Spells a key for snapshot labels. Codes from 0x100 up are dealt with first, as the cast to one
// byte at the end would cut them.
std::string keyName(con::Key key) {
    if (key >= 0x100) {
        char buf[16];
        snprintf(buf, sizeof buf, "0x%04X", key);
        return buf;
    }
    if (key == 13) return "Enter";
    if (key == 27) return "ESC";
    if (key == 8) return "Backspace";
    // Control codes count up from '@', so 3 gives "^C". Enter, ESC and Backspace must be tested
    // before this, or 13 would show as "^M".
    if (key < 32) return "^" + std::string(1, static_cast<char>('@' + key));
    return "'" + glyph(static_cast<uint8_t>(key)) + "'";
}

}  // namespace

MemoryTerminal::MemoryTerminal() {
    for (auto& row : cells_)
        for (auto& cell : row) cell = blankCell;
}

// ---- script --------------------------------------------------------------------------------

void MemoryTerminal::script(std::string_view typed, Moment moment) {
    // One number per call, so that deliver can tell two neighbouring groups of the same moment
    // apart.
    const int group = ++groups_;
    // The step through uint8_t keeps bytes from 0x80 up positive where char is signed.
    for (char c : typed) script_.push_back({static_cast<con::Key>(static_cast<uint8_t>(c)), moment, group});
}

void MemoryTerminal::script(std::initializer_list<con::Key> codes, Moment moment) {
    const int group = ++groups_;
    for (con::Key k : codes) script_.push_back({k, moment, group});
}

MemoryTerminal& MemoryTerminal::keys(std::string_view typed) { script(typed, Moment::Read); return *this; }
MemoryTerminal& MemoryTerminal::keys(std::initializer_list<con::Key> codes) { script(codes, Moment::Read); return *this; }
MemoryTerminal& MemoryTerminal::key(con::Key code) { script({code}, Moment::Read); return *this; }
MemoryTerminal& MemoryTerminal::typedDuringCommand(std::string_view typed) { script(typed, Moment::Command); return *this; }
MemoryTerminal& MemoryTerminal::typedDuringCommand(std::initializer_list<con::Key> codes) { script(codes, Moment::Command); return *this; }
MemoryTerminal& MemoryTerminal::typedDuringPause(std::string_view typed) { script(typed, Moment::Pause); return *this; }
MemoryTerminal& MemoryTerminal::typedDuringPause(std::initializer_list<con::Key> codes) { script(codes, Moment::Pause); return *this; }

MemoryTerminal& MemoryTerminal::typeAhead(std::string_view typed) {
    for (char c : typed) typeAhead_.push_back(static_cast<con::Key>(static_cast<uint8_t>(c)));
    return *this;
}

size_t MemoryTerminal::unusedKeys() const { return script_.size() + typeAhead_.size(); }

// Moves at most one group, and only if it is at the front. After typedDuringCommand("AB") and
// typedDuringCommand("C"), the first command delivers A and B, the second C.
void MemoryTerminal::deliver(Moment moment) {
    if (script_.empty() || script_.front().moment != moment) return;
    const int group = script_.front().group;
    while (!script_.empty() && script_.front().group == group) {
        typeAhead_.push_back(script_.front().key);
        script_.pop_front();
    }
}

// ---- moments -----------------------------------------------------------------------------------

void MemoryTerminal::snapshot(Moment moment, const std::string& label) {
    Screen s = screen();
    s.moment = moment;
    // Counting before storing makes the index 1-based. Callers build their labels earlier, which
    // is why they use count() + 1.
    s.index = ++counts_[static_cast<int>(moment)];
    s.label = label;
    snapshots_.push_back(std::move(s));
}

void MemoryTerminal::commandRuns(const std::string& label, std::string_view output, std::string_view typed) {
    // The order shows in the results: scripted keys enter the buffer ahead of the command's own,
    // and the snapshot comes last so that it holds the output.
    deliver(Moment::Command);
    typeAhead(typed);
    ttyWrite(output);
    snapshot(Moment::Command, "command #" + std::to_string(count(Moment::Command) + 1) + ": " + label);
}

void MemoryTerminal::queryRuns(const std::string& label) {
    snapshot(Moment::Query, "query #" + std::to_string(count(Moment::Query) + 1) + ": " + label);
}

// Changes only the character of a cell, never its colour, and does not add to puts_ or
// cursorMoves_. Scrolling here does add to scrolls_.
void MemoryTerminal::ttyWrite(std::string_view bytes) {
    for (char c : bytes) {
        const uint8_t ch = static_cast<uint8_t>(c);
        if (ch == '\r') {
            column_ = 0;
        } else if (ch == '\n') {
            // On the last row the cursor stays put and the text moves up; the new row takes its
            // colour from the cell under the cursor.
            if (row_ == con::rows - 1)
                scrollUp(cells_[row_][column_].attr);
            else
                ++row_;
        } else if (ch == 8) {
            if (column_ > 0) --column_;
        } else if (ch == 7) {
            ++bells_;
        } else {
            cells_[row_][column_].ch = ch;
            // Wraps at once after the last column, so column_ stays a valid index: a character
            // written at column 79 leaves the cursor at column 0 of the next row.
            if (++column_ == con::columns) {
                column_ = 0;
                if (row_ == con::rows - 1)
                    scrollUp(cells_[row_][con::columns - 1].attr);
                else
                    ++row_;
            }
        }
    }
}

// ---- snapshots ---------------------------------------------------------------------------------

Screen MemoryTerminal::screen() const {
    Screen s;
    for (int r = 0; r < con::rows; ++r)
        for (int c = 0; c < con::columns; ++c) s.cells[static_cast<size_t>(r * con::columns + c)] = cells_[r][c];
    s.cursorColumn = column_ + 1;
    s.cursorRow = row_ + 1;
    s.cursorVisible = cursorVisible_;
    s.ticks = ticks_;
    s.label = "now";
    return s;
}

int MemoryTerminal::count(Moment moment) const { return counts_[static_cast<int>(moment)]; }

// The reference points into snapshots_, so a later snapshot may invalidate it; copy the Screen to
// keep it longer.
const Screen& MemoryTerminal::screenAt(Moment moment, int n) const {
    for (const Screen& s : snapshots_)
        if (s.moment == moment && s.index == n) return s;
    // Indexed by Moment, so the order must match the enum.
    static const char* const names[] = {"now", "read", "command", "pause", "query"};
    throw std::out_of_range(std::string("no snapshot at ") + names[static_cast<int>(moment)] + " #" +
                            std::to_string(n) + " (there were " + std::to_string(count(moment)) + ")");
}

const Screen& MemoryTerminal::lastScreen() const {
    if (snapshots_.empty()) throw std::out_of_range("no snapshot was taken");
    return snapshots_.back();
}

const Screen* MemoryTerminal::snapshotWith(std::string_view text) const {
    for (const Screen& s : snapshots_)
        if (s.text().find(text) != std::string::npos) return &s;
    return nullptr;
}

// ---- con::Terminal -----------------------------------------------------------------------------

void MemoryTerminal::check(int column, int row) {
    if (column < 0 || column >= con::columns || row < 0 || row >= con::rows)
        throw std::out_of_range("terminal cell " + std::to_string(column) + "," + std::to_string(row) +
                                " (0-based) is off the screen");
}

void MemoryTerminal::put(int column, int row, con::Cell cell) {
    // Checked before counting, so a rejected call changes nothing.
    check(column, row);
    ++puts_;
    cells_[row][column] = cell;
}

con::Cell MemoryTerminal::get(int column, int row) {
    check(column, row);
    return cells_[row][column];
}

void MemoryTerminal::scrollUp(uint8_t attr) {
    ++scrolls_;
    // Runs from the top down, so each row is copied before it is overwritten. The cursor does not
    // move.
    for (int r = 0; r + 1 < con::rows; ++r)
        for (int c = 0; c < con::columns; ++c) cells_[r][c] = cells_[r + 1][c];
    for (int c = 0; c < con::columns; ++c) cells_[con::rows - 1][c] = con::Cell{' ', attr};
}

void MemoryTerminal::moveCursor(int column, int row) {
    check(column, row);
    ++cursorMoves_;
    column_ = column;
    row_ = row;
}

void MemoryTerminal::showCursor(bool visible) { cursorVisible_ = visible; }

con::VideoState MemoryTerminal::videoState() {
    return con::VideoState{static_cast<uint8_t>(con::columns), static_cast<uint8_t>(con::rows), monochrome_,
                           static_cast<uint8_t>(column_), static_cast<uint8_t>(row_)};
}

void MemoryTerminal::systemOutput(bool on) {
    systemOutput_ = on;
    if (on) ++handOffs_;
}

con::Key MemoryTerminal::readKey() {
    // Taken before a key is looked for, so even a read that ends in EndOfInput leaves its screen
    // behind. The key is added to the label afterwards.
    snapshot(Moment::Read, "read #" + std::to_string(count(Moment::Read) + 1));
    con::Key key;
    if (!typeAhead_.empty()) {
        key = typeAhead_.front();
        typeAhead_.pop_front();
        snapshots_.back().label += " -> " + keyName(key) + " (typed ahead)";
    } else if (!script_.empty() && script_.front().moment == Moment::Read) {
        key = script_.front().key;
        script_.pop_front();
        snapshots_.back().label += " -> " + keyName(key);
    } else {
        // Nothing for a waiting read: either the script is used up, or its next item is typed
        // ahead at a moment that has not come. Either way no key will ever arrive.
        snapshots_.back().label += " -> end of input";
        throw EndOfInput();
    }
    keysRead_.push_back(key);
    return key;
}

void MemoryTerminal::discardKeys() {
    // Only typed-ahead keys are dropped; what is still in script_ stays for later.
    discarded_ += static_cast<int>(typeAhead_.size());
    typeAhead_.clear();
}

void MemoryTerminal::waitTicks(uint32_t start, uint32_t count) {
    pauses_.push_back(count);
    // Comes before the keys are delivered and the clock moves, so its ticks show when the wait
    // began. The parameter hides the method count, hence this->.
    snapshot(Moment::Pause, "pause #" + std::to_string(this->count(Moment::Pause) + 1) + " (" +
                                std::to_string(count) + " ticks)");
    deliver(Moment::Pause);
    // Unsigned subtraction stays right when the clock wraps: start 0xFFFFFFF0 and ticks_
    // 0xFFFFFFF8 give 8. With count 20, 12 ticks are added to ticksWaited_ and the clock ends at
    // 4. If count ticks have already passed, the clock stays as it is.
    const uint32_t elapsed = ticks_ - start;
    if (elapsed < count) {
        ticksWaited_ += count - elapsed;
        ticks_ = start + count;
    }
}

}  // namespace mem
