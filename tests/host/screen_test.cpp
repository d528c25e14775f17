// The cell buffer's output: for a change of the screen, the exact bytes a terminal receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/host/screen.hpp"

namespace {

using con::Cell;
using host::ScreenBuffer;

// The low four bits, 14, are the foreground (SGR 93), the next three, 1, the background (SGR 44),
// and bit 7 is blink. So 0x9E is the same pair of colours blinking.
constexpr uint8_t yellowOnBlue = 0x1E;

// A terminal that shows the whole screen blank in yellow on blue, cursor hidden; the cursor's
// place on the terminal is unknown (a clear does not say).
struct Known {
    ScreenBuffer screen;
    // The first frame is rendered here and its bytes thrown away, so a later render() gives only
    // what a test changed since. The cursor is hidden before that frame; otherwise its placing and
    // showing would turn up in the expected strings.
    Known() {
        for (int row = 0; row < ScreenBuffer::rows; ++row)
            for (int column = 0; column < ScreenBuffer::columns; ++column)
                screen.put(column, row, Cell{' ', yellowOnBlue});
        screen.showCursor(false);
        std::string first;
        screen.render(first);
    }
    // Starts from an empty string, so the result holds the bytes of this one render and nothing
    // kept from an earlier one.
    std::string render() {
        std::string out;
        screen.render(out);
        return out;
    }
    // Columns and rows count from 0 here but from 1 in the terminal's sequences: text(5, 2, "X")
    // is expected as ESC [ 3;6 H and the X. Nothing wraps, so the text has to end by column 79. A
    // zero byte ends the text, so a NUL cell must be put directly.
    void text(int column, int row, const char* chars, uint8_t attr = yellowOnBlue) {
        for (const char* p = chars; *p != 0; ++p) screen.put(column++, row, Cell{static_cast<uint8_t>(*p), attr});
    }
    // Both ends are included: blanks(10, 13, ...) puts four cells, blanks(10, 29, ...) twenty.
    void blanks(int from, int to, int row, uint8_t attr) {
        for (int column = from; column <= to; ++column) screen.put(column, row, Cell{' ', attr});
    }
};

// One row: the change is made on a fresh Known, and bytes is all that the next render may send,
// cursor moves and colours included.
struct Change {
    const char* what;
    std::function<void(Known&)> change;
    std::string bytes;
};

const std::vector<Change> changes = {
    {"nothing changed", [](Known&) {}, ""},
    {"one cell", [](Known& k) { k.text(5, 2, "X"); }, "\x1b[3;6HX"},
    {"the same cell again", [](Known& k) { k.blanks(5, 5, 2, yellowOnBlue); }, ""},
    {"a blank in another foreground looks the same", [](Known& k) { k.blanks(5, 5, 2, 0x1F); }, ""},
    {"a blank in another background: only the background set",
     [](Known& k) { k.blanks(5, 5, 2, 0x4E); }, "\x1b[3;6H\x1b[41m "},
    {"blanks in a new background before text on it: the text's foreground in the same SGR",
     [](Known& k) { k.blanks(5, 7, 2, 0x4E); k.text(8, 2, "X", 0x4F); }, "\x1b[3;6H\x1b[97;41m   X"},
    {"two neighbours", [](Known& k) { k.text(5, 2, "XY"); }, "\x1b[3;6HXY"},
    {"a gap of two is typed over",
     [](Known& k) { k.text(5, 2, "X"); k.text(8, 2, "Y"); }, "\x1b[3;6HX  Y"},
    {"a gap of ten is skipped",
     [](Known& k) { k.text(5, 2, "X"); k.text(16, 2, "Y"); }, "\x1b[3;6HX\x1b[10CY"},
    {"from the last column to the next row",
     [](Known& k) { k.text(79, 2, "A"); k.text(0, 3, "B"); }, "\x1b[3;80HA\r\nB"},
    {"down three rows in the same column",
     [](Known& k) { k.text(5, 2, "X"); k.text(6, 5, "Y"); }, "\x1b[3;6HX\n\n\nY"},
    // Cells go out row by row: an upward move is the cursor's, to its place after them.
    {"up one row to the cursor",
     [](Known& k) { k.text(5, 5, "X"); k.screen.showCursor(true); k.screen.moveCursor(6, 4); },
     "\x1b[6;6HX\x1b[A\x1b[?25h"},
    {"up three rows to the cursor",
     [](Known& k) { k.text(5, 5, "X"); k.screen.showCursor(true); k.screen.moveCursor(6, 2); },
     "\x1b[6;6HX\x1b[3A\x1b[?25h"},
    {"after the last column the column is not known: an absolute move",
     [](Known& k) { k.text(79, 2, "A"); k.text(20, 3, "B"); }, "\x1b[3;80HA\x1b[4;21HB"},
    {"down one row and back left",
     [](Known& k) { k.text(10, 2, "X"); k.text(3, 3, "Y"); }, "\x1b[3;11HX\n\x1b[8DY"},
    {"back one column on the same row",
     [](Known& k) { k.text(10, 2, "X"); k.text(9, 3, "Y"); k.text(10, 3, "Z"); },
     "\x1b[3;11HX\n\b\bYZ"},
    {"top left", [](Known& k) { k.text(0, 0, "T"); }, "\x1b[HT"},
    {"start of a row", [](Known& k) { k.text(0, 7, "R"); }, "\x1b[8HR"},
    {"a foreground change sets only the foreground",
     [](Known& k) { k.text(5, 2, "X", 0x1C); }, "\x1b[3;6H\x1b[91mX"},
    {"foreground and background", [](Known& k) { k.text(5, 2, "X", 0x4F); }, "\x1b[3;6H\x1b[97;41mX"},
    {"bright, dark, bright: the bright bit is set again",
     [](Known& k) { k.text(5, 2, "X", 0x1F); k.text(6, 2, "Y", 0x17); k.text(7, 2, "Z", 0x1F); },
     "\x1b[3;6H\x1b[97mX\x1b[37mY\x1b[97mZ"},
    {"blink on, then off", [](Known& k) { k.text(5, 2, "X", 0x9E); k.text(6, 2, "Y"); },
     "\x1b[3;6H\x1b[5mX\x1b[25mY"},
    {"code page 437 as UTF-8",
     [](Known& k) {
         k.screen.put(0, 0, Cell{0xFE, yellowOnBlue});
         k.screen.put(1, 0, Cell{0xCD, yellowOnBlue});
         k.screen.put(2, 0, Cell{0x01, yellowOnBlue});
         k.screen.put(3, 0, Cell{0xAB, yellowOnBlue});
     },
     "\x1b[H\xe2\x96\xa0\xe2\x95\x90\xe2\x98\xba\xc2\xbd"},
    {"NUL shows as a blank", [](Known& k) { k.screen.put(3, 0, Cell{0, 0x4E}); }, "\x1b[1;4H\x1b[41m "},
    {"cursor shown and placed",
     [](Known& k) { k.screen.showCursor(true); k.screen.moveCursor(10, 10); }, "\x1b[11;11H\x1b[?25h"},
    {"cursor moved while hidden costs nothing", [](Known& k) { k.screen.moveCursor(10, 10); }, ""},
    {"bell", [](Known& k) { k.screen.bell(); }, "\a"},
    {"blanks to the end of a row are erased",
     [](Known& k) { k.blanks(70, 79, 4, 0x4E); }, "\x1b[5;71H\x1b[41m\x1b[K"},
    {"a long run of blanks is erased",
     [](Known& k) { k.blanks(10, 29, 4, 0x4E); }, "\x1b[5;11H\x1b[41m\x1b[20X"},
    {"a line blanked over words is one erase, the gaps included",
     [](Known& k) { k.text(10, 4, "AB CD EF"); k.render(); k.blanks(10, 17, 4, yellowOnBlue); },
     "\x1b[8D\x1b[K"},
    {"words blanked before other text: one ECH over the gaps",
     [](Known& k) { k.text(10, 4, "AB CD"); k.text(30, 4, "XYZ"); k.render(); k.blanks(10, 14, 4, yellowOnBlue); },
     "\x1b[23D\x1b[5X"},
    {"a screen mostly new in another background: one clear first",
     [](Known& k) {
         for (int row = 0; row < ScreenBuffer::rows; ++row) k.blanks(0, 79, row, 0x07);
         k.text(0, 0, "X");
     },
     "\x1b[40m\x1b[2J\x1b[H\x1b[44mX"},
    {"most of the screen in another background: the clear first, then the row that stays",
     [](Known& k) {
         for (int row = 1; row < ScreenBuffer::rows; ++row) k.blanks(0, 79, row, 0x07);
     },
     "\x1b[40m\x1b[2J\x1b[H\x1b[44m\x1b[K"},
    {"without REP a run of one character is written out", [](Known& k) { k.text(5, 2, "--------"); },
     "\x1b[3;6H--------"},
    {"a short run of blanks is written",
     [](Known& k) { k.blanks(10, 13, 4, 0x4E); }, "\x1b[5;11H\x1b[41m    "},
};

// Where the terminal repeats characters (tmux, xterm).
const std::vector<Change> repeats = {
    {"a run of one character: the first, then REP", [](Known& k) { k.text(5, 2, "--------"); },
     "\x1b[3;6H-\x1b[7b"},
    {"four more are written: REP would be no shorter", [](Known& k) { k.text(5, 2, "-----"); },
     "\x1b[3;6H-----"},
    {"a multibyte character is never repeated",
     [](Known& k) {
         for (int column = 5; column < 13; ++column) k.screen.put(column, 2, Cell{0xCD, yellowOnBlue});
     },
     "\x1b[3;6H\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90"
     "\xe2\x95\x90"},
    {"blanks in a new background before more text: a blank and REP, no erase and move",
     [](Known& k) { k.blanks(10, 17, 4, 0x4E); k.text(20, 4, "X"); },
     "\x1b[5;11H\x1b[41m \x1b[7b\x1b[2C\x1b[44mX"},
    {"a repeat runs on over the same cells shown already",
     [](Known& k) { k.text(5, 2, "-- ---- ----"); k.render(); k.text(5, 2, "------------"); },
     "\x1b[8G-\x1b[5b"},
};

TEST(ScreenOutput, EachChangeGivesExactlyTheseBytes) {
    for (bool repeating : {false, true})
        for (const Change& c : repeating ? repeats : changes) {
            Known k;
            k.screen.setRepeats(repeating);
            c.change(k);
            EXPECT_EQ(k.render(), c.bytes) << c.what;
            EXPECT_EQ(k.render(), "") << c.what << ": a second render repeats something";
        }
}

TEST(ScreenOutput, ARepeatStopsAtTheChildsCells) {
    Known k;
    k.screen.setRepeats(true);
    k.text(10, 4, "-------------");
    k.render();
    k.screen.forget();
    // The engine writes four of the thirteen again, and the last five; the four between are
    // the child's now, though the buffer still holds the same character there.
    k.text(10, 4, "----");
    k.text(18, 4, "-----");
    EXPECT_EQ(k.render(), "\x1b[?25l\x1b[5;11H\x1b[0;93;44m----\x1b[4C-----");
}

TEST(ScreenOutput, PcColoursSwapRedAndBlue) {
    // In a PC attribute bit 0 is blue and bit 2 red; in SGR numbers it is the other way round, and
    // green stays in the middle. So PC colour 1 gives 34 and 4 gives 31. Colours 8 to 15 are the
    // bright ones from 90: 14 is 8 + 6, red with green, hence 93.
    const int foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    const int backgrounds[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int fg = 0; fg < 16; ++fg) EXPECT_EQ(host::sgrForeground(static_cast<uint8_t>(fg)), foregrounds[fg]) << fg;
    for (int bg = 0; bg < 8; ++bg) {
        EXPECT_EQ(host::sgrBackground(static_cast<uint8_t>(bg << 4)), backgrounds[bg]) << bg;
        // The blink bit must not leak into the background: 0x80 | 1 << 4 is 0x90 and still gives
        // 44.
        EXPECT_EQ(host::sgrBackground(static_cast<uint8_t>(0x80 | bg << 4)), backgrounds[bg]) << "blink " << bg;
    }
    EXPECT_TRUE(host::sgrBlink(0x9E));
    EXPECT_FALSE(host::sgrBlink(0x1E));
}

TEST(ScreenOutput, FirstFrameClearsInItsCommonestBackgroundOnce) {
    ScreenBuffer screen;
    // 24 of the 25 rows are blue, so the clear is done in blue and only the A and the last row
    // remain to be sent. That row needs just the black background and one erase, because its
    // foreground is yellow as well.
    for (int row = 0; row < ScreenBuffer::rows; ++row)
        for (int column = 0; column < ScreenBuffer::columns; ++column)
            screen.put(column, row, Cell{' ', row == 24 ? uint8_t{0x0E} : yellowOnBlue});
    screen.put(0, 0, Cell{'A', yellowOnBlue});
    screen.showCursor(false);
    std::string out;
    screen.render(out);
    EXPECT_EQ(out, "\x1b[?25l\x1b[0;93;44m\x1b[2J\x1b[HA\x1b[25H\x1b[40m\x1b[K");
}

TEST(ScreenOutput, WithoutBackgroundErasingEveryCellIsWritten) {
    ScreenBuffer screen;
    // For a terminal whose erase sequences do not fill with the current background: the blanks
    // have to be written out as spaces.
    screen.setErasesInBackground(false);
    for (int row = 0; row < ScreenBuffer::rows; ++row)
        for (int column = 0; column < ScreenBuffer::columns; ++column)
            screen.put(column, row, Cell{' ', yellowOnBlue});
    std::string out;
    screen.render(out);
    EXPECT_EQ(out.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
    // X is the final letter of the counted erase. No cell holds an X, so finding one would mean
    // that the sequence was used.
    EXPECT_EQ(out.find('X'), std::string::npos);
    // 80 columns by 25 rows are 2000 cells, each written as one space; the escape sequences
    // themselves contain none.
    EXPECT_EQ(std::count(out.begin(), out.end(), ' '), 2000);
}

TEST(ScreenOutput, AfterAChildOnlyCellsWrittenSinceAreRepainted) {
    Known k;
    k.text(5, 2, "MENU");
    k.render();
    // Forgetting covers the colours and the cursor as well as the cells. That is why the E below
    // comes with an absolute position and a full colour setting that starts with a reset.
    k.screen.forget();
    EXPECT_EQ(k.render(), "\x1b[?25l") << "nothing is known, so nothing but the cursor state is sent";
    // The engine writes one cell, with the same value it had: it is the engine's again.
    k.text(6, 2, "E");
    // Only the E is sent; the M, N and U beside it stay as the child left them, although the
    // buffer still has them.
    EXPECT_EQ(k.render(), "\x1b[3;7H\x1b[0;93;44mE");
    // A whole clear over unknown cells paints them all (no cell is left to the child).
    for (int row = 0; row < ScreenBuffer::rows; ++row) k.blanks(0, 79, row, 0x0E);
    // The render before this one made the colours known again, and the foreground is yellow in
    // both attributes, so only the background changes. The clear needs no cursor move, as it works
    // from any place.
    const std::string clear = k.render();
    EXPECT_EQ(clear, "\x1b[40m\x1b[2J");
}

TEST(ScreenOutput, AfterAChildAnEraseStopsAtTheChildsCells) {
    Known k;
    k.text(10, 4, "AB CD");
    k.render();
    k.screen.forget();
    // The engine blanks its five cells; the rest of the row is what the child left there, and
    // neither an erase to the end of the row nor a clear may touch it.
    k.blanks(10, 14, 4, yellowOnBlue);
    EXPECT_EQ(k.render(), "\x1b[?25l\x1b[5;11H\x1b[0;93;44m\x1b[5X");
}

TEST(ScreenOutput, HandOffPutsTheCursorInTheCellsColoursAndKeepsItHidden) {
    Known k;
    k.blanks(0, 79, 5, 0x02);  // a green-on-black row
    k.screen.moveCursor(0, 5);
    std::string out;
    // Pending changes go out first, here the green-on-black row. The erase leaves the cursor at
    // column 0 of row 5, where it belongs, so only the foreground of the cell under it is still to
    // be set: 32, green.
    k.screen.handOff(out);
    EXPECT_EQ(out, "\x1b[6H\x1b[40m\x1b[K\x1b[32m");
    // The child wrote; the buffer now knows nothing and repaints nothing by itself.
    EXPECT_EQ(k.render(), "\x1b[?25l");
}

TEST(ScreenOutput, ScrollMovesTheTerminalItselfAfterEarlierChanges) {
    Known k;
    k.text(0, 1, "A");
    k.render();
    k.text(5, 2, "X");
    // The X has not been sent yet when the scroll is asked for. It must go out at its old row
    // before the terminal scrolls; it then moves up with the rest, to row 1 in the buffer too.
    k.screen.scrollUp(yellowOnBlue);
    // From just after the A: down a row, right four; then the scroll from the bottom row.
    EXPECT_EQ(k.render(), "\n\x1b[4CX\x1b[25H\n\x1b[K");
    EXPECT_EQ(k.screen.get(0, 0).ch, 'A');
    EXPECT_EQ(k.screen.get(5, 1).ch, 'X');
    // What moved up is known where it went: writing it again costs nothing.
    k.text(0, 0, "A");
    EXPECT_EQ(k.render(), "");
}

TEST(ScreenOutput, ScrollKeepsUnknownCellsUnpainted) {
    Known k;
    k.screen.forget();
    k.screen.scrollUp(yellowOnBlue);
    // The child's text moved up with the terminal; only the new bottom row is the engine's.
    EXPECT_EQ(k.render(), "\x1b[?25l\x1b[25H\n\x1b[0;93;44m\x1b[K");
}

}  // namespace
