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

// What the OS layer's runs need of the terminal around them; HostOs holds it by reference.
class ChildTerminal {
public:
    // Before a child starts, and after it ended (or failed to start).
    virtual void beforeChild() = 0;
    virtual void afterChild() = 0;
    // A child that had the terminal was stopped (Ctrl-Z): the program stops too, and returns
    // once it is continued, with the terminal taken again and the screen put back.
    virtual void childStopped() = 0;
    // Before a drive query: what the engine drew is shown while the drive is asked.
    virtual void beforeDriveQuery() = 0;
    // Every way out other than the normal end: the terminal as it was found.
    virtual void restore() = 0;
    // The first time a command needs COMSPEC and finds it unset.
    virtual void noComspec() = 0;

protected:
    ~ChildTerminal() = default;
};

class HostTerminal final : public con::Terminal, public ChildTerminal {
public:
    // name: the program's name, for its messages on standard error.
    explicit HostTerminal(const char* name);

    // Checks the terminal's size and takes it over. False when it is smaller than 80x25:
    // the message is on standard error and the terminal is untouched.
    bool start();
    // The normal end: the main screen cleared in the colours of the last screen, the cursor
    // where the console has it.
    void finish();

    // ---- ChildTerminal -----------------------------------------------------------------
    void beforeChild() override;
    void afterChild() override;
    void childStopped() override;
    void beforeDriveQuery() override { flush(); }
    void restore() override;  // async-signal-safe
    void noComspec() override;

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
    // Who has the screen, and what the next videoState must settle after a child had it.
    //
    //   none -- start --> program
    //   program, childBeside -- beforeChild (shown) --> childBeside
    //   childBeside -- videoState --> program (the screen is forgotten if the child wrote)
    //   any taken -- systemOutput(true) --> handedOff
    //   handedOff -- videoState --> handedOffResynced
    //   handedOff -- systemOutput(false) --> handedBack -- videoState --> program
    //   handedOffResynced -- systemOutput(false) --> program
    //   any -- finish --> none
    //
    // Every other call leaves the owner as it is. After a child in childBeside, handedOff and
    // handedBack the terminal is asked where it left the cursor.
    enum class Owner : uint8_t {
        none,               // before start and after finish: nothing is drawn or asked
        program,            // the program's: the terminal shows what the buffer holds
        childBeside,        // a child ran while the program kept it: did the child write?
        handedOff,          // system output: the children's, cursor and all, in cooked mode
        handedOffResynced,  // system output, the cursor taken back where the child left it
        handedBack,         // the program's again, the cursor still where a child left it
    };
    bool taken() const { return owner_ != Owner::none; }
    bool handedOff() const { return owner_ == Owner::handedOff || owner_ == Owner::handedOffResynced; }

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
    Owner owner_ = Owner::none;
    // Smaller than 80x25 since the last look: a notice stands there, whoever has the screen.
    bool small_ = false;
    std::optional<CursorReport> childCursor_;  // where the last child left the cursor
    bool inputEnded_ = false;
    bool inputIsTerminal_ = false;
};

}  // namespace host
