// drawBox, and saving and restoring the whole screen.
#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"

namespace {

// The main menu's frame: shadow, panel and field over a yellow-on-blue screen.
TEST(DrawBox, ThreeOverlappingBoxesMakeTheMenuFrame) {
    // One rig holds one terminal and one console. Each perform runs its lambda on that console, so
    // cells, cursor and colours set here are still there for the checks below.
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        // This sets both the current and the normal colour to 14 on 1, attribute 0x1E (background
        // times 16 plus foreground). The checks at the end expect that value unchanged by the
        // boxes.
        c.clearScreen(14, 1);
        // The cursor is parked at a place where no box has a corner, so a box that moved the
        // cursor to its own start or end would be noticed.
        c.locate(7, 7);
        // The arguments run style, foreground, background, height, width, column, row. Here 19
        // rows by 49 columns from column 19, row 4 cover columns 19 to 67 and rows 4 to 22. Boxes
        // must be drawn back to front, because each one overwrites what lies under it.
        c.drawBox(1, 0, 0, 19, 49, 19, 4);
        // Same size as the shadow but three columns further left and one row higher: columns 16 to
        // 64, rows 3 to 21. What stays visible of the shadow is columns 65 to 67 on the right and
        // row 22 below.
        c.drawBox(2, 15, 6, 19, 49, 16, 3);
        // The field covers columns 18 to 62 and rows 4 to 20. Its border has the same colour as
        // its background, so it cannot be seen on a real screen, yet its line characters are in
        // the cells and the picture below must show them.
        c.drawBox(1, 4, 4, 17, 45, 18, 4);
    });
    const mem::Screen s = rig.screen();
    // The text starts with a line break that is not part of the picture, so the frame's top edge
    // on the third blank-counted line is row 3. Inside each box the old characters are gone: a box
    // blanks its interior as well as drawing its border, which is why no shadow line shows through
    // the panel.
    EXPECT_SCREEN(s, R"(


               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
)");
    // One letter per cell, looked up in the legend. The k cells at columns 65 to 67 start on row
    // 4, not row 3, and the last k row begins at column 19, which pins down the shadow's offset in
    // both directions.
    EXPECT_COLOURS(s, (mem::Legend{{'.', 14, 1}, {'k', 0, 0}, {'w', 15, 6}, {'r', 4, 4}}), R"(
................................................................................
................................................................................
...............wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww................
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrwwkkk.............
...............wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwkkk.............
..................kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.............
................................................................................
................................................................................
................................................................................)");
    EXPECT_EQ(s.cursorColumn, 7) << "a box does not move the cursor";
    EXPECT_EQ(s.cursorRow, 7);
    // The boxes used 0 on 0, 15 on 6 and 4 on 4, so any of those leaking into the console's state
    // would show up here as something other than 0x1E.
    EXPECT_EQ(rig.console().currentAttribute(), 0x1E) << "nor change the colour";
    EXPECT_EQ(rig.console().normalAttribute(), 0x1E);
}

// Boxes reaching past the edges are clipped; any style but 1 is the double line; the
// smallest box is its four corners.
TEST(DrawBox, ClippedAtTheEdgesAndOtherStylesAreDouble) {
    // All the boxes go on one screen, placed so that none overlaps another; each can then be
    // checked in the same picture.
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearPlain();
        // Columns 75 to 84 and rows 23 to 26 are asked for. Columns 81 to 84 and row 26 do not
        // exist, so six columns by three rows remain, with the left border and top edge but no
        // right or bottom edge.
        c.drawBox(1, 2, 0, 4, 10, 75, 23);
        // A negative start counts as a position off the screen and is not moved to the edge.
        // Columns -2 to 3 and rows -1 to 1 leave just three cells of the bottom edge on row 1: two
        // line characters and the right corner at column 3.
        c.drawBox(2, 1, 0, 3, 6, -2, -1);
        // With height 2 and width 2 there is no edge or interior between the corners, so the cells
        // at columns 40 and 41 of rows 10 and 11 are all corners.
        c.drawBox(1, 2, 0, 2, 2, 40, 10);
        c.drawBox(7, 1, 0, 3, 3, 10, 10);
        c.drawBox(1, 4, 4, 0, 10, 1, 20);  // nothing: no height
        c.drawBox(1, 4, 4, 5, -1, 1, 20);  // nothing: no width
    });
    const mem::Screen s = rig.screen();
    // The last two calls start at row 20, which must stay blank here and keep 7 on 0 in the colour
    // grid; a single cell drawn in their 4 on 4 would fail both checks or at least the second.
    EXPECT_SCREEN(s, R"(
══╝








         ╔═╗                           ┌┐
         ║ ║                           └┘
         ╚═╝










                                                                          ┌─────
                                                                          │
                                                                          │
)");
    // Cells no box touched must be 7 on 0, the colour clearPlain leaves. The interior of the style
    // 7 box, at column 11 and row 11, is blank but still takes the box's colour.
    EXPECT_COLOURS(s, (mem::Legend{{' ', 7, 0}, {'g', 2, 0}, {'b', 1, 0}}), R"(
bbb                                                                             
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
         bbb                           gg                                       
         bbb                           gg                                       
         bbb                                                                    
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                                
                                                                          gggggg
                                                                          gggggg
                                                                          gggggg)");
}

// The screen is filled past the console, saved, drawn over and restored twice, while the terminal
// counts how many cells are put.
TEST(SavedScreen, RestorePutsBackEveryCharacterAndColourOnce) {
    mem::MemoryRig rig;
    // Every character in a spread of attributes, blink included.
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column) {
            // A running index from 0 to 1999 in reading order, the same order in which the loop at
            // the end walks the saved cells.
            const int i = (row - 1) * con::columns + column - 1;
            // Because 7 is odd, multiplying by it modulo 256 gives each character value its own
            // attribute, so all 256 attributes occur too. Cell 300, for example, gets character 44
            // and attribute 2100 mod 256 = 52.
            rig.terminal().poke(column, row, con::Cell{static_cast<uint8_t>(i & 0xFF), static_cast<uint8_t>((i * 7) & 0xFF)});
        }
    const mem::Screen before = rig.screen();
    // Static storage lets the lambdas below use it although they capture nothing.
    static con::SavedScreen saved;
    rig.perform([](con::Console& c) { c.saveScreen(saved); });
    // Clearing, a box and a line of text change characters, colours and cursor, so a restore that
    // did nothing could not pass the comparison.
    rig.perform([](con::Console& c) {
        c.clearScreen(14, 1);
        c.drawBox(2, 15, 6, 10, 55, 13, 5);
        c.sayLine("over it");
    });
    // Counted after the drawing above, so that only the restore's own puts enter the difference.
    const long putsBefore = rig.terminal().puts();
    rig.perform([](con::Console& c) { c.restoreScreen(saved); });
    // 25 rows of 80 columns make 2000 puts: no cell is skipped and none is put twice.
    EXPECT_EQ(rig.terminal().puts() - putsBefore, con::rows * con::columns);
    EXPECT_TRUE(rig.screen().cells == before.cells);
    // Over a screen that already shows it, every cell is still put once.
    rig.perform([](con::Console& c) { c.restoreScreen(saved); });
    // The base count was taken before the first restore, hence twice 2000. Skipping cells that
    // already look right would leave the total short.
    EXPECT_EQ(rig.terminal().puts() - putsBefore, 2 * con::rows * con::columns);
    // Restoring must leave the saved copy as it was, so that it can be used again. The assertion
    // stops at the first differing cell instead of reporting up to 2000 of them.
    for (int i = 0; i < con::rows * con::columns; ++i)
        ASSERT_EQ(saved.cells[i], before.cells[static_cast<size_t>(i)]) << "cell " << i;
}

// Cursor and colours are changed between saving and restoring, so the test can tell values left
// alone from values put back.
TEST(SavedScreen, SaveAndRestoreLeaveCursorAndColoursAlone) {
    mem::MemoryRig rig;
    static con::SavedScreen saved;
    rig.perform([](con::Console& c) {
        c.clearScreen(3, 0);
        c.locate(20, 10);
        // At this moment the cursor is at 20,10 and the colour is 3 on 0. If these were saved with
        // the cells, the checks would find 20 and 0x03 instead of 5 and 0x1E.
        c.saveScreen(saved);
        c.setColour(14, 1);
        c.locate(5, 5);
        c.restoreScreen(saved);
    });
    EXPECT_EQ(rig.console().cursorColumn(), 5);
    EXPECT_EQ(rig.console().currentAttribute(), 0x1E);
}

}  // namespace
