// The in-process terminal of the tests: 80x25 cells, a scripted keyboard, a virtual clock,
// and a snapshot of the whole screen at every key read, command run, drive query and pause.
#pragma once
#include <stdint.h>

#include <deque>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.hpp"
#include "platform/memory/snapshot.hpp"

namespace mem {

// Thrown by a key read that finds nothing left to deliver: the end of input, which on the
// host ends the program with exit code 1.
struct EndOfInput : std::exception {
    const char* what() const noexcept override { return "the key script is used up"; }
};

class MemoryTerminal final : public con::Terminal {
public:
    MemoryTerminal();

    // ---- the key script, consumed in the order it is written -------------------------------
    // Keys for reads that wait: "D3\r" is D, 3 and Enter (each byte one key code).
    MemoryTerminal& keys(std::string_view typed);
    MemoryTerminal& keys(std::initializer_list<con::Key> codes);
    MemoryTerminal& key(con::Key code);
    // Keys typed ahead: each call is one group, put into the type-ahead buffer when the next
    // command runs (or the next wait on the clock starts) once every item before it is used.
    MemoryTerminal& typedDuringCommand(std::string_view typed);
    MemoryTerminal& typedDuringCommand(std::initializer_list<con::Key> codes);
    MemoryTerminal& typedDuringPause(std::string_view typed);
    MemoryTerminal& typedDuringPause(std::initializer_list<con::Key> codes);
    // Puts keys into the type-ahead buffer at once (as if typed before the program started).
    MemoryTerminal& typeAhead(std::string_view typed);

    // Script items never delivered plus keys left unread in the type-ahead buffer.
    size_t unusedKeys() const;
    const std::vector<con::Key>& keysRead() const { return keysRead_; }
    int discardedKeys() const { return discarded_; }  // keys thrown away by discardKeys

    // ---- moments the memory OS reports --------------------------------------------------------
    // A command runs: delivers the next typed-during-command group and the command's own
    // typed keys, writes its output tty-style, then takes the snapshot.
    void commandRuns(const std::string& label, std::string_view output = {}, std::string_view typed = {});
    void queryRuns(const std::string& label);
    void snapshot(Moment moment, const std::string& label);
    // Writes as a DOS program writing through the console does: at the terminal's cursor,
    // keeping each cell's colour; CR, LF, BS and BEL act; wrap and scroll at the edges.
    void ttyWrite(std::string_view bytes);

    // ---- state ---------------------------------------------------------------------------------
    void setMonochrome(bool on) { monochrome_ = on; }
    void setTicks(uint32_t now) { ticks_ = now; }
    uint32_t ticksWaited() const { return ticksWaited_; }
    const std::vector<uint32_t>& pauses() const { return pauses_; }  // the counts asked for
    int bells() const { return bells_; }
    bool systemOutputOn() const { return systemOutput_; }
    int handOffs() const { return handOffs_; }  // systemOutput(true) calls
    int cursorMoves() const { return cursorMoves_; }
    int scrolls() const { return scrolls_; }
    long puts() const { return puts_; }  // cells written through put
    bool cursorVisible() const { return cursorVisible_; }
    int cursorColumn() const { return column_ + 1; }  // 1-based
    int cursorRow() const { return row_ + 1; }
    // Puts a cell directly (for setting up a screen), 1-based.
    void poke(int column, int row, con::Cell cell) { put(column - 1, row - 1, cell); }

    // ---- snapshots -------------------------------------------------------------------------------
    Screen screen() const;  // now
    const std::vector<Screen>& snapshots() const { return snapshots_; }
    // n is 1-based: screenAt(Moment::Read, 1) is the screen at the first key read.
    const Screen& screenAt(Moment moment, int n) const;
    int count(Moment moment) const;
    const Screen& lastScreen() const;
    const Screen* snapshotWith(std::string_view text) const;  // the first whose text holds it

    // ---- con::Terminal -------------------------------------------------------------------------
    void put(int column, int row, con::Cell cell) override;
    con::Cell get(int column, int row) override;
    void scrollUp(uint8_t attr) override;
    void moveCursor(int column, int row) override;
    void showCursor(bool visible) override;
    con::VideoState videoState() override;
    void systemOutput(bool on) override;
    con::Key readKey() override;
    void discardKeys() override;
    uint32_t ticks() override { return ticks_; }
    void waitTicks(uint32_t start, uint32_t count) override;
    void bell() override { ++bells_; }

private:
    struct Scripted {
        con::Key key;
        Moment moment;  // Read, Command or Pause
        int group;
    };
    void script(std::string_view typed, Moment moment);
    void script(std::initializer_list<con::Key> codes, Moment moment);
    void deliver(Moment moment);
    static void check(int column, int row);

    con::Cell cells_[con::rows][con::columns];
    int column_ = 0;
    int row_ = 0;
    bool cursorVisible_ = true;
    bool monochrome_ = false;
    bool systemOutput_ = false;
    int handOffs_ = 0;
    int bells_ = 0;
    int cursorMoves_ = 0;
    int scrolls_ = 0;
    long puts_ = 0;
    uint32_t ticks_ = 0;
    uint32_t ticksWaited_ = 0;
    std::vector<uint32_t> pauses_;
    std::deque<Scripted> script_;
    int groups_ = 0;
    std::deque<con::Key> typeAhead_;
    std::vector<con::Key> keysRead_;
    int discarded_ = 0;
    std::vector<Screen> snapshots_;
    int counts_[5] = {};
};

}  // namespace mem
