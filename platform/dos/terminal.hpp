// The console seam on DOS: the text memory of the active adapter, the cursor and mode through
// the BIOS, the tick count of the BIOS data area, keys through the DOS console functions.
#pragma once
#include <stdint.h>

#include "console/terminal.hpp"

namespace dos {

class DosTerminal final : public con::Terminal {
public:
    DosTerminal();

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

    // Standard input has ended: stop at once, cursor shown, exit code 1.
    [[noreturn]] void endOfInput();

private:
    uint16_t videoSegment_ = 0xB800;
    uint16_t cursorShape_ = 0x0607;  // the shape to show; hiding sets bit 13 instead
    bool keysFromFile_ = false;      // standard input is a file, not the keyboard
    bool noKeys_ = false;            // standard input is NUL
    bool systemOutput_ = false;
    uint32_t lastTicks_ = 0;         // for the midnight wrap of the BIOS count
    uint32_t tickBase_ = 0;

    void readVideoMode();
    uint8_t nextInputByte();
};

}  // namespace dos
