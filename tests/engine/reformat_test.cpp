// The reformat menu over the saved main menu, its keys, the reformat run and its differences
// from the new-diskette run, the effects of a table that has them, and the saved screen's
// memory; on the fixture's reformat menu.
#include <gtest/gtest.h>

#include "engine/texts.hpp"
#include "tests/engine/fixture.hpp"
#include "tests/engine/pictures.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/support/effect_checks.hpp"
#include "tests/support/reformat_checks.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

TEST(ReformatMenu, OpensOverTheMainMenuAndRestoresItByteForByte) {
    reformat::expectOpensOverTheMenu(fixture::edition, withRow(fixtureReformatMenu, 24, fixtureRetryRow),
                                     fixtureReformatMenuColours);
}

TEST(ReformatMenu, LeavesTheColourYellowOnBlue) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    rig.perform([](con::Console& c, sys::Services& s) {
        c.clearScreen(7, 0);
        engine::runReformatMenu(c, s, fixture::edition);
    });
    EXPECT_EQ(rig.console().currentAttribute(), con::attribute(14, 1));
    EXPECT_EQ(rig.console().normalAttribute(), con::attribute(14, 1));
    EXPECT_TRUE(blankIn(rig.screen(), 7, 0));
}

TEST(ReformatMenu, KeysChooseAJobTheFallbackOrTheWayBack) {
    // The table's back keys are ESC, X and x; its fallback is B; C is nothing of its own.
    const engine::Edition& e = fixture::edition;
    reformat::expectKeysLeadTo(e, 0, {'X', 'x', con::keyEsc});
    reformat::expectKeysLeadTo(e, 'A', {'A', 'a'});
    reformat::expectKeysLeadTo(e, 'B', {'B', 'b', 'C', 'c', '1', ' ', con::keyEnter, con::keyF1, con::keyUp});
    reformat::expectKeysLeadTo(e, 'E', {'E', 'e'});
}

TEST(ReformatRun, ChecksTheDriveFormatsAndRemovesInYellow) {
    ScreenRig rig;
    rig.keys("GA2\r").keys(" ").keys(" ").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    const engine::ReformatJob& job = reformat::job(fixture::edition, 'A');

    // Yellow on black, the header's tagged words in cyan.
    const mem::Screen& prompt = rig.screenAtRead(3);
    EXPECT_SCREEN(prompt, R"(

   Used diskettes, reformatted.
   Insert a formatted one.
              For increased speed, the disks are not unformatable.


    HOW MANY TO REFORMAT?
)");
    EXPECT_EQ(prompt.colourRow(2, legend), std::string(19, 'Y') + std::string(11, 'C') + std::string(50, 'Y'));
    EXPECT_EQ(prompt.colourRow(7, legend), std::string(80, 'Y'));
    EXPECT_TRUE(prompt.cursorVisible);

    const mem::Screen& insert = rig.screenAtRead(5);
    EXPECT_EQ(insert.row(10), "  INSERT USED DISKETTE NUMBER # 1 IN A: and PRESS ANY KEY TO BEGIN FORMAT.");
    EXPECT_EQ(insert.row(12), "                   ( Or press ESC to stop the reformat run )");
    EXPECT_EQ(insert.attrAt(20, 12), con::attribute(4, 0));
    EXPECT_FALSE(insert.cursorVisible);

    // The drive is asked before each FORMAT: the cyan check line stands meanwhile.
    EXPECT_EQ(rig.screenAtQuery(1).row(10), "                         ■ ■ ■  Checking drive A:  ■ ■ ■");
    EXPECT_EQ(rig.os().queriedDrives(), "AA");
    EXPECT_SCREEN(rig.screenAtCommand(1), R"(









    -   REFORMATTING DISKETTE # 1 OF 2 ON DRIVE A:   -

                          Approx. Run Time:  4 Seconds.
)");
    EXPECT_EQ(rig.screenAtCommand(1).attrAt(5, 10), con::attribute(14, 0));
    EXPECT_EQ(rig.os().runs()[0].path, comspec);
    EXPECT_EQ(rig.os().runs()[0].text, job.run.commandLine);
    EXPECT_SCREEN(rig.screenAtPause(1), R"(









                       REMOVE REFORMATTED DISKETTE FROM A:
)");
    EXPECT_SCREEN(rig.screenAtPause(3), R"(






    REFORMAT RUN DONE.
)");
    EXPECT_EQ(rig.terminal().pauses(),
              (std::vector<uint32_t>{fixture::reformatPause, fixture::reformatPause, engine::completePauseTicks}));
    EXPECT_EQ(rig.terminal().bells(), 3);
    // Then the saved main menu, cursor still hidden.
    EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
    EXPECT_FALSE(rig.screenAtRead(rig.reads()).cursorVisible);
}

TEST(ReformatRun, ADriveNotReadyIsToldOnceAndFormatRunsAnyway) {
    ScreenRig rig;
    // A key typed during the first FORMAT does not answer the second drive check.
    rig.keys("GB2\r ").typedDuringCommand("q").keys("k").key(con::keyEsc);
    rig.os().driveAnswers({true, false});
    rig.runEdition(fixture::edition);
    // Reads: G, B, 2, Enter, the first insert key, the second (typed ahead), the not-ready key.
    const mem::Screen& waiting = rig.screenAtRead(7);
    EXPECT_SCREEN(waiting, notReadyB);
    EXPECT_EQ(rig.terminal().discardedKeys(), 0);  // q was the second insert key
    EXPECT_EQ(rig.commands(), 2);
    EXPECT_EQ(rig.os().queriedDrives(), "BB");
}

TEST(ReformatRun, TheWaitAtANotReadyDriveDiscardsTypedAheadKeys) {
    ScreenRig rig;
    // Two keys typed during the first FORMAT: one answers the next insert line, the other
    // must not answer the not-ready line.
    rig.keys("2\r ").typedDuringCommand("  ").keys("k");
    rig.os().driveAnswers({true, false});
    rig.perform([](con::Console& c, sys::Services& s) {
        engine::runReformatJob(c, s, fixture::edition, reformat::job(fixture::edition, 'B'));
    });
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    EXPECT_EQ(rig.terminal().discardedKeys(), 1);
    EXPECT_NE(rig.screenAtRead(rig.reads()).label.find("'k'"), std::string::npos);
    EXPECT_EQ(rig.commands(), 2);
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

TEST(ReformatRun, EachJobWarnsWithItsOwnScreenInTheRunsYellow) {
    // The fixture's job A has the warning that names a reformat; B and E the standard one.
    reformat::expectWarning(fixture::edition, 'A', reformat::reformatErrorLine);
    reformat::expectWarning(fixture::edition, 'B', reformat::formatErrorLine);
    reformat::expectWarning(fixture::edition, 'E', reformat::formatErrorLine);
    reformat::expectWarning(fixture::animated, 'A', reformat::reformatErrorLine);
}

// However the reformat menu is left, the main menu's colours are set again before it comes
// back: a wrong key there writes its retry prompt and hints on blue, not on the run's black.
TEST(ReformatMenu, AWrongKeyAfterwardsWritesThePromptInTheMenuColours) {
    for (const char* keys : {"GB1\r ", "GB0\r", "G\x1b", "Gx", "GA1\r\x1b", "GE1\r "}) {
        SCOPED_TRACE(keys);
        ScreenRig rig;
        rig.keys(keys).keys("x").key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        const mem::Screen& retried = rig.screenAtRead(rig.reads());
        EXPECT_SCREEN(retried, withRow(fixtureMenu, 24, fixtureRetryRow));
        EXPECT_COLOURS(retried, legend, fixtureMenuColours);
        EXPECT_FALSE(retried.cursorVisible);
    }
}

TEST(ReformatRun, AJobWithTheDisketteCheckChecksTheDisketteAfterFormat) {
    ScreenRig rig;
    rig.keys("1\r ");
    rig.os().driveAnswers({true, true});
    rig.perform([](con::Console& c, sys::Services& s) {
        engine::runReformatJob(c, s, fixture::edition, reformat::job(fixture::edition, 'E'));
    });
    EXPECT_EQ(rig.os().queriedDrives(), "AA");
    EXPECT_EQ(rig.screenAtQuery(2).row(10), "                         ■ ■ ■  Checking Diskette  ■ ■ ■");
    EXPECT_EQ(rig.screenAtPause(1).row(10), "                        REMOVE FORMATTED DISKETTE FROM A:");
    EXPECT_EQ(rig.terminal().pauses(), (std::vector<uint32_t>{fixture::reformatPause, engine::completePauseTicks}));
}

TEST(ReformatRun, EndsAtOnceOnACountBelowOneOrEsc) {
    for (const char* typed : {"0\r", "-2\r", "\r", "40000\r", "\x1b"}) {
        SCOPED_TRACE(typed);
        ScreenRig rig;
        rig.keys("GA").keys(typed).key(con::keyEsc);
        rig.runEdition(fixture::edition);
        EXPECT_EQ(rig.commands(), 0);
        EXPECT_EQ(rig.os().queriedDrives(), "");
        EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
        EXPECT_FALSE(rig.screenAtRead(rig.reads()).cursorVisible);
    }
}

TEST(Effects, OncePerJobEvenWhenTheCountEndsItAndNoneForTheReformatMenu) {
    using effects::expectPauses;
    expectPauses(fixture::animated, "G\x1b", {});  // the reformat menu alone
    expectPauses(fixture::animated, "D0\r", effects::middleOut);
    expectPauses(fixture::animated, "d\r", effects::middleOut);
    expectPauses(fixture::animated, "GA0\r", effects::centreOpen);
    expectPauses(fixture::animated, "GC\x1b", effects::centreOpen);     // the fallback, its count empty
    expectPauses(fixture::animated, "GB1\r\x1b", effects::centreOpen);  // ESC at the insert line
    expectPauses(fixture::animated, "GE0\r", effects::centreOpen);      // the checked job alike
    expectPauses(fixture::animated, "Sx", effects::blinds);
}

TEST(ReformatMenu, NoMemoryForTheSavedScreenEndsTheProgramWithCodeEight) {
    ScreenRig rig;
    rig.os().failAllocation();
    rig.keys("G").key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), engine::allocationExitCode);
    EXPECT_EQ(rig.outcome(), mem::Outcome::Terminated);
    ASSERT_TRUE(rig.programEnd().has_value());
    EXPECT_EQ(rig.programEnd()->message, engine::allocationMessage);
    EXPECT_EQ(rig.exitCode(), 8);
    // Nothing drawn, nothing restored, no exit sequence: the main menu still stands.
    EXPECT_TRUE(sameCells(rig.screen(), rig.screenAtRead(1)));
    EXPECT_FALSE(rig.screen().cursorVisible);
    EXPECT_EQ(rig.unusedKeys(), 1u);
    EXPECT_EQ(rig.os().releases(), 0);
}

}  // namespace
}  // namespace screentest
