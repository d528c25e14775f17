// pyrdex, the one-drive edition, run whole on the memory platform: its menu and reformat menu
// as the operator sees them, the keys they take, and its reformat run, which ends each
// diskette with the diskette check.
#include <gtest/gtest.h>

#include "editions/editions.hpp"
#include "tests/support/screen_rig.hpp"
#include "tests/support/pictures/pyrdex.hpp"

namespace screentest {
namespace {

const engine::Edition& pyrdex = editions::pyrdex;

TEST(Pyrdex, MenuLeavesRows7And17EmptyAndEscEnds) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(pyrdex), 0);
    EXPECT_SCREEN(rig.screenAtRead(1), pyrdexMenu);
    EXPECT_COLOURS(rig.screenAtRead(1), legend, pyrdexMenuColours);
    EXPECT_FALSE(rig.screenAtRead(1).cursorVisible);
    EXPECT_TRUE(blankIn(rig.screen(), 14, 0));
    EXPECT_TRUE(rig.screen().cursorVisible);
    EXPECT_EQ(rig.screen().cursorColumn, 1);
    EXPECT_EQ(rig.screen().cursorRow, 1);
}

// F and G, which the two-drive editions have, and every other key that is no job letter.
TEST(Pyrdex, LettersBeyondEAndOtherKeysGiveTheRetryPrompt) {
    const con::Key wrong[] = {'F', 'G', 'f', 'Z', 'x', '1', ' ', con::keyEnter, con::keyF1, con::keyDown};
    ScreenRig rig;
    for (con::Key k : wrong) rig.key(k);
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(pyrdex), 0);
    const std::string retried = withRow(pyrdexMenu, 24, "   Press ESC               Select Letter From A thru E:");
    ASSERT_EQ(rig.reads(), 1 + static_cast<int>(std::size(wrong)));
    for (int n = 2; n <= rig.reads(); ++n) {
        EXPECT_SCREEN(rig.screenAtRead(n), retried);
        EXPECT_FALSE(rig.screenAtRead(n).cursorVisible);
    }
    // The retry prompt takes the select prompt's place and colours exactly.
    EXPECT_COLOURS(rig.screenAtRead(2), legend, pyrdexMenuColours);
    EXPECT_TRUE(rig.os().runs().empty());
}

TEST(Pyrdex, ReformatMenuStandsOneRowLowerWithItsOneEntry) {
    for (con::Key open : {con::Key('E'), con::Key('e')}) {
        SCOPED_TRACE(static_cast<char>(open));
        ScreenRig rig;
        rig.key(open).key(con::keyEsc).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(pyrdex), 0);
        EXPECT_SCREEN(rig.screenAtRead(2), pyrdexReformatMenu);
        EXPECT_COLOURS(rig.screenAtRead(2), legend, pyrdexReformatMenuColours);
        // ESC closes it over the main menu exactly as it was; the next key is read at once.
        ASSERT_EQ(rig.reads(), 3);
        EXPECT_TRUE(sameCells(rig.screenAtRead(3), rig.screenAtRead(1)));
        EXPECT_FALSE(rig.screenAtRead(3).cursorVisible);
        EXPECT_EQ(rig.os().allocations(), 1);
        EXPECT_EQ(rig.os().blocksHeld(), 0u);
        EXPECT_TRUE(rig.os().runs().empty());
    }
}

// The menu has no back key but ESC and no wrong key: every other key starts its one job.
TEST(Pyrdex, EveryKeyButEscStartsTheReformatJob) {
    const con::Key keys[] = {'A', 'a', 'B', 'C', 'c', 'x', '1', ' ', con::keyEnter, con::keyF1, con::keyUp};
    for (con::Key k : keys) {
        SCOPED_TRACE(k);
        ScreenRig rig;
        // ESC at the count prompt ends the run before any diskette.
        rig.key('E').key(k).key(con::keyEsc).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(pyrdex), 0);
        ASSERT_EQ(rig.reads(), 4);
        const mem::Screen& prompt = rig.screenAtRead(3);
        EXPECT_EQ(prompt.row(2), "            This proceedure REFORMATS USED DISKS at 720K or 1.44 Meg.");
        EXPECT_EQ(prompt.row(7), "              HOW MANY 3½ inch DISKETTES DO YOU WISH TO REFORMAT?");
        EXPECT_TRUE(prompt.cursorVisible);
        EXPECT_TRUE(sameCells(rig.screenAtRead(4), rig.screenAtRead(1)));
        EXPECT_FALSE(rig.screenAtRead(4).cursorVisible);
        EXPECT_TRUE(rig.os().runs().empty());
        EXPECT_EQ(rig.os().queriedDrives(), "");
    }
}

struct ReformatCase {
    const char* name;
    int exitCode;
    bool readyAfter;  // the diskette check's answer
    const char* closingPicture;
};

class PyrdexReformatRun : public ::testing::TestWithParam<ReformatCase> {};

// One diskette: the drive check before FORMAT, then by the exit code the warning (any code
// but 0) or the diskette check on drive A:, its answer deciding the closing line.
TEST_P(PyrdexReformatRun, EndsEachDisketteWithTheDisketteCheck) {
    const ReformatCase& c = GetParam();
    ScreenRig rig;
    rig.os().reply(c.exitCode).driveAnswers({true, c.readyAfter});
    rig.keys("EA1\r ");
    const bool keyWait = c.exitCode != 0 || !c.readyAfter;
    // A key typed while FORMAT runs must not answer a warning: the wait discards it first.
    if (keyWait) rig.typedDuringCommand("z").key('k');
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(pyrdex), 0);

    EXPECT_EQ(rig.interpreterLines(), std::vector<std::string>{"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"});
    EXPECT_EQ(rig.os().runs().at(0).path, comspec);
    EXPECT_EQ(rig.os().queriedDrives(), c.exitCode != 0 ? "A" : "AA");
    EXPECT_SCREEN(rig.screenAtRead(5), pyrdexReformatInsert);
    EXPECT_COLOURS(rig.screenAtRead(5), legend, pyrdexReformatInsertColours);
    EXPECT_FALSE(rig.screenAtRead(5).cursorVisible);
    EXPECT_SCREEN(rig.screenAtQuery(1), driveCheckA);
    EXPECT_SCREEN(rig.screenAtCommand(1), pyrdexReformatProgress);
    if (c.exitCode == 0) {
        EXPECT_SCREEN(rig.screenAtQuery(2), disketteCheck);
    }
    if (keyWait) {
        EXPECT_SCREEN(rig.screenAtRead(6), c.exitCode != 0 ? standardWarningScreen : disketteWarningA);
        EXPECT_COLOURS(rig.screenAtRead(6), legend,
                       c.exitCode != 0 ? recoloured(standardWarningColours, 'C', 'Y')
                                       : std::string(disketteWarningColours));
    }

    // The closing line stands alone during the 36-tick pause after the diskette.
    EXPECT_EQ(rig.terminal().pauses(), (std::vector<uint32_t>{36, 36}));
    EXPECT_SCREEN(rig.screenAtPause(1), c.closingPicture);
    EXPECT_SCREEN(rig.screenAtPause(2), withRow("\n", 7, "                      3½ DISKETTE REFORMAT RUN NOW COMPLETE."));
    // Back over the saved main menu, cursor hidden.
    EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
    EXPECT_FALSE(rig.screenAtRead(rig.reads()).cursorVisible);
    EXPECT_EQ(rig.unusedKeys(), 0u);
    EXPECT_EQ(rig.terminal().discardedKeys(), keyWait ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, PyrdexReformatRun,
    ::testing::Values(ReformatCase{"GoodDiskette", 0, true, removeFormattedA},
                      ReformatCase{"UnreadableDiskette", 0, false, composeMyself},
                      ReformatCase{"CannotStart", 1, true, resumeLines},
                      ReformatCase{"Break", 3, true, resumeLines},
                      ReformatCase{"FormatError", 4, true, resumeLines},
                      ReformatCase{"Declined", 5, true, resumeLines},
                      ReformatCase{"Code255", 255, true, resumeLines},
                      ReformatCase{"NotStarted", -1, true, resumeLines}),
    [](const auto& info) { return std::string(info.param.name); });

// A drive not ready before FORMAT is said once; after any key the run formats all the same and
// the diskette check that follows asks the drive afresh.
TEST(Pyrdex, DriveNotReadyBeforeTheReformatWaitsForAKeyAndGoesOn) {
    ScreenRig rig;
    rig.os().driveAnswers({false, true});
    rig.keys("EA1\r ").key(con::keyEsc).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(pyrdex), 0);
    EXPECT_SCREEN(rig.screenAtRead(6),
                  withRow("\n", 10, "         DRIVE A: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY..."));
    EXPECT_EQ(rig.os().queriedDrives(), "AA");
    EXPECT_EQ(rig.interpreterLines(), std::vector<std::string>{"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"});
    EXPECT_SCREEN(rig.screenAtCommand(1), pyrdexReformatProgress);
    EXPECT_SCREEN(rig.screenAtPause(1), removeFormattedA);
    EXPECT_EQ(rig.reads(), 7);
}

}  // namespace
}  // namespace screentest
