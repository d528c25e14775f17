// The programs draw on an 80x25 text screen. Another mode found at start (40 columns, 43 or
// 50 rows, graphics) is switched to 80x25, colour or monochrome as the adapter is, and put
// back at the end with the cursor shape found at start.
#pragma once
#include <stdint.h>

namespace dos {

class ScreenMode {
public:
    // false when the screen cannot be had as 80x25 text; the mode found is back then.
    bool take();
    // When take switched the mode: the mode found at start back, its screen blank in attr,
    // the cursor at the top left in the shape found at start. false when nothing was switched.
    bool giveBack(uint8_t attr);

private:
    struct Mode {
        uint8_t number, columns, rows, charHeight;
        uint16_t cursorShape;
    };
    static Mode current();
    static bool is80x25(const Mode& m);
    static void set(uint8_t number);

    Mode found_{};
    bool switched_ = false;
};

}  // namespace dos
