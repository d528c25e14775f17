// Colour tags: "<RED>", "<bright blue>", "<Blink>" and the like inside screen texts.
#pragma once
#include <stdint.h>

namespace con::tags {

enum class Kind : uint8_t { Foreground, Bold, Highlight, Blink, Reverse, Underline, Normal };

struct Tag {
    Kind kind;
    uint8_t colour;  // for Foreground
};

// When text starts with a known tag, "<" name ">", stores it and returns the length of the
// whole tag; otherwise returns 0 and the "<" is an ordinary character.
int match(const char* text, Tag& tag);

// The current attribute after the tag.
uint8_t apply(Tag tag, uint8_t current, uint8_t normal, bool monochrome);

}  // namespace con::tags
