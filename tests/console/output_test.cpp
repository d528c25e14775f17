// Cursor, clearing, plain writes, line ends, wrapping, scrolling, and the terminal hand-offs.
#include <string>

#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"

namespace {

// Fills every row with its own letter (row 1 'A' ... row 25 'Y') in the given attribute.
void letterRows(mem::MemoryRig& rig, uint8_t attr) {
    // Poking goes straight to the terminal, so the console's cursor and colours are not affected.
    // A row's letter then tells after a scroll where that row came from.
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column)
            rig.terminal().poke(column, row, con::Cell{static_cast<uint8_t>('A' + row - 1), attr});
}

TEST(Clear, ClearScreenSetsBothColoursAndHomesTheCursor) {
    mem::MemoryRig rig;
    // Neither letters nor attribute 0x4F match what the clear should leave, so a missed cell would
    // show.
    letterRows(rig, 0x4F);
    rig.perform([](con::Console& c) {
        c.locate(40, 12);
        c.clearScreen(14, 1);
    });
    const mem::Screen s = rig.screen();
    // Rows and columns left out of a picture count as blank, so an empty picture demands a blank
    // screen; in the colour check the gaps take the legend's blank entry.
    EXPECT_SCREEN(s, "");
    EXPECT_COLOURS(s, (mem::Legend{{' ', 14, 1}}), "");
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(s.cursorRow, 1);
    EXPECT_EQ(rig.console().currentAttribute(), 0x1E);
    EXPECT_EQ(rig.console().normalAttribute(), 0x1E);
}

// Three colours are in play: 7 on 0 for the cleared cells, red as the current colour and 3 on 0 as
// the normal one.
TEST(Clear, ClearPlainBlanksGreyOnBlackAndKeepsTheColours) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(3, 0);
        c.say("<RED>");
        c.locate(10, 10);
        // It also homes the cursor, so the x lands at 1,1 although the cursor was at 10,10. The x
        // is red because the current colour outlives the clear.
        c.clearPlain();
        c.say("x");
        // Ending a line sets the current colour back to the normal one, so the y is in colour 3 on
        // row 2.
        c.sayLine("");
        c.say("y");
    });
    const mem::Screen s = rig.screen();
    EXPECT_SCREEN(s, "x\ny");
    EXPECT_COLOURS(s, (mem::Legend{{' ', 7, 0}, {'r', 4, 0}, {'c', 3, 0}}), "r\nc");
}

TEST(Locate, PositionsAreColumnFirstAndOneBased) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(7, 0);
        c.locate(80, 25);
        c.write("z");  // wraps and scrolls: see below; here only the position matters
        // With column and row swapped, the a would land in column 2 of row 3.
        c.locate(3, 2);
        c.say("a");
    });
    EXPECT_EQ(rig.screen().row(2), "  a");
    EXPECT_EQ(rig.console().cursorColumn(), 4);
    EXPECT_EQ(rig.console().cursorRow(), 2);
}

TEST(Locate, OffTheScreenGoesToTheNearestCell) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(7, 0);
        // Each coordinate is brought into range by itself: 0,0 becomes 1,1, and 200,30 below
        // becomes 80,25.
        c.locate(0, 0);
        c.say("a");
    });
    EXPECT_EQ(rig.screen().charAt(1, 1), 'a');
    rig.perform([](con::Console& c) {
        c.locate(200, 30);
        // Writing in column 80 of row 25 wraps at once and scrolls, so the b moves up to row 24.
        // The carriage return then acts on the new bottom row and leaves it alone.
        c.write("b\r");
    });
    EXPECT_EQ(rig.screen().charAt(80, 24), 'b');  // written on row 25, then scrolled up by the wrap
}

TEST(Write, CellsKeepTheirColoursAndCrLfBelAct) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(7, 0);
        c.drawBox(1, 4, 4, 3, 6, 1, 1);  // red field under the text
        // write must ignore this colour. A cyan cell would not match the legend's r, which stands
        // for 4 on 4.
        c.say("<CYAN>");
        c.locate(1, 2);
        // a and b fill columns 1 and 2, the return goes back to column 1 and c replaces a. The
        // line feed moves down without changing the column, so d lands at column 2 of row 3, over
        // the box's bottom edge. The bell character rings and takes no cell, leaving the cursor at
        // 3,3.
        c.write("ab\rc\nd\a");
    });
    const mem::Screen s = rig.screen();
    EXPECT_SCREEN(s, R"(
┌────┐
cb   │
└d───┘)");
    EXPECT_COLOURS(s, (mem::Legend{{' ', 7, 0}, {'r', 4, 4}}), R"(
rrrrrr
rrrrrr
rrrrrr)");
    EXPECT_EQ(rig.terminal().bells(), 1);
    EXPECT_EQ(s.cursorColumn, 3);
    EXPECT_EQ(s.cursorRow, 3);
}

TEST(Write, LineFeedOnTheBottomRowScrollsAndKeepsTheColumn) {
    mem::MemoryRig rig;
    letterRows(rig, 0x07);
    rig.perform([](con::Console& c) {
        // Sets the normal colour too, and that is what a scroll uses to blank the new row.
        c.setColour(14, 1);
        c.locate(5, 25);
        // ab takes columns 5 and 6 of row 25. The line feed scrolls and stays in column 7, so cd
        // takes columns 7 and 8 of the new row.
        c.write("ab\ncd");
    });
    const mem::Screen s = rig.screen();
    // Row 1 was A before; B in its place means exactly one scroll.
    EXPECT_EQ(s.row(1), std::string(80, 'B'));
    EXPECT_EQ(s.row(24), "YYYYabYY" + std::string(72, 'Y'));
    EXPECT_EQ(s.row(25), "      cd");
    EXPECT_EQ(s.attrAt(1, 25), 0x1E) << "the new row is blanked in the normal colour";
    EXPECT_EQ(s.attrAt(8, 25), 0x1E) << "write takes the colour of the cell it lands on";
    EXPECT_EQ(s.cursorColumn, 9);
    EXPECT_EQ(s.cursorRow, 25);
}

TEST(Write, BeepRingsWithoutMovingAnything) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.locate(5, 5);
        c.beep();
        c.beep();
    });
    EXPECT_EQ(rig.terminal().bells(), 2);
    // A new terminal's text serves as the reference for a screen nothing was written on.
    EXPECT_EQ(rig.screen().text(), mem::MemoryTerminal().screen().text());
    EXPECT_EQ(rig.console().cursorColumn(), 5);
}

TEST(Wrap, ColumnEightyMovesToTheNextRow) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(7, 0);
        c.locate(78, 3);
        // a, b and c fill columns 78 to 80, and d goes to column 1 of row 4.
        c.say("abcd");
    });
    const mem::Screen s = rig.screen();
    EXPECT_EQ(s.row(3), std::string(77, ' ').append("abc"));
    EXPECT_EQ(s.row(4), "d");
    EXPECT_EQ(s.cursorColumn, 2);
    EXPECT_EQ(s.cursorRow, 4);
}

TEST(Wrap, ExactlyEightyCharactersEndOnTheNextRow) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(7, 0);
        c.locate(1, 11);
        // The wrap happens as soon as column 80 is filled, not when the next character arrives.
        // The cursor is therefore already on row 12, and the line end below takes it to row 13,
        // leaving row 12 empty.
        c.write(std::string(80, '=').c_str());
        c.write("\r\n");
    });
    EXPECT_EQ(rig.screen().row(11), std::string(80, '='));
    EXPECT_EQ(rig.screen().cursorRow, 13);
    EXPECT_EQ(rig.screen().cursorColumn, 1);
}

TEST(Scroll, WrapFromTheLastCellScrollsOnce) {
    mem::MemoryRig rig;
    letterRows(rig, 0x07);
    rig.perform([](con::Console& c) {
        c.setColour(3, 0);
        c.locate(80, 25);
        // The z fills the last cell while red is the current colour, so the scroll that follows
        // must choose between the tag's colour and the normal one.
        c.say("<RED>z");
    });
    const mem::Screen s = rig.screen();
    EXPECT_EQ(rig.terminal().scrolls(), 1);
    // The z was written on row 25 and moved up with its row.
    EXPECT_EQ(s.row(24), std::string(79, 'Y').append("z"));
    EXPECT_EQ(s.row(25), "");
    EXPECT_EQ(s.attrAt(1, 25), 0x03) << "scrolled in the normal colour, not the tag's";
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(s.cursorRow, 25);
}

TEST(Scroll, SayLineOnTheBottomRowScrollsAndStaysThere) {
    mem::MemoryRig rig;
    letterRows(rig, 0x07);
    rig.perform([](con::Console& c) {
        c.setColour(14, 0);
        c.locate(1, 25);
        // It overwrites the first four cells of the Y row, and its line end scrolls. The second
        // call scrolls again, so rows A and B are lost and C is on top.
        c.sayLine("<RED>last");
        c.sayLine("again");
    });
    const mem::Screen s = rig.screen();
    // After two scrolls "last" is on row 23 with the rest of the Y row behind it, "again" is on
    // row 24, and row 25 is blank.
    EXPECT_SCREEN(s, R"(
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC
DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD
EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE
FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF
GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG
HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH
IIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIIII
JJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJ
KKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKKK
LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLL
MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM
NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN
OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO
PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP
QQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQQ
RRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRR
SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS
TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT
UUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUUU
VVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVVV
WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW
XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX
lastYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
again
)");
    // The Y cells behind "last" keep 7 on 0, since sayLine colours just the cells it writes. Rows
    // 24 and 25 came in by scrolling and are 14 on 0 across all 80 columns.
    EXPECT_COLOURS(s, (mem::Legend{{' ', 7, 0}, {'r', 4, 0}, {'y', 14, 0}}), R"(






















rrrr
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy)");
    EXPECT_EQ(s.cursorColumn, 1);
    EXPECT_EQ(s.cursorRow, 25);
}

// However many characters, colour changes or line ends an operation handles, it places the
// terminal's cursor once, at its end; those that leave the position alone do not place it.
TEST(Cursor, EachOperationMovesTheTerminalCursorOnce) {
    mem::MemoryRig rig;
    struct Step {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*run)(con::Console&);
        int moves;
    };
    const Step steps[] = {
        {"say", [](con::Console& c) { c.say("a fairly long text that <RED>changes colour"); }, 1},
        {"sayLine", [](con::Console& c) { c.sayLine("text"); }, 1},
        {"write", [](con::Console& c) { c.write("ab\r\ncd"); }, 1},
        {"sayNumber", [](con::Console& c) { c.sayNumber(-1234567); }, 1},
        {"locate", [](con::Console& c) { c.locate(9, 9); }, 1},
        {"clearScreen", [](con::Console& c) { c.clearScreen(1, 2); }, 1},
        {"clearPlain", [](con::Console& c) { c.clearPlain(); }, 1},
        {"drawBox", [](con::Console& c) { c.drawBox(1, 1, 2, 5, 5, 3, 3); }, 0},
        {"setColour", [](con::Console& c) { c.setColour(1, 2); }, 0},
        {"beep", [](con::Console& c) { c.beep(); }, 0},
    };
    for (const Step& step : steps) {
        // The steps share one rig and the counter keeps running, so each is judged by the
        // difference it makes.
        const int before = rig.terminal().cursorMoves();
        rig.perform(step.run);
        EXPECT_EQ(rig.terminal().cursorMoves() - before, step.moves) << step.name;
    }
}

TEST(Cursor, HideAndShowReachTheTerminal) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) { c.hideCursor(); });
    EXPECT_FALSE(rig.terminal().cursorVisible());
    rig.perform([](con::Console& c) { c.showCursor(); });
    EXPECT_TRUE(rig.terminal().cursorVisible());
}

TEST(Resync, TakesTheCursorAChildLeftAndTheAdapterKind) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(14, 0);
        c.locate(1, 6);
    });
    // Written past the console, as a child program would. It starts at 1,6, where locate left the
    // cursor, and ends after 15 characters on row 7, at column 16, while the console still
    // believes it is at 1,6.
    rig.terminal().ttyWrite("Insert new diskette\r\nand press ENTER");
    rig.terminal().setMonochrome(true);
    rig.perform([](con::Console& c) {
        // Must come before the next output: it reads back both the cursor and the adapter kind,
        // and without it the mark would land on row 6.
        c.resync();
        c.say("<underline>!");
    });
    const mem::Screen s = rig.screen();
    EXPECT_EQ(s.row(7), "and press ENTER!");
    // On a monochrome adapter underline is attribute 0x01, so this also proves that the new
    // adapter kind was taken over.
    EXPECT_EQ(s.attrAt(16, 7), 0x01);
    EXPECT_EQ(s.attrAt(1, 7), 0x0E) << "the child's text keeps the cells' colours";
}

TEST(Resync, AdoptCursorTakesThePositionTheProgramFinds) {
    mem::MemoryRig rig;
    // Stands for the command line already on the screen when a program starts; the cursor is then
    // at column 1 of row 2.
    rig.terminal().ttyWrite("C:\\>KELTRO\r\n");
    rig.perform([](con::Console& c) {
        c.adoptCursor();
        c.say("x");
    });
    EXPECT_EQ(rig.screen().row(2), "x");
}

TEST(SystemOutput, HandsOffAndBackWhileWritesStillReachTheCells) {
    mem::MemoryRig rig;
    // Each step is a perform of its own, so the terminal's state can be checked between them.
    rig.perform([](con::Console& c) { c.useSystemOutput(); });
    EXPECT_TRUE(rig.terminal().systemOutputOn());
    rig.perform([](con::Console& c) { c.sayLine("during"); });
    rig.perform([](con::Console& c) { c.useDirectOutput(); });
    EXPECT_FALSE(rig.terminal().systemOutputOn());
    // Going over to system output and coming back count together as one hand-off.
    EXPECT_EQ(rig.terminal().handOffs(), 1);
    EXPECT_EQ(rig.screen().row(1), "during");
}

TEST(Keys, ReadKeyTakesTypedAheadKeysFirstAndWaitKeyDiscardsThem) {
    mem::MemoryRig rig;
    // zy was typed before the program asked, ab comes while it waits.
    rig.typeAhead("zy").keys("ab");
    con::Key first = 0, second = 0;
    rig.perform([&](con::Console& c) {
        first = c.readKey();
        // Throws away the y still in the buffer and then waits for a fresh key, the a. The b stays
        // queued, hence one discarded and one unused key.
        second = c.waitKey();
    });
    EXPECT_EQ(first, 'z');
    EXPECT_EQ(second, 'a');
    EXPECT_EQ(rig.terminal().discardedKeys(), 1);
    EXPECT_EQ(rig.unusedKeys(), 1u);
}

TEST(Keys, ExtendedKeysArriveAsScanCodeTimes256) {
    mem::MemoryRig rig;
    rig.key(con::keyF1).key(con::keyEsc);
    con::Key keys[2] = {};
    rig.perform([&](con::Console& c) {
        keys[0] = c.readKey();
        keys[1] = c.readKey();
    });
    // F1 has scan code 0x3B, and 0x3B times 256 is 0x3B00. The low byte is 0, so such a key cannot
    // be mistaken for a character; Esc arrives as its plain code 27.
    EXPECT_EQ(keys[0], 0x3B00);
    EXPECT_EQ(keys[1], 27);
}

TEST(Pause, WaitsTheTicksAskedAcrossTheWrap) {
    mem::MemoryRig rig;
    // 16 ticks short of the 32-bit wrap, so the counter passes 0 during the first pause and stands
    // at 39 after it. Waiting for the counter to exceed a fixed end value would go wrong here.
    rig.terminal().setTicks(0xFFFFFFF0u);
    rig.perform([](con::Console& c) {
        c.pause(55);
        c.pause(36);
        c.pause(0);
    });
    // The sum on the right wraps as well: 55 + 36 = 91 ticks from the start is 75.
    EXPECT_EQ(rig.terminal().ticks(), 0xFFFFFFF0u + 91u);
    EXPECT_EQ(rig.terminal().ticksWaited(), 91u);
    // A pause of 0 is still passed to the terminal, though it adds no ticks.
    EXPECT_EQ(rig.terminal().pauses(), (std::vector<uint32_t>{55, 36, 0}));
}

}  // namespace
