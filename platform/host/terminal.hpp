// The console's screen, keyboard and clock on a Linux terminal.
//
// Output is buffered in the cell buffer and sent with one write() before every blocking key
// read, every wait and every child start. Waiting for a key blocks in poll() with no timeout
// (a lone ESC aside, which is decided 40 ms after it came), so an idle program uses no CPU.
//
// Standard input that is not a terminal (a pipe or a file of keys) is read one byte at a
// time: nothing is read ahead of what the program asks for, so typed-ahead discarding only
// ever drops keys already decoded, and a key file drives the program through every wait. Its
// end, like a hang-up of the terminal, stops the program at once with status 1.
#pragma once
#include <stdint.h>

#include <optional>
#include <string>

#include "console/terminal.hpp"
#include "platform/host/keys.hpp"
#include "platform/host/screen.hpp"

namespace host {

class HostTerminal final : public con::Terminal {
public:
    // name: the program's name, for its messages on standard error.
    explicit HostTerminal(const char* name);

    // Checks the terminal's size and takes it over. False when it is smaller than 80x25:
    // the message is on standard error and the terminal is untouched.
    bool start();
    // The normal end: the main screen cleared in the colours of the last screen, the cursor
    // where the console has it.
    void finish();

    // For the OS glue: before a child starts, and after it ended.
    void beforeChild();
    void afterChild();
    // A child that had the terminal was stopped (Ctrl-Z): the program stops too, and once
    // continued it takes the terminal again and puts the screen back.
    void childStopped();
    // Before a drive query: what the engine drew is shown while the drive is asked.
    void show() { flush(); }
    // Every way out other than finish (async-signal-safe).
    static void restore();

    // ---- con::Terminal -----------------------------------------------------------------
    void put(int column, int row, con::Cell cell) override { screen_.put(column, row, cell); }
    con::Cell get(int column, int row) override { return screen_.get(column, row); }
    void scrollUp(uint8_t attr) override { screen_.scrollUp(attr); }
    void moveCursor(int column, int row) override { screen_.moveCursor(column, row); }
    void showCursor(bool visible) override { screen_.showCursor(visible); }
    con::VideoState videoState() override;
    void systemOutput(bool on) override;
    con::Key readKey() override;
    void discardKeys() override;
    uint32_t ticks() override;
    void waitTicks(uint32_t start, uint32_t count) override;
    void bell() override { screen_.bell(); }

    static constexpr int escapeTimeoutMs = 40;
    static constexpr int cursorReportTimeoutMs = 300;

private:
    void flush();
    void handleEvents();
    bool readInput();  // one read; false at the end of input
    [[noreturn]] void endOfInput();
    std::optional<CursorReport> askCursor();
    void takeCursor(CursorReport at);

    const char* name_;
    ScreenBuffer screen_;
    KeyDecoder decoder_;
    std::string out_;
    bool started_ = false;
    bool small_ = false;
    bool handedOff_ = false;
    bool cursorUnknown_ = false;     // a child had the screen: ask the terminal at the next resync
    bool unattendedChild_ = false;   // a child ran without the hand-off: did it write?
    std::optional<CursorReport> childCursor_;  // where the last child left the cursor
    bool inputEnded_ = false;
    bool inputIsTerminal_ = false;
};

}  // namespace host
