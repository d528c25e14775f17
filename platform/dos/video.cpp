#include "platform/dos/video.hpp"

#include "platform/dos/dos.hpp"

namespace dos {

namespace {

constexpr uint16_t biosEquipment = 0x10;
constexpr uint16_t biosCursorShape = 0x60;
constexpr uint16_t biosCharHeight = 0x85;
constexpr uint16_t hiddenCursor = 0x2000;
constexpr uint8_t monochromeText = 7;
constexpr uint8_t monochromeGraphics = 0x0F;
constexpr uint8_t colourText = 3;

bool textMode(uint8_t number) { return number <= 3 || number == monochromeText; }

void biosVideo(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    int10(r);
}

}  // namespace

ScreenMode::Mode ScreenMode::current() {
    const uint8_t lastRow = peek8(biosData, biosRowsMinusOne);
    return {
        .number = static_cast<uint8_t>(peek8(biosData, biosVideoMode) & 0x7F),
        .columns = peek8(biosData, biosColumns),
        .rows = static_cast<uint8_t>(lastRow ? lastRow + 1 : 25),  // 0 before the EGA
        .charHeight = peek8(biosData, biosCharHeight),
        .cursorShape = peek16(biosData, biosCursorShape),
    };
}

bool ScreenMode::is80x25(const Mode& m) {
    return (m.number == 2 || m.number == colourText || m.number == monochromeText) && m.columns == 80 && m.rows == 25;
}

void ScreenMode::set(uint8_t number) { biosVideo(number); }

bool ScreenMode::take() {
    found_ = current();
    if (is80x25(found_)) return true;
    // A monochrome adapter (or an EGA driving a monochrome screen) has mode 7 only.
    const bool monochrome = found_.number == monochromeText || found_.number == monochromeGraphics ||
                            (peek16(biosData, biosEquipment) & 0x30) == 0x30;
    set(monochrome ? monochromeText : colourText);
    const Mode now = current();
    if (is80x25(now)) {
        switched_ = true;
        return true;
    }
    // A BIOS that did not switch has left the screen as it was; one that switched to
    // something else gets the mode found back.
    switched_ = now.number != found_.number || now.columns != found_.columns || now.rows != found_.rows;
    giveBack(0x07);
    return false;
}

bool ScreenMode::giveBack(uint8_t attr) {
    if (!switched_) return false;
    switched_ = false;
    set(found_.number);
    // 43 or 50 rows are the 80x25 mode with the 8x8 font, 28 the 8x14 one.
    if (textMode(found_.number) && found_.rows != 25) {
        if (found_.charHeight == 8) biosVideo(0x1112);
        else if (found_.charHeight == 14) biosVideo(0x1111);
        else if (found_.charHeight == 16) biosVideo(0x1114);
    }
    const Mode now = current();
    if (textMode(now.number)) {
        // Scroll the whole window away: blank in attr.
        biosVideo(0x0600, static_cast<uint16_t>(attr << 8), 0,
                  static_cast<uint16_t>(((now.rows - 1) << 8) | (now.columns - 1)));
    }
    biosVideo(0x0200);  // cursor to the top left of page 0
    if ((found_.cursorShape & hiddenCursor) == 0) biosVideo(0x0100, 0, found_.cursorShape);
    return true;
}

}  // namespace dos
