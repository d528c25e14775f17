// toNumber on any text: it must agree with a plain reading of the same rule (blanks and tabs,
// one sign, digits with commas skipped, up to anything else), computed here another way, and
// with the C library wherever the number is short enough for it.
#include <cstdlib>
#include <string>

#include "console/console.hpp"
#include "fuzz.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    std::string text = in.text();

    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::string digits;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ','); ++i)
        if (text[i] != ',') digits += text[i];

    // Modulo 2^32 digit by digit in 64 bits: the wrap the console promises.
    uint64_t value = 0;
    for (char d : digits) value = (value * 10 + static_cast<uint64_t>(d - '0')) & 0xFFFFFFFFu;
    uint32_t expected = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(value)) : static_cast<uint32_t>(value);

    int32_t got = con::toNumber(text.c_str());
    FUZZ_CHECK(static_cast<uint32_t>(got) == expected, "text '" + text + "' gave " + std::to_string(got));

    if (digits.size() <= 9) {
        long plain = digits.empty() ? 0 : std::strtol(digits.c_str(), nullptr, 10);
        if (negative) plain = -plain;
        FUZZ_CHECK(got == plain, "text '" + text + "'");
    }
    return 0;
}
