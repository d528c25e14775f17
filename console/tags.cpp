// Texts with colour tags. A tag changes the current colour; sayLine falls back to the normal
// colour at its end, so a tag never leaks from one line into the next.
#include "console/tags.hpp"

#include "console/coded.hpp"
#include "console/console.hpp"

namespace con {

namespace tags {

namespace {

struct Name {
    const char* text;  // lower case; two-word names with exactly one blank
    Kind kind;
    uint8_t colour;
};

constexpr Name names[] = {
    {"black", Kind::Foreground, 0},
    {"blue", Kind::Foreground, 1},
    {"green", Kind::Foreground, 2},
    {"cyan", Kind::Foreground, 3},
    {"red", Kind::Foreground, 4},
    {"magenta", Kind::Foreground, 5},
    {"brown", Kind::Foreground, 6},
    {"white", Kind::Foreground, 7},
    {"gray", Kind::Foreground, 8},
    {"bright blue", Kind::Foreground, 9},
    {"bright green", Kind::Foreground, 10},
    {"bright cyan", Kind::Foreground, 11},
    {"bright red", Kind::Foreground, 12},
    {"bright magenta", Kind::Foreground, 13},
    {"yellow", Kind::Foreground, 14},
    {"bright white", Kind::Foreground, 15},
    {"bold", Kind::Bold, 0},
    {"highlight", Kind::Highlight, 0},
    {"blink", Kind::Blink, 0},
    {"reverse", Kind::Reverse, 0},
    {"underline", Kind::Underline, 0},
    {"normal", Kind::Normal, 0},
};

constexpr int longestName = 14;  // "bright magenta"

constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares the length characters at inner with a lower-case name, in any case.
bool sameName(const char* inner, int length, const char* name) {
    for (int i = 0; i < length; ++i)
        if (name[i] == 0 || lower(inner[i]) != name[i]) return false;
    return name[length] == 0;
}

}  // namespace

int match(const char* text, Tag& tag) {
    if (text[0] != '<') return 0;
    int length = 0;
    while (text[1 + length] != '>') {
        // Unterminated, or longer than any name: shown as it stands.
        if (text[1 + length] == 0 || length == longestName) return 0;
        ++length;
    }
    for (const Name& name : names) {
        if (sameName(text + 1, length, name.text)) {
            tag = Tag{name.kind, name.colour};
            return length + 2;
        }
    }
    return 0;
}

uint8_t apply(Tag tag, uint8_t current, uint8_t normal, bool monochrome) {
    switch (tag.kind) {
    case Kind::Foreground: return static_cast<uint8_t>((current & 0xF0u) | tag.colour);
    // Bright is the upper half of the palette; a colour that is bright already stays so.
    case Kind::Bold: return static_cast<uint8_t>(current | 0x08u);
    case Kind::Highlight: return 0x0F;
    case Kind::Blink: return static_cast<uint8_t>(current | 0x80u);
    case Kind::Reverse: return static_cast<uint8_t>((current & 0x8Fu) | 0x70u);
    // Foreground 1 is the underline attribute of the monochrome adapter; a colour adapter
    // would show it as blue, so there the tag does nothing.
    case Kind::Underline: return monochrome ? static_cast<uint8_t>((current & 0xF0u) | 0x01u) : current;
    case Kind::Normal: return normal;
    }
    return current;
}

}  // namespace tags

void Console::sayText(const char* text) {
    for (const char* p = text; *p != 0;) {
        // "~<" and "~>" show the bracket itself and never start a tag.
        if (p[0] == '~' && (p[1] == '<' || p[1] == '>')) {
            putChar(static_cast<uint8_t>(p[1]), current_);
            p += 2;
            continue;
        }
        // A fragment holds no tag, no "~" and no code: one level deep, its characters as they are.
        if (const char* fragment = coded::expansion(static_cast<uint8_t>(*p))) {
            sayText(fragment);
            ++p;
            continue;
        }
        tags::Tag tag{};
        if (const int length = tags::match(p, tag)) {
            current_ = tags::apply(tag, current_, normal_, monochrome_);
            p += length;
            continue;
        }
        putChar(static_cast<uint8_t>(*p), current_);
        ++p;
    }
}

void Console::say(const char* text) {
    sayText(text);
    syncCursor();
}

void Console::sayLine(const char* text) {
    sayText(text);
    lineEnd();
    current_ = normal_;
    syncCursor();
}

}  // namespace con
