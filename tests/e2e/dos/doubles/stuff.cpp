// STUFF hh [hh ...] [00ss ...]: puts keys into the BIOS keyboard buffer (int 16h 05h), as if
// typed before the next program starts: two hex digits are a character, four beginning with
// 00 an extended key with that scan code. At most 15 keys fit.
#include "tests/e2e/dos/doubles/files.hpp"

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void stuff(uint16_t scanAndChar) {
    dos::Regs r;
    r.ax = 0x0500;
    r.cx = scanAndChar;
    asm volatile("int $0x16" : "+a"(r.ax), "+c"(r.cx) : : "memory", "cc");
}

}  // namespace

extern "C" int main() {
    const int n = dbl::tailLength();
    uint16_t value = 0;
    int digits = 0;
    for (int i = 0; i <= n; ++i) {
        const int d = i < n ? hexDigit(dbl::tailChar(i)) : -1;
        if (d >= 0) {
            value = static_cast<uint16_t>(value * 16 + d);
            ++digits;
            continue;
        }
        if (digits == 2) stuff(value);                                   // CH 0, CL the character
        if (digits == 4) stuff(static_cast<uint16_t>((value & 0xFF) << 8));  // CH the scan code, CL 0
        value = 0;
        digits = 0;
    }
    return 0;
}
