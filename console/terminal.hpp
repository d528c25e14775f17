// The seam between the console and a platform: screen cells, cursor, keyboard, clock, bell.
// Everything the engine sees (colour tags, line input, boxes, transitions, saved screens) is
// written once in console/ on top of these few calls; each platform implements only them.
#pragma once
#include <stdint.h>

namespace con {

inline constexpr int columns = 80;
inline constexpr int rows = 25;

// Key codes as the engine sees them: a character key gives its code, an extended key its
// BIOS scan code times 256, so an extended key never equals a letter.
using Key = uint16_t;
inline constexpr Key keyBackspace = 8;
inline constexpr Key keyEnter = 13;
inline constexpr Key keyEsc = 27;
inline constexpr Key keyF1 = 0x3B00;
inline constexpr Key keyF10 = 0x4400;
inline constexpr Key keyF11 = 0x8500;
inline constexpr Key keyF12 = 0x8600;
inline constexpr Key keyHome = 0x4700;
inline constexpr Key keyUp = 0x4800;
inline constexpr Key keyPgUp = 0x4900;
inline constexpr Key keyLeft = 0x4B00;
inline constexpr Key keyRight = 0x4D00;
inline constexpr Key keyEnd = 0x4F00;
inline constexpr Key keyDown = 0x5000;
inline constexpr Key keyPgDn = 0x5100;
inline constexpr Key keyIns = 0x5200;
inline constexpr Key keyDel = 0x5300;

// One screen cell: a CP437 character and a PC attribute (bit 7 blink, bits 4-6 background,
// bits 0-3 foreground).
struct Cell {
    uint8_t ch;
    uint8_t attr;
    friend constexpr bool operator==(Cell, Cell) = default;
};

constexpr uint8_t attribute(uint8_t fg, uint8_t bg) { return static_cast<uint8_t>(((bg & 7u) << 4) | (fg & 15u)); }

// What resync learns from the platform after a command may have changed the screen.
struct VideoState {
    uint8_t columns;
    uint8_t rows;
    bool monochrome;
    uint8_t cursorColumn;  // 0-based
    uint8_t cursorRow;     // 0-based
};

struct SavedScreen;  // console.hpp

// Positions here are 0-based (column 0..79, row 0..24); the console converts from the
// 1-based positions the engine uses.
class Terminal {
public:
    virtual void put(int column, int row, Cell cell) = 0;
    virtual Cell get(int column, int row) = 0;
    // Moves every row up by one and blanks the bottom row in the given attribute.
    virtual void scrollUp(uint8_t attr) = 0;
    virtual void moveCursor(int column, int row) = 0;
    virtual void showCursor(bool visible) = 0;
    // Screen mode, size and the cursor position as the platform finds them now.
    virtual VideoState videoState() = 0;
    // true: a child program is about to write to the screen through the operating system
    // (the platform hands the real screen over at the cursor); false: back to direct output.
    virtual void systemOutput(bool on) = 0;
    // Blocks until a key is available; keys typed ahead are returned first.
    virtual Key readKey() = 0;
    // Discards every key typed ahead.
    virtual void discardKeys() = 0;
    // The timer tick count, about 18.2 per second, wrapping at 2^32.
    virtual uint32_t ticks() = 0;
    // Waits until ticks() - start >= count, without burning the processor where it can.
    virtual void waitTicks(uint32_t start, uint32_t count) = 0;
    virtual void bell() = 0;
    // The whole screen into the saved screen's storage and back. That storage is the
    // platform's one allocation (Services::allocateScreen), which a platform may place where
    // only it can reach (DOS: a block anywhere in memory); the defaults copy with get and put.
    virtual void saveScreen(SavedScreen& into);
    virtual void restoreScreen(const SavedScreen& from);

protected:
    ~Terminal() = default;
};

}  // namespace con
