// The main menu: its frame and entries, wrong keys, the letter dispatch, the exit sequence, and
// the classic editions' notice, plain title and Exit job.
#include <gtest/gtest.h>

#include "editions/editions.hpp"
#include "tests/support/pictures/menus.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

const std::string retryRow = "   Press ESC               Select Letter From A thru G:";

TEST(MainMenu, DrawsFrameEntriesHintsAndPromptInTheirColours) {
    struct Case {
        const engine::Edition* edition;
        const char* picture;
    };
    for (const Case& c : {Case{&editions::tolmera, tolmeraMenu}, Case{&editions::keltro, keltroMenu},
                          Case{&editions::varnisk, varniskMenu}}) {
        SCOPED_TRACE(c.edition->name);
        ScreenRig rig;
        rig.key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(*c.edition), 0);
        EXPECT_SCREEN(rig.screenAtRead(1), c.picture);
        EXPECT_FALSE(rig.screenAtRead(1).cursorVisible);
    }
    ScreenRig rig;
    rig.key(con::keyEsc);
    rig.runEdition(editions::tolmera);
    EXPECT_COLOURS(rig.screenAtRead(1), legend, menuColours);
}

TEST(MainMenu, StartUpShrinksMemoryAndWritesDirectly) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    rig.runEdition(editions::tolmera);
    EXPECT_EQ(rig.os().shrinks(), 1);
    EXPECT_FALSE(rig.terminal().systemOutputOn());
}

TEST(MainMenu, WrongKeyChangesOnlyThePromptLine) {
    const std::string retried = withRow(tolmeraMenu, 24, retryRow);
    for (con::Key wrong : {con::Key('x'), con::Key('1'), con::keyEnter, con::keyF1, con::keyUp, con::Key('H'),
                           con::Key(' ')}) {
        SCOPED_TRACE(wrong);
        ScreenRig rig;
        rig.key(wrong).key(wrong).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(editions::tolmera), 0);
        EXPECT_SCREEN(rig.screenAtRead(2), retried);
        EXPECT_COLOURS(rig.screenAtRead(2), legend, menuColours);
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
        rig.runEdition(editions::tolmera);
        EXPECT_EQ(rig.screenAtRead(2).row(7), "               HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?")
            << keys;
    }
    for (const char* keys : {"g", "G"}) {
        ScreenRig rig;
        rig.keys(keys).key(con::keyEsc).key(con::keyEsc);
        rig.runEdition(editions::tolmera);
        EXPECT_EQ(rig.screenAtRead(2).row(8), "            ║ │   ■ ■ ■    R E F O R M A T   M E N U    ■ ■ ■   │ ║  │")
            << keys;
    }
}

TEST(FindJob, MatchesUpperAndLowerCaseOnly) {
    const engine::Edition& e = editions::tolmera;
    for (char letter = 'A'; letter <= 'G'; ++letter) {
        const engine::FormatJob* upper = engine::findJob(e, static_cast<con::Key>(letter));
        ASSERT_NE(upper, nullptr) << letter;
        EXPECT_EQ(upper->letter, letter);
        EXPECT_EQ(engine::findJob(e, static_cast<con::Key>(letter + 32)), upper);
    }
    EXPECT_EQ(engine::findJob(e, 'H'), nullptr);
    EXPECT_EQ(engine::findJob(e, 'h'), nullptr);
    EXPECT_EQ(engine::findJob(e, '@'), nullptr);
    EXPECT_EQ(engine::findJob(editions::pyrdex, 'F'), nullptr);
    EXPECT_EQ(engine::findJob(editions::keltroClassicA35, con::keyEsc), nullptr);
    for (int scan = 1; scan < 256; ++scan)
        EXPECT_EQ(engine::findJob(e, static_cast<con::Key>(scan * 256)), nullptr) << scan;
}

TEST(ExitSequence, EscLeavesABlankYellowScreenWithTheCursorHome) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(editions::tolmera), 0);
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    const mem::Screen end = rig.screen();
    EXPECT_TRUE(blankIn(end, 14, 0));
    EXPECT_TRUE(end.cursorVisible);
    EXPECT_EQ(end.cursorColumn, 1);
    EXPECT_EQ(end.cursorRow, 1);
    EXPECT_TRUE(rig.terminal().pauses().empty());  // no effect outside keltro
}

TEST(ExitSequence, KeltroClosesTheMenuFromTheEdgesFirst) {
    ScreenRig rig;
    rig.key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(editions::keltro), 0);
    // edgesIn: 21 steps, two ticks apart.
    EXPECT_EQ(rig.terminal().pauses(), std::vector<uint32_t>(20, 2));
    EXPECT_EQ(rig.terminal().ticks(), 40u);
    // Before the last step only the centre (columns 39 to 41, rows 12 and 13) still shows the
    // menu; everything else is blank white on black, the cursor still hidden.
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

TEST(ClassicMenu, NoticeOncePlainTitleEscIsWrongAndGExits) {
    ScreenRig rig;
    // Any key passes the notice; ESC is a wrong letter; a job and back; then G ends.
    rig.keys("x").key(con::keyEsc).keys("D0\r").keys("g");
    EXPECT_EQ(rig.runEdition(editions::keltroClassicA525), 0);
    const mem::Screen& notice = rig.screenAtRead(1);
    EXPECT_EQ(notice.row(1), " KELTRO  Ver. 1.02");
    EXPECT_EQ(notice.row(24), "                           Please Press ESC to Continue:");
    EXPECT_FALSE(notice.cursorVisible);
    // Plain title: yellow on blue like the rest of row 1.
    for (int column = 1; column <= con::columns; ++column)
        EXPECT_EQ(notice.attrAt(column, 1), con::attribute(14, 1)) << column;

    const mem::Screen& menu = rig.screenAtRead(2);
    EXPECT_EQ(menu.row(1), " KELTRO  Ver. 1.01");
    EXPECT_EQ(menu.row(23), "");
    EXPECT_EQ(menu.row(24), "                           Please Select Option Letter:");
    EXPECT_FALSE(menu.cursorVisible);
    // ESC brings the retry prompt alone, no hint lines.
    const mem::Screen& retry = rig.screenAtRead(3);
    EXPECT_EQ(retry.row(23), "");
    EXPECT_EQ(retry.row(24), "                           Select Letter From A thru G:");
    EXPECT_EQ(retry.row(1), " KELTRO  Ver. 1.01");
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
    rig.runEdition(editions::tolmera);
    EXPECT_EQ(rig.screenAtRead(rig.reads()).row(24), retryRow);
}

}  // namespace
}  // namespace screentest
