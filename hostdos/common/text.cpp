/*
 * Text helpers for comparing names without regard to case, splitting command words, grouping
 * digits and making foreign text fit to show. Most work byte by byte; printable alone looks at
 * whole characters, using decodeUtf8 to find where each ends and isFormatCharacter to refuse the
 * invisible ones. No state is kept between calls.
 */
#include "hostdos/common/text.hpp"

#include "system/text.hpp"

#include <fstream>

namespace hostdos {

static char down(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (sys::text::upper(a[i]) != sys::text::upper(b[i])) return false;
    return true;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = sys::text::upper(c);
    return r;
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = down(c);
    return r;
}

// Quotes may open and close inside a word, so a"b c"d gives the one word ab cd. A pair of quotes
// alone gives an empty word, and an unclosed quote runs to the end.
std::vector<std::string> splitWords(std::string_view s) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string word;
        bool quoted = false;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                quoted = !quoted;
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t')) break;
            word += c;
        }
        words.push_back(word);
    }
    return words;
}

std::string groupDigits(unsigned long long n) {
    std::string digits = std::to_string(n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: in 1457664 commas go in before the last 6 and the last
        // 3. The test on i keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

namespace {

// Characters that show nothing themselves but change how others are shown or where they go.
bool isFormatCharacter(char32_t c) {
    return c == 0xAD || c == 0x61C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// The length of the well-formed UTF-8 sequence at the start of s and its character, or 0.
size_t decodeUtf8(std::string_view s, char32_t& c) {
    unsigned char lead = static_cast<unsigned char>(s[0]);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3
                                                   : lead >= 0xC2   ? 2
                                                                    : 0;
    if (lead >= 0xF5 || length == 0 || s.size() < length) return 0;
    // Keeps the lead byte's payload bits: 5, 4 or 3 for lengths 2, 3 and 4. C3 A9 gives 3, then 3
    // * 64 + 0x29 = 0xE9.
    c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(s[i]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Two-byte overlong forms are already out, as leads C0 and C1 get length 0. Here E0 80 80
    // falls as overlong and ED A0 80 as the surrogate D800.
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    if (overlong || surrogate || c > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        unsigned char b = static_cast<unsigned char>(bytes[0]);
        if ((b >= 0x20 && b < 0x7F) || b == '\n') {
            out += char(b);
            bytes.remove_prefix(1);
            continue;
        }
        char32_t c = 0;
        size_t length = b >= 0x80 ? decodeUtf8(bytes, c) : 0;
        // Well-formed is not enough: 0x80 to 0x9F are the C1 controls, and the mask catches the
        // noncharacters ending in FFFE or FFFF.
        bool shown = length > 0 && c >= 0xA0 && !isFormatCharacter(c) && (c & 0xFFFE) != 0xFFFE;
        if (shown) out.append(bytes.substr(0, length));
        else out += kStandIn;
        // A well-formed character stands in as one, a stray byte as one.
        bytes.remove_prefix(length > 0 ? length : 1);
    }
    return out;
}

std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    // A file that did not open makes this fail and leaves line empty.
    std::getline(in, line);
    return line;
}

}  // namespace hostdos
