// The main menu: its frame and entries, wrong keys, the letter dispatch, the exit sequence and
// its effect, and a classic table's notice, plain title and Exit job; on the fixture's tables.
#include <gtest/gtest.h>

#include "tests/engine/fixture.hpp"
#include "tests/engine/pictures.hpp"
#include "tests/support/effect_checks.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

const std::string retryRow = fixtureRetryRow;

TEST(MainMenu, DrawsFrameEntriesHintsAndPromptInTheirColours) {
    // The effects come after the menu: the animated table draws the same one.
    for (const engine::Edition* edition : {&fixture::edition, &fixture::animated}) {
        SCOPED_TRACE(edition->name);
        ScreenRig rig;
        rig.key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(*edition), 0);
        EXPECT_SCREEN(rig.screenAtRead(1), fixtureMenu);
        EXPECT_COLOURS(rig.screenAtRead(1), legend, fixtureMenuColours);
        EXPECT_FALSE(rig.screenAtRead(1).cursorVisible);
    }
}

TEST(MainMenu, StartUpShrinksMemoryAndWritesDirectly) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    rig.runEdition(fixture::edition);
    EXPECT_EQ(rig.os().shrinks(), 1);
    EXPECT_FALSE(rig.terminal().systemOutputOn());
}

TEST(MainMenu, WrongKeyChangesOnlyThePromptLine) {
    const std::string retried = withRow(fixtureMenu, 24, retryRow);
    for (con::Key wrong : {con::Key('x'), con::Key('1'), con::keyEnter, con::keyF1, con::keyUp, con::Key('H'),
                           con::Key(' ')}) {
        SCOPED_TRACE(wrong);
        ScreenRig rig;
        rig.key(wrong).key(wrong).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        EXPECT_SCREEN(rig.screenAtRead(2), retried);
        EXPECT_COLOURS(rig.screenAtRead(2), legend, fixtureMenuColours);
        EXPECT_FALSE(rig.screenAtRead(2).cursorVisible);
        // A second wrong key changes nothing at all.
        EXPECT_TRUE(sameCells(rig.screenAtRead(3), rig.screenAtRead(2)));
        EXPECT_TRUE(rig.os().runs().empty());
        EXPECT_EQ(rig.terminal().bells(), 0);
    }
}

TEST(MainMenu, LettersInEitherCaseStartTheirJobs) {
    // d and D both open job D's count prompt; g and G the reformat menu over the menu.
    for (const char* keys : {"d", "D"}) {
        ScreenRig rig;
        rig.keys(keys).key(con::keyEsc).key(con::keyEsc);
        rig.runEdition(fixture::edition);
        EXPECT_EQ(rig.screenAtRead(2).row(7), placed(engine::findJob(fixture::edition, 'D')->run.countPrompt)) << keys;
    }
    for (const char* keys : {"g", "G"}) {
        ScreenRig rig;
        rig.keys(keys).key(con::keyEsc).key(con::keyEsc);
        rig.runEdition(fixture::edition);
        EXPECT_SCREEN(rig.screenAtRead(2), fixtureReformatMenu) << keys;
    }
}

TEST(FindJob, MatchesUpperAndLowerCaseOnly) {
    const engine::Edition& e = fixture::edition;
    for (char letter : {'D', 'S', 'G'}) {
        const engine::FormatJob* upper = engine::findJob(e, static_cast<con::Key>(letter));
        ASSERT_NE(upper, nullptr) << letter;
        EXPECT_EQ(upper->letter, letter);
        EXPECT_EQ(engine::findJob(e, static_cast<con::Key>(letter + 32)), upper);
    }
    // Letters between and beside the table's; '$' and '\'' are 'D' and 'G' with the case bit
    // cleared, which a match by masking would take for them.
    for (char other : {'A', 'E', 'F', 'H', 'T', '@', '$', '\''})
        EXPECT_EQ(engine::findJob(e, static_cast<con::Key>(other)), nullptr) << other;
    EXPECT_EQ(engine::findJob(fixture::classic, con::keyEsc), nullptr);
    for (int scan = 1; scan < 256; ++scan)
        EXPECT_EQ(engine::findJob(e, static_cast<con::Key>(scan * 256)), nullptr) << scan;
}

TEST(ExitSequence, EscLeavesABlankYellowScreenWithTheCursorHome) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    const mem::Screen end = rig.screen();
    EXPECT_TRUE(blankIn(end, 14, 0));
    EXPECT_TRUE(end.cursorVisible);
    EXPECT_EQ(end.cursorColumn, 1);
    EXPECT_EQ(end.cursorRow, 1);
    EXPECT_TRUE(rig.terminal().pauses().empty());  // a table without effects plays none
}

TEST(ExitSequence, TheExitEffectClosesTheMenuFromTheEdgesFirst) { effects::expectExitClosesFromTheEdges(fixture::animated); }

TEST(ClassicMenu, NoticeOncePlainTitleEscIsWrongAndTheExitJobEnds) {
    ScreenRig rig;
    // Any key passes the notice; ESC is a wrong letter; a job and back; then x ends.
    rig.keys("x").key(con::keyEsc).keys("N0\r").keys("x");
    EXPECT_EQ(rig.runEdition(fixture::classic), 0);
    const mem::Screen& notice = rig.screenAtRead(1);
    EXPECT_SCREEN(notice, fixtureClassicNotice);
    EXPECT_FALSE(notice.cursorVisible);
    // Plain title: yellow on blue like the rest of row 1.
    for (int column = 1; column <= con::columns; ++column)
        EXPECT_EQ(notice.attrAt(column, 1), con::attribute(14, 1)) << column;

    const mem::Screen& menu = rig.screenAtRead(2);
    EXPECT_SCREEN(menu, fixtureClassicMenu);
    for (int column = 1; column <= con::columns; ++column)
        EXPECT_EQ(menu.attrAt(column, 1), con::attribute(14, 1)) << column;
    EXPECT_FALSE(menu.cursorVisible);
    // ESC brings the retry prompt alone, no hint lines.
    EXPECT_SCREEN(rig.screenAtRead(3), withRow(fixtureClassicMenu, 24, fixtureClassicRetryRow));
    // After the job the menu comes back, not the notice.
    EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), menu));
    EXPECT_TRUE(blankIn(rig.screen(), 14, 0));
    EXPECT_TRUE(rig.screen().cursorVisible);
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

TEST(MainMenu, KeyTypedDuringTheLastPauseIsTheNextOptionKey) {
    ScreenRig rig;
    // One diskette of job D; x typed during the completion pause gives the retry prompt.
    rig.keys("D1\r").keys(" ").typedDuringPause("x").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    EXPECT_EQ(rig.screenAtRead(rig.reads()).row(24), retryRow);
}

}  // namespace
}  // namespace screentest
