// The expanding half of the text coding: a byte that stands for a fragment, and a text put
// back whole for the uses that are not screen output.
#include "console/coded.hpp"

namespace con::coded {

const char* expansion(uint8_t byte) { return isCode(byte) ? fragment(byte) : nullptr; }

namespace {

// Appends text to out, fragments expanded, up to end; returns the new end of out.
char* expandInto(char* out, char* end, const char* text) {
    for (; *text != 0 && out < end; ++text) {
        if (const char* fragment = expansion(static_cast<uint8_t>(*text)))
            out = expandInto(out, end, fragment);  // no code in a fragment: one level deep
        else
            *out++ = *text;
    }
    return out;
}

}  // namespace

PlainText::PlainText(const char* text) { *expandInto(bytes_, bytes_ + longestText, text) = 0; }

}  // namespace con::coded
