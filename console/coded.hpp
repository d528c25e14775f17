// Screen texts stored coded, for the DOS programs, where texts are most of the constant data:
// a byte from 1 to 31 stands for one of the fragments below, the ones that recur most in the
// product's texts (blank runs, the box rule, the words of the job screens). BEL, TAB, LF and CR
// are not codes: write() acts on the first three and a typed answer may hold a TAB, so they
// keep their meaning. The coder runs at compile time over every u8"..."_cp literal; the
// console puts the fragments back as it writes (expansion()), so a coded text shows exactly
// as the plain one, and a table's use of a text outside the screen (a command line) goes
// through PlainText.
//
// Colour tags must still be found by the console in the coded bytes, so the coder leaves every
// '<' up to a '>' within a tag's reach as it stands, and no fragment holds '<', '>' or '~'
// (the escapes "~<" and "~>"). A text that holds a code byte itself (it could not be told from
// a coded one) or is longer than PlainText holds does not compile.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "console/cp437.hpp"

namespace con::coded {

#if defined(CONSOLE_CODED_TEXTS)
inline constexpr bool enabled = true;  // the DOS build
#else
inline constexpr bool enabled = false;  // the host keeps its texts plain: its tests read them
#endif

inline constexpr size_t longestText = 255;
inline constexpr uint8_t slots = 31;  // code bytes 1..31
// How far the console looks for the '>' of a tag: "<" + 14 characters + ">".
inline constexpr size_t tagReach = 15;

// Bit k set: byte k is a code.
inline constexpr uint32_t codeBytes = 0xFFFFFFFEu & ~((1u << 7) | (1u << 9) | (1u << 10) | (1u << 13));

constexpr bool isCode(uint8_t byte) { return byte <= slots && ((codeBytes >> byte) & 1u) != 0; }

// Never defined: reaching one at compile time stops the build with its name.
void textHoldsACodeByte();
void textLongerThan255();
void badFragmentTable();

// The fragments of code bytes 1..31 in order, '|' between two; the slots of BEL, TAB, LF and
// CR stay empty.
inline constexpr auto written = cp437::exact<
    u8"  |"                                             // 1
    u8"   |"                                            // 2
    u8"      |"                                         // 3
    u8"            |"                                   // 4
    u8"════════════════════════|"                       // 5
    u8" DISKETTE|"                                      // 6
    u8"|"                                               // 7 BEL
    u8"FORMAT|"                                         // 8
    u8"|"                                               // 9 TAB
    u8"|"                                               // 10 LF
    u8"Density floppy in drive [ |"                     // 11
    u8" C:\\KELTRO.DAT |"                               // 12
    u8"|"                                               // 13 CR
    u8"This file formats and checks new disks ** AT |"  // 14
    u8"Insert a blank unformatted |"                    // 15
    u8" = FLOPPY DRIVE |"                               // 16
    u8" = DRIVE A: SYSTEM DISK |"                       // 17
    u8" RUN NOW COMPLETE.|"                             // 18
    u8" diskette|"                                      // 19
    u8"Approx. Run Time:  |"                            // 20
    u8"format|"                                         // 21
    u8" DO YOU WISH TO |"                               // 22
    u8" A|"                                             // 23
    u8" ERROR HAS OCCURRED|"                            // 24
    u8"■ ■|"                                            // 25
    u8"1.44 M|"                                         // 26
    u8"e |"                                             // 27
    u8" th|"                                            // 28
    u8"REMOVE|"                                         // 29
    u8" PRESS ANY KEY|"                                 // 30
    u8" Meg."                                           // 31
    >;

// The fragments as the console reads them: NUL after each.
inline constexpr auto fragments = [] {
    auto packed = written;
    int bars = 0;
    for (char& c : packed.bytes) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '|') {
            c = 0;
            ++bars;
        } else if (c == '<' || c == '>' || c == '~' || (byte != 0 && byte < 32)) {
            badFragmentTable();
        }
    }
    if (bars != slots - 1) badFragmentTable();
    return packed;
}();

// The fragment of code byte `code` (1..31) in a table like `fragments`, NUL-terminated.
constexpr const char* fragment(uint8_t code, const char* table = fragments.bytes) {
    const char* p = table;
    for (uint8_t k = 1; k < code; ++k)
        while (*p++ != 0) {}
    return p;
}

// The length of the '<' ... '>' run at text[i] that the console may take for a tag, else 0.
constexpr size_t tagLength(const char* text, size_t length, size_t i) {
    if (text[i] != '<') return 0;
    for (size_t j = i + 1; j < length && j <= i + tagReach; ++j)
        if (text[j] == '>') return j - i + 1;
    return 0;
}

inline constexpr size_t uncodable = ~size_t{0};

// The coded form of text[0..length): into `out` when given; returns its length (no NUL), or
// uncodable for a text that holds a code byte. Longest fragment first, outside the tags. The
// table is `fragments` but in the tests.
constexpr size_t code(const char* text, size_t length, char* out, const char* table = fragments.bytes) {
    // Where each fragment starts, found once: the coder runs over every literal of every
    // translation unit at compile time, so walking the table again for every character and
    // code byte would cost the build seconds a file.
    const char* starts[slots + 1] = {};
    for (uint8_t c = 1; c <= slots; ++c) starts[c] = c == 1 ? table : fragment(2, starts[c - 1]);
    size_t n = 0;
    for (size_t i = 0; i < length;) {
        if (isCode(static_cast<uint8_t>(text[i]))) return uncodable;
        if (const size_t tag = tagLength(text, length, i)) {
            for (size_t k = 0; k < tag; ++k, ++i, ++n)
                if (out) out[n] = text[i];
            continue;
        }
        uint8_t best = 0;
        size_t bestLength = 1;
        for (uint8_t c = 1; c <= slots; ++c) {
            const char* f = starts[c];
            size_t k = 0;
            while (f[k] != 0 && i + k < length && f[k] == text[i + k]) ++k;
            if (f[k] == 0 && k > bestLength) {
                best = c;
                bestLength = k;
            }
        }
        if (out) out[n] = best != 0 ? static_cast<char>(best) : text[i];
        ++n;
        i += bestLength;
    }
    return n;
}

// The length of a literal's coded form; the build stops on a text that cannot be coded.
template <cp437::Literal L>
consteval size_t codedLength() {
    if (L.length > longestText) textLongerThan255();
    const size_t n = code(L.bytes, L.length, nullptr);
    if (n == uncodable) textHoldsACodeByte();
    return n;
}

template <cp437::Literal L>
inline constexpr cp437::Exact<codedLength<L>() + 1> form = [] {
    cp437::Exact<codedLength<L>() + 1> e{};
    code(L.bytes, L.length, e.bytes);
    return e;
}();

template <cp437::Literal L>
consteval const char* text() {
    // The host's texts are the same literals under the same rules, so both builds take them.
    codedLength<L>();
    if constexpr (enabled)
        return form<L>.bytes;
    else
        return cp437::exact<L>.bytes;
}

// A text expanded: up to 255 characters of up to 255 characters, NUL-terminated, for a text of the
// tables that is not written to the screen (a command line). Longer input is cut there.
class PlainText {
public:
    // Out of line: one copy for every caller.
    [[gnu::noinline]] explicit PlainText(const char* text);
    const char* get() const { return bytes_; }

private:
    char bytes_[longestText + 1];
};

// The fragment a byte of a text stands for, or nullptr for a byte that stands for itself.
const char* expansion(uint8_t byte);

}  // namespace con::coded

template <cp437::Literal L>
consteval const char* operator""_cp() {
    return con::coded::text<L>();
}
