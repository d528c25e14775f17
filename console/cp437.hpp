// Screen texts are written in the sources as UTF-8, exactly as the operator sees them, and
// become code page 437 bytes at compile time: u8"■ ■ ■"_cp is a const char* to a
// NUL-terminated CP437 array in read-only data (coded in the DOS build: console/coded.hpp). A character that code page 437 cannot show
// stops the build (the conversion reaches a function that is declared but never defined).
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace cp437 {

uint8_t notInCodePage437(char32_t);  // never defined: reaching it at compile time is an error

struct Mapping {
    char32_t unicode;
    uint8_t byte;
};

// The upper half of code page 437 (128..255), then the glyphs of the control codes 1..31.
inline constexpr Mapping table[] = {
    {U'Ç', 0x80}, {U'ü', 0x81}, {U'é', 0x82}, {U'â', 0x83}, {U'ä', 0x84}, {U'à', 0x85}, {U'å', 0x86},
    {U'ç', 0x87}, {U'ê', 0x88}, {U'ë', 0x89}, {U'è', 0x8A}, {U'ï', 0x8B}, {U'î', 0x8C}, {U'ì', 0x8D},
    {U'Ä', 0x8E}, {U'Å', 0x8F}, {U'É', 0x90}, {U'æ', 0x91}, {U'Æ', 0x92}, {U'ô', 0x93}, {U'ö', 0x94},
    {U'ò', 0x95}, {U'û', 0x96}, {U'ù', 0x97}, {U'ÿ', 0x98}, {U'Ö', 0x99}, {U'Ü', 0x9A}, {U'¢', 0x9B},
    {U'£', 0x9C}, {U'¥', 0x9D}, {U'₧', 0x9E}, {U'ƒ', 0x9F}, {U'á', 0xA0}, {U'í', 0xA1}, {U'ó', 0xA2},
    {U'ú', 0xA3}, {U'ñ', 0xA4}, {U'Ñ', 0xA5}, {U'ª', 0xA6}, {U'º', 0xA7}, {U'¿', 0xA8}, {U'⌐', 0xA9},
    {U'¬', 0xAA}, {U'½', 0xAB}, {U'¼', 0xAC}, {U'¡', 0xAD}, {U'«', 0xAE}, {U'»', 0xAF}, {U'░', 0xB0},
    {U'▒', 0xB1}, {U'▓', 0xB2}, {U'│', 0xB3}, {U'┤', 0xB4}, {U'╡', 0xB5}, {U'╢', 0xB6}, {U'╖', 0xB7},
    {U'╕', 0xB8}, {U'╣', 0xB9}, {U'║', 0xBA}, {U'╗', 0xBB}, {U'╝', 0xBC}, {U'╜', 0xBD}, {U'╛', 0xBE},
    {U'┐', 0xBF}, {U'└', 0xC0}, {U'┴', 0xC1}, {U'┬', 0xC2}, {U'├', 0xC3}, {U'─', 0xC4}, {U'┼', 0xC5},
    {U'╞', 0xC6}, {U'╟', 0xC7}, {U'╚', 0xC8}, {U'╔', 0xC9}, {U'╩', 0xCA}, {U'╦', 0xCB}, {U'╠', 0xCC},
    {U'═', 0xCD}, {U'╬', 0xCE}, {U'╧', 0xCF}, {U'╨', 0xD0}, {U'╤', 0xD1}, {U'╥', 0xD2}, {U'╙', 0xD3},
    {U'╘', 0xD4}, {U'╒', 0xD5}, {U'╓', 0xD6}, {U'╫', 0xD7}, {U'╪', 0xD8}, {U'┘', 0xD9}, {U'┌', 0xDA},
    {U'█', 0xDB}, {U'▄', 0xDC}, {U'▌', 0xDD}, {U'▐', 0xDE}, {U'▀', 0xDF}, {U'α', 0xE0}, {U'ß', 0xE1},
    {U'Γ', 0xE2}, {U'π', 0xE3}, {U'Σ', 0xE4}, {U'σ', 0xE5}, {U'µ', 0xE6}, {U'τ', 0xE7}, {U'Φ', 0xE8},
    {U'Θ', 0xE9}, {U'Ω', 0xEA}, {U'δ', 0xEB}, {U'∞', 0xEC}, {U'φ', 0xED}, {U'ε', 0xEE}, {U'∩', 0xEF},
    {U'≡', 0xF0}, {U'±', 0xF1}, {U'≥', 0xF2}, {U'≤', 0xF3}, {U'⌠', 0xF4}, {U'⌡', 0xF5}, {U'÷', 0xF6},
    {U'≈', 0xF7}, {U'°', 0xF8}, {U'∙', 0xF9}, {U'·', 0xFA}, {U'√', 0xFB}, {U'ⁿ', 0xFC}, {U'²', 0xFD},
    {U'■', 0xFE}, {U'\u00A0', 0xFF},
    {U'☺', 0x01}, {U'☻', 0x02}, {U'♥', 0x03}, {U'♦', 0x04}, {U'♣', 0x05}, {U'♠', 0x06}, {U'•', 0x07},
    {U'◘', 0x08}, {U'○', 0x09}, {U'◙', 0x0A}, {U'♂', 0x0B}, {U'♀', 0x0C}, {U'♪', 0x0D}, {U'♫', 0x0E},
    {U'☼', 0x0F}, {U'►', 0x10}, {U'◄', 0x11}, {U'↕', 0x12}, {U'‼', 0x13}, {U'¶', 0x14}, {U'§', 0x15},
    {U'▬', 0x16}, {U'↨', 0x17}, {U'↑', 0x18}, {U'↓', 0x19}, {U'→', 0x1A}, {U'←', 0x1B}, {U'∟', 0x1C},
    {U'↔', 0x1D}, {U'▲', 0x1E}, {U'▼', 0x1F}, {U'⌂', 0x7F},
};

constexpr uint8_t fromUnicode(char32_t c) {
    if (c < 0x7F) return static_cast<uint8_t>(c);
    for (const Mapping& m : table)
        if (m.unicode == c) return m.byte;
    return notInCodePage437(c);
}

// The Unicode character a CP437 byte shows as; 0x00 and 0x20..0x7E are themselves.
constexpr char32_t toUnicode(uint8_t b) {
    if (b == 0 || (b >= 0x20 && b < 0x7F)) return b;
    for (const Mapping& m : table)
        if (m.byte == b) return m.unicode;
    return U'?';
}

// A UTF-8 literal decoded at compile time. N is the UTF-8 size, never less than the CP437 one.
template <size_t N>
struct Literal {
    char bytes[N]{};
    size_t length = 0;
    consteval Literal(const char8_t (&utf8)[N]) {
        for (size_t i = 0; i < N && utf8[i] != 0;) {
            const uint8_t lead = static_cast<uint8_t>(utf8[i]);
            char32_t c = 0;
            size_t more = 0;
            if (lead < 0x80) c = lead;
            else if ((lead & 0xE0) == 0xC0) { c = lead & 0x1Fu; more = 1; }
            else if ((lead & 0xF0) == 0xE0) { c = lead & 0x0Fu; more = 2; }
            else { c = lead & 0x07u; more = 3; }
            for (size_t k = 1; k <= more; ++k) c = (c << 6) | (static_cast<uint8_t>(utf8[i + k]) & 0x3Fu);
            i += 1 + more;
            bytes[length++] = static_cast<char>(fromUnicode(c));
        }
    }
};

template <size_t M>
struct Exact {
    char bytes[M];
};

template <Literal L>
inline constexpr Exact<L.length + 1> exact = [] {
    Exact<L.length + 1> e{};
    for (size_t i = 0; i < L.length; ++i) e.bytes[i] = L.bytes[i];
    return e;
}();

}  // namespace cp437

// operator""_cp, which the DOS build stores coded.
#include "console/coded.hpp"
