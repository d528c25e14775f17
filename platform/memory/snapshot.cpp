/*
 * Turns a saved screen into UTF-8 text or into a grid of colour letters, and compares either one
 * with a picture written in a test. Both forms are strings with one line per row, so
 * pictureMismatch serves them alike. It answers with nothing on a match and with a printable
 * report otherwise.
 */
#include "platform/memory/snapshot.hpp"

#include <algorithm>
#include <stdexcept>

#include "console/cp437.hpp"

namespace mem {

namespace {

// Picks the length from the size of the code point and puts six bits in each continuation byte.
// U+2588 takes the three-byte branch and becomes E2 96 88.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Only spaces are cut; a line of nothing but spaces becomes empty.
void cutTrailingBlanks(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Gives one line more than there are newlines: empty text yields one empty line, and "a\n" yields
// "a" and an empty line.
std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// Display width in characters of a UTF-8 line (every glyph here is one column wide).
size_t width(const std::string& line) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so E2 96 88 counts as one
    // character.
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Pads by characters, not bytes, so that columns line up in the report. A line already wider than
// the target comes back uncut.
std::string padded(const std::string& line, size_t to) {
    std::string out = line;
    for (size_t w = width(line); w < to; ++w) out += ' ';
    return out;
}

}  // namespace

std::string glyph(uint8_t b) {
    std::string out;
    // Byte 0 becomes a space, so such cells compare as blanks and are trimmed at the end of a row.
    appendUtf8(out, b == 0 ? U' ' : cp437::toUnicode(b));
    return out;
}

std::string fromCp437(std::string_view bytes) {
    std::string out;
    for (char c : bytes) out += glyph(static_cast<uint8_t>(c));
    return out;
}

con::Cell Screen::cell(int column, int row) const {
    if (column < 1 || column > con::columns || row < 1 || row > con::rows)
        throw std::out_of_range("cell " + std::to_string(column) + "," + std::to_string(row) + " is off the screen");
    // Cells are stored row by row from index 0: column 1 of row 2 is at index con::columns.
    return cells[static_cast<size_t>((row - 1) * con::columns + (column - 1))];
}

std::string Screen::row(int r) const {
    std::string line;
    for (int column = 1; column <= con::columns; ++column) line += glyph(charAt(column, r));
    cutTrailingBlanks(line);
    return line;
}

std::string Screen::text() const {
    std::string out;
    for (int r = 1; r <= con::rows; ++r) {
        // Newlines go between rows only, so splitting the text again gives exactly con::rows
        // lines.
        if (r > 1) out += '\n';
        out += row(r);
    }
    return out;
}

std::string Screen::colourRow(int r, const Legend& legend) const {
    std::string line;
    for (int column = 1; column <= con::columns; ++column) {
        const uint8_t attr = attrAt(column, r);
        // Stays '?' when no legend entry has this attribute, so an unlisted colour shows up in the
        // comparison.
        char letter = '?';
        for (const LegendEntry& e : legend) {
            // Blink is the top bit of the attribute, so the same colours with and without it need
            // separate entries. The first entry that fits wins.
            const uint8_t want = static_cast<uint8_t>(con::attribute(e.fg, e.bg) | (e.blink ? 0x80 : 0));
            if (want == attr) {
                letter = e.letter;
                break;
            }
        }
        line += letter;
    }
    return line;
}

std::string Screen::colours(const Legend& legend) const {
    std::string out;
    for (int r = 1; r <= con::rows; ++r) {
        if (r > 1) out += '\n';
        out += colourRow(r, legend);
    }
    return out;
}

std::optional<std::string> pictureMismatch(std::string_view dump, std::string_view picture, std::string_view title) {
    if (!picture.empty() && picture.front() == '\n') picture.remove_prefix(1);
    // Drops the newline before the closing delimiter of a raw string; otherwise a picture of
    // con::rows full lines would count as one row too many.
    if (!picture.empty() && picture.back() == '\n') picture.remove_suffix(1);
    std::vector<std::string> want = splitLines(picture);
    std::vector<std::string> have = splitLines(dump);
    std::string report;
    if (want.size() > static_cast<size_t>(con::rows))
        report += "the picture has " + std::to_string(want.size()) + " rows, the screen " +
                  std::to_string(con::rows) + "\n";
    // Fills up rows left out at the bottom with empty lines, and makes have at least as long as
    // want, which the shared index below relies on.
    want.resize(std::max(want.size(), static_cast<size_t>(con::rows)));
    have.resize(std::max(have.size(), want.size()));
    // A picture with too many rows fails even when the extra ones are blank.
    bool differs = !report.empty();
    for (auto* lines : {&want, &have})
        for (std::string& line : *lines) cutTrailingBlanks(line);
    for (size_t i = 0; i < want.size(); ++i) differs = differs || want[i] != have[i];
    if (!differs) return std::nullopt;

    report += std::string(title) + "\n";
    report += "row  " + padded("actual", con::columns) + "   expected\n";
    for (size_t i = 0; i < want.size(); ++i) {
        // Rows that differ are marked with a star in front of their 1-based number.
        const bool bad = want[i] != have[i];
        std::string number = std::to_string(i + 1);
        if (number.size() < 2) number = " " + number;
        report += (bad ? "*" : " ") + number + " |" + padded(have[i], con::columns) + "| |" + want[i] + "\n";
    }
    size_t used = have.size();
    while (used > 0 && have[used - 1].empty()) --used;  // blank rows at the bottom go without saying
    // Prints the actual screen as a raw string literal, ready to be pasted into a test as its
    // picture.
    report += "actual, as a picture:\nR\"(\n";
    for (size_t i = 0; i < used; ++i) report += have[i] + "\n";
    report += ")\"\n";
    return report;
}

}  // namespace mem
