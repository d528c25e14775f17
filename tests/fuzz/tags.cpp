// Colour-tagged texts of any content: what say shows must be the text with its known tags
// taken out, "~<" / "~>" shown as the bracket and the bytes that stand for fragments of the
// coded texts expanded, in order from the cursor; sayLine always ends in the normal colour;
// nothing is ever written off the screen.
#include <string>

#include "console/coded.hpp"
#include "console/tags.hpp"
#include "fuzz.hpp"
#include "platform/memory/rig.hpp"

namespace {

const char* const knownNames[] = {
    "black",
    "blue",
    "green",
    "cyan",
    "red",
    "magenta",
    "brown",
    "white",
    "gray",
    "bright blue",
    "bright green",
    "bright cyan",
    "bright red",
    "bright magenta",
    "yellow",
    "bright white",
    "bold",
    "highlight",
    "blink",
    "reverse",
    "underline",
    "normal",
};

// The length of a known tag at text[at], or 0.
size_t tagAt(const std::string& text, size_t at) {
    if (text[at] != '<') return 0;
    const size_t close = text.find('>', at + 1);
    if (close == std::string::npos) return 0;
    std::string inner = text.substr(at + 1, close - at - 1);
    for (char& c : inner)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    for (const char* name : knownNames)
        if (inner == name) return close - at + 1;
    return 0;
}

std::string shown(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '~' && i + 1 < text.size() && (text[i + 1] == '<' || text[i + 1] == '>')) {
            out += text[i + 1];
            i += 2;
        } else if (const char* fragment = con::coded::expansion(static_cast<uint8_t>(text[i]))) {
            out += fragment;  // a byte that stands for a fragment of the coded texts
            ++i;
        } else if (size_t n = tagAt(text, i)) {
            i += n;
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t fg = in.byte() & 15, bg = in.byte() & 7;
    const bool monochrome = in.byte() & 1;
    std::string text = in.text(1500);  // fits below row 2 without scrolling

    con::tags::Tag tag{};
    const int length = con::tags::match(text.c_str(), tag);
    FUZZ_CHECK(length >= 0 && static_cast<size_t>(length) <= text.size());
    FUZZ_CHECK(static_cast<size_t>(length) == tagAt(text, 0), text);

    mem::MemoryRig rig;
    rig.terminal().setMonochrome(monochrome);
    rig.perform([&](con::Console& c) {
        c.resync();
        c.clearScreen(fg, bg);
        c.locate(1, 2);
        c.sayLine(text.c_str());
        FUZZ_CHECK(c.currentAttribute() == c.normalAttribute());
        FUZZ_CHECK(c.cursorColumn() >= 1 && c.cursorColumn() <= 80 && c.cursorRow() >= 1 && c.cursorRow() <= 25);
    });
    FUZZ_CHECK(rig.outcome() == mem::Outcome::Returned);
    const std::string want = shown(text);
    // Expanded fragments may make the text scroll: then only the checks above hold.
    if (want.size() > 1500) return 0;
    const mem::Screen s = rig.screen();
    for (size_t i = 0; i < want.size(); ++i) {
        const int column = 1 + static_cast<int>(i % 80), row = 2 + static_cast<int>(i / 80);
        FUZZ_CHECK(s.charAt(column, row) == static_cast<uint8_t>(want[i]), "at " + std::to_string(i) + " of '" + text + "'");
    }
    return 0;
}
