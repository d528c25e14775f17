// A picture of the whole 80x25 screen at one moment, and the dumps tests compare.
#pragma once
#include <stdint.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.hpp"

namespace mem {

// When a snapshot was taken.
enum class Moment : uint8_t {
    Now,      // taken on request (MemoryTerminal::screen)
    Read,     // at a key read, before the key is returned
    Command,  // while a command runs (after any output it writes)
    Pause,    // at the start of a wait on the tick count
    Query,    // at a drive-ready query
};

// One letter of a colour map: the cells in fg on bg (blinking or not) show as `letter`.
struct LegendEntry {
    char letter;
    uint8_t fg;
    uint8_t bg;
    bool blink = false;
};
using Legend = std::vector<LegendEntry>;

struct Screen {
    std::array<con::Cell, con::rows * con::columns> cells{};
    int cursorColumn = 1;  // 1-based, like the engine's positions
    int cursorRow = 1;
    bool cursorVisible = true;
    uint32_t ticks = 0;               // the tick count when it was taken
    Moment moment = Moment::Now;
    int index = 0;                    // 1-based among the snapshots of the same moment
    std::string label;                // "read #3 -> 'D'", "command #1: FORMAT ...", ...

    // Positions are 1-based, column first.
    con::Cell cell(int column, int row) const;
    uint8_t charAt(int column, int row) const { return cell(column, row).ch; }
    uint8_t attrAt(int column, int row) const { return cell(column, row).attr; }

    // One row as UTF-8 (CP437 glyphs, control codes as their glyphs, NUL as a blank),
    // trailing blanks cut.
    std::string row(int row) const;
    // 25 rows joined by '\n' (no newline after the last).
    std::string text() const;
    // 25 rows of 80 letters, one per cell, from the legend; '?' for an attribute not in it.
    std::string colours(const Legend& legend) const;
    std::string colourRow(int row, const Legend& legend) const;
};

// The UTF-8 spelling of one code page 437 byte as the screen shows it, and of a whole text.
std::string glyph(uint8_t cp437);
std::string fromCp437(std::string_view bytes);

// Compares a dump (text() or colours()) with a picture: a leading newline of the picture is
// ignored, so is one final newline; trailing blanks of every line on both sides are ignored;
// rows the picture leaves out at the bottom must be blank. Returns nothing when they agree,
// else a report: both screens side by side with row numbers and the differing rows marked,
// then the actual screen as a picture ready to paste.
std::optional<std::string> pictureMismatch(std::string_view dump, std::string_view picture,
                                           std::string_view title);

}  // namespace mem
