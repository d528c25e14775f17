// The screen effects of a table that has them, as the operator sees them: once per job, blinds
// before the system diskette's screen, edgesIn at the exit. The numbers are the effects' own
// (their steps and ticks), not a table's; the engine's tests run these on their animated
// fixture, the editions' tests on keltro.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_rig.hpp"

namespace screentest::effects {

// middleOut before a new-diskette job: twelve waits of one tick.
inline const std::vector<uint32_t> middleOut(12, 1);
// centreOpen before a reformat job: twenty waits of two ticks.
inline const std::vector<uint32_t> centreOpen(20, 2);
// blinds before a system-diskette job: eight steps, seven waits of two ticks.
inline const std::vector<uint32_t> blinds(7, 2);
// edgesIn at the exit: 21 steps, twenty waits of two ticks.
inline const std::vector<uint32_t> edgesIn(20, 2);

// The keys, then ESC: the pauses are `before`, then the exit's edgesIn, and every key is read.
inline void expectPauses(const engine::Edition& edition, const char* keys, const std::vector<uint32_t>& before) {
    SCOPED_TRACE(keys);
    ScreenRig rig;
    rig.keys(keys).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(edition), 0);
    std::vector<uint32_t> expected = before;
    expected.insert(expected.end(), edgesIn.begin(), edgesIn.end());
    EXPECT_EQ(rig.terminal().pauses(), expected);
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

// The system-diskette job `letter`: blinds, all before FORMAT; none before the listing.
inline void expectBlindsBeforeTheGreenScreen(const engine::Edition& edition, char letter) {
    ScreenRig rig;
    rig.keys(std::string(1, letter)).keys("x").key(con::keyEsc);
    rig.runEdition(edition);
    std::vector<uint32_t> expected = blinds;
    expected.insert(expected.end(), edgesIn.begin(), edgesIn.end());
    EXPECT_EQ(rig.terminal().pauses(), expected);
    EXPECT_EQ(rig.screenAtCommand(1).ticks, 14u);
    EXPECT_EQ(rig.screenAtRead(2).ticks, 14u);
}

// ESC at the main menu: edgesIn closes it from the edges. Before the last step only the centre
// (columns 39 to 41, rows 12 and 13) still shows the menu; everything else is blank white on
// black, the cursor still hidden; then the exit's blank yellow screen, the cursor home.
inline void expectExitClosesFromTheEdges(const engine::Edition& edition) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(edition), 0);
    EXPECT_EQ(rig.terminal().pauses(), edgesIn);
    EXPECT_EQ(rig.terminal().ticks(), 40u);
    const mem::Screen& last = rig.screenAtPause(20);
    const mem::Screen& menu = rig.screenAtRead(1);
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column) {
            const bool centre = column >= 39 && column <= 41 && (row == 12 || row == 13);
            if (centre)
                EXPECT_EQ(last.cell(column, row), menu.cell(column, row)) << column << "," << row;
            else
                EXPECT_EQ(last.cell(column, row), (con::Cell{' ', con::attribute(15, 0)})) << column << "," << row;
        }
    EXPECT_FALSE(last.cursorVisible);
    const mem::Screen end = rig.screen();
    EXPECT_TRUE(blankIn(end, 14, 0));
    EXPECT_TRUE(end.cursorVisible);
    EXPECT_EQ(end.cursorColumn, 1);
    EXPECT_EQ(end.cursorRow, 1);
}

}  // namespace screentest::effects
