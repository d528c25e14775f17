// The screen-blanking transitions: geometry step by step, timing, type-ahead.
#include <numeric>
#include <string>

#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"
#include "tests/support/pictures/transit.hpp"

namespace {

using namespace screentest;  // the pictures


// Rows filled with their own letter, yellow on blue, so that every blanked cell shows.
void letterRows(mem::MemoryRig& rig) {
    // Rows 1 to 25 become 'A' to 'Y'. The cells are poked straight into the terminal, so the
    // console's cursor and colours are not involved.
    for (int row = 1; row <= con::rows; ++row)
        for (int column = 1; column <= con::columns; ++column)
            rig.terminal().poke(column, row, con::Cell{static_cast<uint8_t>('A' + row - 1), 0x1E});
}

// The length of each wait in order, and their sum in ticks.
struct Played {
    std::vector<uint32_t> pauses;
    uint32_t ticks;
};

// Use a new rig for each call: the waits are read from the rig's terminal, not measured around
// this one transition.
Played play(mem::MemoryRig& rig, con::Effect effect) {
    letterRows(rig);
    rig.perform([&](con::Console& c) { c.transition(effect); });
    return {rig.terminal().pauses(), rig.terminal().ticksWaited()};
}

// The total is (steps - 1) * ticksBetween, as for centreOpen with 20 waits of 2 ticks, 40 in all.
// Change the three numbers together.
struct EffectCase {
    const char* name;
    con::Effect effect;
    int steps;
    uint32_t ticksBetween;
    uint32_t total;
};

class Transition : public ::testing::TestWithParam<EffectCase> {};

TEST_P(Transition, WaitsBetweenStepsAndEndsAllWhiteOnBlack) {
    const EffectCase& c = GetParam();
    mem::MemoryRig rig;
    const Played p = play(rig, c.effect);
    // Waits lie between steps, with none after the last: blinds has 8 steps and so 7 waits of 2
    // ticks. Comparing the whole list also catches a wait of the wrong length that leaves the sum
    // right.
    EXPECT_EQ(p.pauses, std::vector<uint32_t>(static_cast<size_t>(c.steps - 1), c.ticksBetween));
    EXPECT_EQ(p.ticks, c.total);
    // Rows left out of a picture must be blank, so the empty picture demands a wholly blank
    // screen.
    EXPECT_SCREEN(rig.screen(), "");
    // The legend knows white on black alone, so a cell left in another colour would show as '?'.
    // The parentheses keep the commas of the braces from splitting the macro's arguments.
    EXPECT_COLOURS(rig.screen(), (mem::Legend{{' ', 15, 0}}), "");
}

TEST_P(Transition, KeysTypedDuringItAreDiscarded) {
    const EffectCase& c = GetParam();
    mem::MemoryRig rig;
    // The 'q' waits before the transition starts, "ab" arrives in its first pause and ESC in its
    // second. Even blinds, with the fewest pauses, has 7, so both groups come due.
    rig.typeAhead("q").typedDuringPause("ab").typedDuringPause({con::keyEsc}).keys("z");
    con::Key next = 0;
    rig.perform([&](con::Console& con) {
        con.transition(c.effect);
        next = con.readKey();
    });
    // The 'z' is scripted for a read and not typed ahead, so discarding must leave it. The four
    // discarded keys are 'q', 'a', 'b' and ESC.
    EXPECT_EQ(next, 'z');
    EXPECT_EQ(rig.terminal().discardedKeys(), 4);
}

TEST_P(Transition, LeavesCursorAndColoursAlone) {
    const EffectCase& c = GetParam();
    mem::MemoryRig rig;
    rig.perform([](con::Console& con) {
        con.clearScreen(14, 1);
        con.locate(10, 20);
        // The tag makes the current colour 0x14 while the normal one stays 0x1E, so the checks
        // below can tell the two apart.
        con.say("<RED>");
    });
    // Counted after the setup, whose own cursor moves must not be blamed on the transition.
    // Comparing counts also catches a move that is undone again.
    const int moves = rig.terminal().cursorMoves();
    rig.perform([&](con::Console& con) { con.transition(c.effect); });
    EXPECT_EQ(rig.terminal().cursorMoves(), moves);
    EXPECT_EQ(rig.console().cursorColumn(), 10);
    EXPECT_EQ(rig.console().currentAttribute(), 0x14);
    EXPECT_EQ(rig.console().normalAttribute(), 0x1E);
}

// The lambda at the end puts the effect's name into the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Effects, Transition, ::testing::Values(
    EffectCase{"middleOut", con::Effect::middleOut, 13, 1, 12},
    EffectCase{"centreOpen", con::Effect::centreOpen, 21, 2, 40},
    EffectCase{"edgesIn", con::Effect::edgesIn, 21, 2, 40},
    EffectCase{"blinds", con::Effect::blinds, 8, 2, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// The snapshot at the start of pause n shows the screen after step n-1 (steps count from 0).
TEST(TransitionSteps, MiddleOutBlanksRowPairsFromTheMiddle) {
    mem::MemoryRig rig;
    play(rig, con::Effect::middleOut);
    // Pause 1 comes after step 0, so the number in a picture's name is one less than the pause
    // number.
    EXPECT_SCREEN(rig.screenAtPause(1), middleOutAfter0);
    EXPECT_SCREEN(rig.screenAtPause(6), middleOutAfter5);
    // Twelve steps of two rows each have blanked 24 of the 25 rows.
    EXPECT_SCREEN(rig.screenAtPause(12), middleOutAfter11);  // only row 25 is left for the last step
}

TEST(TransitionSteps, CentreOpenGrowsARectangleFromTheCentre) {
    mem::MemoryRig rig;
    play(rig, con::Effect::centreOpen);
    EXPECT_SCREEN(rig.screenAtPause(1), centreOpenAfter0);  // the 3x2 centre
    EXPECT_SCREEN(rig.screenAtPause(4), centreOpenAfter3);
    EXPECT_SCREEN(rig.screenAtPause(13), centreOpenAfter12);
    // The text picture cannot tell whether the blanked cells changed colour. Here the three
    // columns on rows 12 and 13 must be white on black already, with the rest still yellow on
    // blue.
    EXPECT_COLOURS(rig.screenAtPause(1), (mem::Legend{{'.', 14, 1}, {'w', 15, 0}}), R"(
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
......................................www.......................................
......................................www.......................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................
................................................................................)");
}

TEST(TransitionSteps, EdgesInClosesTowardsTheCentre) {
    mem::MemoryRig rig;
    play(rig, con::Effect::edgesIn);
    EXPECT_SCREEN(rig.screenAtPause(1), edgesInAfter0);  // column 80 alone
    EXPECT_SCREEN(rig.screenAtPause(11), edgesInAfter10);
    // Pause 19 of 20 shows the screen with two steps still to come.
    EXPECT_SCREEN(rig.screenAtPause(19), edgesInAfter18);
}

TEST(TransitionSteps, BlindsBlankOneColumnOfEveryStripe) {
    mem::MemoryRig rig;
    play(rig, con::Effect::blinds);
    // With one column of every stripe blanked in each of the 8 steps, a stripe is 8 columns wide,
    // and 10 of them fill the 80 columns.
    EXPECT_SCREEN(rig.screenAtPause(1), blindsAfter0);
    // This is the last pause, so one column of each stripe still shows its letters.
    EXPECT_SCREEN(rig.screenAtPause(7), blindsAfter6);
}

TEST(TransitionSteps, NoneDoesNothing) {
    mem::MemoryRig rig;
    // A key is waiting here so that a transition that discards without playing would be noticed.
    rig.typeAhead("k");
    letterRows(rig);
    // A copy taken beforehand, to compare cell by cell with the screen after the call.
    const mem::Screen before = rig.screen();
    rig.perform([](con::Console& c) { c.transition(con::Effect::None); });
    EXPECT_TRUE(rig.screen().cells == before.cells);
    EXPECT_TRUE(rig.terminal().pauses().empty());
    EXPECT_EQ(rig.terminal().discardedKeys(), 0) << "no effect, no discarding";
}

}  // namespace
