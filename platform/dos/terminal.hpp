// The console seam on DOS: the text memory of the active adapter, the cursor and mode through
// the BIOS, the tick count of the BIOS data area, keys through the DOS console functions.
#pragma once
#include <stdint.h>

#include "console/terminal.hpp"
#include "platform/dos/video.hpp"

namespace dos {

class DosTerminal final : public con::Terminal {
public:
    DosTerminal();

    // Start-up, before anything else: the screen as 80x25 text. false, with a line on
    // standard error, when the mode cannot be switched to it.
    bool takeScreen();
    // Every end: the mode found at start back (its screen blank in attr, the cursor at the
    // top left) when it was switched; the cursor shown in the shape found at start.
    void leave(uint8_t attr);

    void put(int column, int row, con::Cell cell) override;
    con::Cell get(int column, int row) override;
    void scrollUp(uint8_t attr) override;
    void moveCursor(int column, int row) override;
    void showCursor(bool visible) override;
    con::VideoState videoState() override;
    void systemOutput(bool on) override;
    con::Key readKey() override;
    void discardKeys() override;
    uint32_t ticks() override;
    void waitTicks(uint32_t start, uint32_t count) override;
    void bell() override;
    // The saved screen lies in a DOS block anywhere in memory (DosOs::allocate).
    void saveScreen(con::SavedScreen& into) override;
    void restoreScreen(const con::SavedScreen& from) override;

    // After a child, which may have left the cursor on, off or in another shape: the
    // program's own cursor again.
    void takeCursorBack() { showCursor(cursorVisible_); }

    // Standard input has ended: the screen as at a normal end, then the reason on a line of
    // its own; exit code 1.
    [[noreturn]] void endOfInput();
    // DOS's break handling is about to end the program: a usable prompt after it.
    void endAtBreak();
    // A break key that reached the program: the end DOS's break handling would have given.
    [[noreturn]] void endAtBreakKey();

private:
    ScreenMode mode_;
    uint16_t videoSegment_ = 0xB800;
    uint16_t cursorShape_ = 0x0607;  // the shape to show; hiding sets bit 13 instead
    bool keysFromFile_ = false;      // standard input is a file, not the keyboard
    bool noKeys_ = false;            // standard input is NUL
    bool systemOutput_ = false;
    bool cursorVisible_ = false;     // as the program last set it
    uint32_t lastTicks_ = 0;         // for the midnight wrap of the BIOS count
    uint32_t tickBase_ = 0;

    void readVideoMode();
    void readCursorShape();
    uint8_t nextInputByte();
    void copyScreen(const void* block, bool save);  // save: from the screen into the block
};

}  // namespace dos
