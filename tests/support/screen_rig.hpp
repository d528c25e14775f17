// The engine on the memory platform, set up as an operator's machine would be: a command
// interpreter named by COMSPEC, FORMAT on the PATH. With the colour legend of the product's
// screens and the comparisons the screen tests make.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"
#include "tests/support/pictures/shared.hpp"

namespace screentest {

inline constexpr const char* comspec = "C:\\COMMAND.COM";

// The cell colours of the product: one letter per foreground-on-background pair.
inline const mem::Legend legend = {
    {'b', 14, 1},  // yellow on blue: the menu's ground, title and prompts
    {'c', 0, 3},   // black on cyan: the title bar
    {'k', 0, 0},   // black on black: the shadow
    {'p', 15, 6},  // white on brown: the panel, the reformat menu's texts
    {'r', 4, 4},   // red on red: the field
    {'w', 15, 4},  // white on red: menu entries and notice lines
    {'t', 15, 0},  // white on black: the menu title, transitions' blanks
    {'h', 12, 1},  // bright red on blue: the exit hints
    {'C', 3, 0},   // cyan on black: new-diskette screens, check lines
    {'R', 4, 0},   // red on black: warning lines
    {'g', 7, 0},   // light grey on black: plain clears
    {'G', 2, 0},   // green on black: system-diskette screens
    {'Y', 14, 0},  // yellow on black: reformat runs, the listing, the end
    {'L', 12, 0},  // light red on black: the ready line
    {'n', 15, 2},  // white on green: the reformat panel
    {'o', 6, 6},   // brown on brown: the reformat field
    {'B', 0, 6},   // black on brown: the reformat menu's title
};

class ScreenRig : public mem::MemoryRig {
public:
    ScreenRig() {
        os().setEnvironment("COMSPEC", comspec);
        os().setEnvironment("PATH", "C:\\DOS");
        os().addFile("C:\\DOS", "FORMAT.COM");
    }

    int runEdition(const engine::Edition& edition) {
        return run([&](con::Console& c, sys::Services& s) { return engine::runEdition(c, s, edition); });
    }

    // The n-th wait of this many ticks (effects wait in steps of one or two ticks, so the
    // pauses of a run can be told from theirs).
    const mem::Screen& pauseOf(uint32_t ticks, int nth = 1) {
        const std::string label = "(" + std::to_string(ticks) + " ticks)";
        for (const mem::Screen& s : terminal().snapshots())
            if (s.moment == mem::Moment::Pause && s.label.find(label) != std::string::npos && --nth == 0) return s;
        throw std::out_of_range("no such pause: " + label);
    }

    // The lines handed to the command interpreter, in order (runs of other programs left out).
    std::vector<std::string> interpreterLines() {
        std::vector<std::string> lines;
        for (const mem::CommandRun& r : os().runs())
            if (r.kind == mem::CommandRun::Kind::Interpreter) lines.push_back(r.text);
        return lines;
    }
};

// A placed text as its row reads on an otherwise blank row (texts without colour tags).
inline std::string placed(const engine::PlacedText& t, const std::string& more = {}) {
    std::string row = std::string(static_cast<size_t>(t.column - 1), ' ') + mem::fromCp437(t.text) + more;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

// The key script of a count answer: the text, then Enter.
inline std::string answer(const std::string& typed) { return typed + "\r"; }

// A picture (leading newline, one line per row) with one row replaced; row is 1-based.
inline std::string withRow(std::string_view picture, int row, std::string_view text) {
    std::vector<std::string> lines(1);
    for (char c : picture.substr(1)) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    if (lines.back().empty()) lines.pop_back();  // the picture's final newline
    if (static_cast<int>(lines.size()) < row) lines.resize(static_cast<size_t>(row));
    lines[static_cast<size_t>(row - 1)] = std::string(text);
    std::string out = "\n";
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Every cell, character and colour, the same; names the first cells that differ.
inline ::testing::AssertionResult sameCells(const mem::Screen& actual, const mem::Screen& expected) {
    std::string differences;
    int count = 0;
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column)
            if (!(actual.cell(column, row) == expected.cell(column, row)) && ++count <= 5)
                differences += " " + std::to_string(column) + "," + std::to_string(row);
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " cells differ between " << actual.label << " and "
                                         << expected.label << ", first at" << differences;
}

// Every cell blank in one colour.
inline ::testing::AssertionResult blankIn(const mem::Screen& s, uint8_t fg, uint8_t bg) {
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column)
            if (!(s.cell(column, row) == con::Cell{' ', con::attribute(fg, bg)}))
                return ::testing::AssertionFailure() << "cell " << column << "," << row << " of " << s.label
                                                     << " is not blank in " << int(fg) << " on " << int(bg);
    return ::testing::AssertionSuccess();
}

}  // namespace screentest
