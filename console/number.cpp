// Numbers on the screen and from typed text, in 32 bits only: the DOS build has no 64-bit
// division, and the counts the engine needs are 16-bit anyway.
#include "console/console.hpp"

namespace con {

void Console::sayNumber(int32_t n) {
    // Unsigned magnitude, so that INT32_MIN has one too.
    uint32_t magnitude = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    char reversed[16];  // "-2,147,483,648" is 14
    int length = 0;
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) reversed[length++] = ',';
        reversed[length++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
        ++digits;
    } while (magnitude != 0);
    if (n < 0) reversed[length++] = '-';
    while (length > 0) putChar(static_cast<uint8_t>(reversed[--length]), current_);
    syncCursor();
}

int32_t toNumber(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Wrapping unsigned arithmetic: an answer too long for 32 bits is still a number, never
    // undefined behaviour.
    uint32_t value = 0;
    for (; (*p >= '0' && *p <= '9') || *p == ','; ++p)
        if (*p != ',') value = value * 10u + static_cast<uint32_t>(*p - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

}  // namespace con
