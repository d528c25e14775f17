// The reformat menu over the saved main menu, its keys, the reformat run and its differences
// from the new-diskette run, the effects of a table that has them, and the saved screen's
// memory; on the fixture's reformat menu.
#include <gtest/gtest.h>
#include <string.h>

#include "engine/texts.hpp"
#include "tests/engine/fixture.hpp"
#include "tests/engine/pictures.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

const engine::ReformatJob& reformatJob(const engine::Edition& edition, char letter) {
    for (const engine::ReformatJob& job : edition.reformatMenu->jobs)
        if (job.letter == letter) return job;
    throw std::logic_error("no such reformat job");
}

TEST(ReformatMenu, OpensOverTheMainMenuAndRestoresItByteForByte) {
    ScreenRig rig;
    rig.keys("xG").key(con::keyEsc).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    // Over the main menu as it stood, the retry prompt of the wrong key included.
    const mem::Screen& menu = rig.screenAtRead(3);
    EXPECT_SCREEN(menu, withRow(fixtureReformatMenu, 24, fixtureRetryRow));
    EXPECT_COLOURS(menu, legend, fixtureReformatMenuColours);
    EXPECT_FALSE(menu.cursorVisible);
    // ESC: the main menu as it was when G was pressed, retry prompt included, and its next
    // key is read at once.
    EXPECT_EQ(rig.reads(), 4);
    EXPECT_TRUE(sameCells(rig.screenAtRead(4), rig.screenAtRead(2)));
    EXPECT_FALSE(rig.screenAtRead(4).cursorVisible);
    EXPECT_EQ(rig.os().allocations(), 1);
    EXPECT_EQ(rig.os().allocationSizes(), std::vector<uint16_t>{sizeof(con::SavedScreen)});
    EXPECT_EQ(rig.os().releases(), 1);
    EXPECT_EQ(rig.os().blocksHeld(), 0u);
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
    struct Case {
        const engine::Edition* edition;
        con::Key key;
        char job;  // 0: back to the main menu
    };
    // The table's back keys are ESC, X and x; its fallback is B; C is nothing of its own.
    const engine::Edition* e = &fixture::edition;
    const Case cases[] = {
        {e, 'X', 0},         {e, 'x', 0},   {e, con::keyEsc, 0}, {e, 'A', 'A'},   {e, 'a', 'A'},
        {e, 'B', 'B'},       {e, 'b', 'B'}, {e, 'E', 'E'},       {e, 'e', 'E'},   {e, 'C', 'B'},
        {e, 'c', 'B'},       {e, '1', 'B'}, {e, ' ', 'B'},       {e, con::keyEnter, 'B'},
        {e, con::keyF1, 'B'}, {e, con::keyUp, 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition->name) + ", key " + std::to_string(c.key));
        const engine::FormatJob* opener = nullptr;
        for (const engine::FormatJob& job : c.edition->jobs)
            if (job.kind == engine::JobKind::ReformatMenu) opener = &job;
        ASSERT_NE(opener, nullptr);
        ScreenRig rig;
        rig.keys(std::string(1, opener->letter)).key(c.key);
        if (c.job != 0) rig.keys("0\r");
        rig.key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(*c.edition), 0);
        EXPECT_EQ(rig.unusedKeys(), 0u);
        if (c.job == 0) {
            EXPECT_EQ(rig.reads(), 3);
        } else {
            EXPECT_EQ(rig.screenAtRead(3).row(7), placed(reformatJob(*c.edition, c.job).run.countPrompt));
            EXPECT_EQ(rig.reads(), 5);
        }
        // Whichever way, the main menu comes back as it was, without a redraw.
        EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
        EXPECT_EQ(rig.commands(), 0);
        EXPECT_EQ(rig.os().blocksHeld(), 0u);
    }
}

TEST(ReformatRun, ChecksTheDriveFormatsAndRemovesInYellow) {
    ScreenRig rig;
    rig.keys("GA2\r").keys(" ").keys(" ").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    const engine::ReformatJob& job = reformatJob(fixture::edition, 'A');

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
        engine::runReformatJob(c, s, fixture::edition, reformatJob(fixture::edition, 'B'));
    });
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    EXPECT_EQ(rig.terminal().discardedKeys(), 1);
    EXPECT_NE(rig.screenAtRead(rig.reads()).label.find("'k'"), std::string::npos);
    EXPECT_EQ(rig.commands(), 2);
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

TEST(ReformatRun, EachJobWarnsWithItsOwnScreenInTheRunsYellow) {
    struct Case {
        const engine::Edition* edition;
        char job;
        const char* firstLine;
    };
    const char* reformat = "           WARNING! A REFORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!";
    const char* format = "           WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!";
    // The fixture's job A has the warning that names a reformat; B and E the standard one.
    const Case cases[] = {
        {&fixture::edition, 'A', reformat},
        {&fixture::edition, 'B', format},
        {&fixture::edition, 'E', format},
        {&fixture::animated, 'A', reformat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edition->name) + " " + c.job);
        ScreenRig rig;
        rig.keys("1\r ").keys("k");
        rig.os().exitCodes({4});
        rig.perform([&](con::Console& con, sys::Services& s) {
            engine::runReformatJob(con, s, *c.edition, reformatJob(*c.edition, c.job));
        });
        EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
        const mem::Screen& warning = rig.screenAtRead(4);
        EXPECT_EQ(warning.row(7), c.firstLine);
        EXPECT_EQ(warning.attrAt(12, 7), con::attribute(4, 0));
        // Every other row is the standard warning's, in the reformat run's yellow.
        EXPECT_SCREEN(warning, withRow(standardWarningScreen, 7, c.firstLine));
        const std::string colours = recoloured(standardWarningColours, 'C', 'Y');
        // The first line is red from its tag in column 11 to its end.
        const size_t length = strlen(c.firstLine);
        EXPECT_COLOURS(warning, legend,
                       withRow(colours, 7, std::string(10, 'g') + std::string(length - 10, 'R') + std::string(80 - length, 'g')));
        // The effect's pauses come first; then the pause after the diskette, then the last.
        const mem::Screen& resumed = rig.screenAtPause(rig.terminal().count(mem::Moment::Pause) - 1);
        EXPECT_SCREEN(resumed, resumeLines);
        // A format error needs no removal line and no diskette check.
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, reformatJob(*c.edition, c.job).run.drive));
    }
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
        engine::runReformatJob(c, s, fixture::edition, reformatJob(fixture::edition, 'E'));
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
    struct Case {
        const char* keys;
        std::vector<uint32_t> pauses;  // before the exit's edgesIn
    };
    const std::vector<uint32_t> none;
    const Case cases[] = {
        {"G\x1b", none},                                          // the reformat menu alone
        {"D0\r", std::vector<uint32_t>(12, 1)},                   // middleOut
        {"d\r", std::vector<uint32_t>(12, 1)},
        {"GA0\r", std::vector<uint32_t>(20, 2)},                  // centreOpen
        {"GC\x1b", std::vector<uint32_t>(20, 2)},                 // the fallback, its count empty
        {"GB1\r\x1b", std::vector<uint32_t>(20, 2)},              // ESC at the insert line
        {"GE0\r", std::vector<uint32_t>(20, 2)},                  // the checked job alike
        {"Sx", std::vector<uint32_t>(7, 2)},                      // blinds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScreenRig rig;
        rig.keys(c.keys).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(fixture::animated), 0);
        std::vector<uint32_t> expected = c.pauses;
        expected.insert(expected.end(), 20, 2);  // edgesIn at the end
        EXPECT_EQ(rig.terminal().pauses(), expected);
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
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
