// The classic editions (DOS 3.1) run whole on the memory platform: the opening notice and the
// menus, the keys that end and do not end them, the listing screen of a system diskette, the
// "- DONE -" line whatever FORMAT answers, the command lines as the tables give them, and no
// drive query anywhere.
#include <gtest/gtest.h>

#include "editions/editions.hpp"
#include "tests/support/screen_rig.hpp"
#include "tests/support/pictures/classic.hpp"

namespace screentest {
namespace {

const engine::Edition& a35 = editions::keltroClassicA35;
const engine::Edition& a525 = editions::keltroClassicA525;

const char* const retryRow = "                           Select Letter From A thru G:";

// Both notices: only row 18 differs, and both say 1.02 on row 1.
TEST(Classic, NoticesShowTheirTextInsideTheMenuFrame) {
    ScreenRig first, second;
    first.keys("xG");
    second.keys("xG");
    EXPECT_EQ(first.runEdition(a35), 0);
    EXPECT_EQ(second.runEdition(a525), 0);
    EXPECT_SCREEN(first.screenAtRead(1), classicA35Notice);
    EXPECT_COLOURS(first.screenAtRead(1), legend, classicNoticeColours);
    EXPECT_SCREEN(second.screenAtRead(1),
                  withRow(classicA35Notice, 18, "               ║ │   KELTRO ver 2.01 with all the bells and  │ ║  │"));
    // The longer line on row 18 takes one more white-on-red cell.
    EXPECT_COLOURS(second.screenAtRead(1), legend,
                   withRow(classicNoticeColours, 18,
                           "bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrppkkkbbbbbbbbbbbbb"));
    EXPECT_FALSE(first.screenAtRead(1).cursorVisible);
    EXPECT_FALSE(second.screenAtRead(1).cursorVisible);
}

// A plain title in the menu's own colours, no exit hints under the frame; a525's menu says 1.01
// where its notice said 1.02.
TEST(Classic, MenusHaveAPlainTitleAndNoHintLines) {
    ScreenRig first, second;
    first.keys("xG");
    second.keys("xG");
    first.runEdition(a35);
    second.runEdition(a525);
    EXPECT_SCREEN(first.screenAtRead(2), classicA35Menu);
    EXPECT_SCREEN(second.screenAtRead(2), classicA525Menu);
    EXPECT_COLOURS(first.screenAtRead(2), legend, classicA35MenuColours);
    EXPECT_COLOURS(second.screenAtRead(2), legend, classicA525MenuColours);
    EXPECT_EQ(second.screenAtRead(1).row(1), " KELTRO  Ver. 1.02");
    EXPECT_EQ(second.screenAtRead(2).row(1), " KELTRO  Ver. 1.01");
}

// Whatever key answers "Please Press ESC to Continue: ", the menu follows and the key is not
// taken as an option: G at the notice does not end the program.
TEST(Classic, AnyKeyDismissesTheNotice) {
    const con::Key keys[] = {con::keyEsc, 'x', 'G', 'g', 'A', ' ', con::keyEnter, con::keyF1, con::keyLeft};
    for (con::Key k : keys) {
        SCOPED_TRACE(k);
        ScreenRig rig;
        rig.key(k).key('G');
        EXPECT_EQ(rig.runEdition(a35), 0);
        ASSERT_EQ(rig.reads(), 2);
        EXPECT_SCREEN(rig.screenAtRead(2), classicA35Menu);
        EXPECT_TRUE(rig.os().runs().empty());
    }
}

// After every kind of job and after wrong keys the menu is drawn afresh; the notice never again.
TEST(Classic, TheNoticeNeverReturns) {
    ScreenRig rig;
    rig.key('x')                          // the notice
        .keys("A0\r")                     // a count of 0: back at once
        .keys("D1\r ")                    // one diskette
        .keys("E").key('k')               // a system diskette and its listing
        .key(con::keyEsc).keys("Hz")      // wrong keys
        .keys("C").key(con::keyEsc)       // ESC at the count prompt
        .keys("B1\r").key(con::keyEsc)    // ESC at the insert line
        .key('g');
    EXPECT_EQ(rig.runEdition(a525), 0);
    EXPECT_EQ(rig.unusedKeys(), 0u);
    int menus = 0;
    for (const mem::Screen& s : rig.terminal().snapshots()) {
        if (&s == &rig.screenAtRead(1)) continue;
        EXPECT_EQ(s.text().find("Please Press ESC to Continue"), std::string::npos) << s.label;
        EXPECT_EQ(s.text().find("This version of KELTRO"), std::string::npos) << s.label;
        // Every menu, with the select or the retry prompt, carries the menu's own version.
        if (s.row(24).find("Select") != std::string::npos) {
            ++menus;
            EXPECT_EQ(s.row(1), " KELTRO  Ver. 1.01") << s.label;
        }
    }
    EXPECT_GT(menus, 5);
    EXPECT_SCREEN(rig.screenAtRead(rig.reads()), classicA525Menu);
}

class ClassicEnd : public ::testing::TestWithParam<const engine::Edition*> {};

// ESC is a wrong letter like any other; only G or g ends the program.
TEST_P(ClassicEnd, EscGivesTheRetryPromptAndGEndsWithABlankYellowScreen) {
    for (con::Key end : {con::Key('g'), con::Key('G')}) {
        SCOPED_TRACE(static_cast<char>(end));
        ScreenRig rig;
        rig.key('x').key(con::keyEsc).key(con::keyEsc).key('q').key(con::keyEsc).key(end);
        EXPECT_EQ(rig.runEdition(*GetParam()), 0);
        EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
        ASSERT_EQ(rig.reads(), 6);
        const mem::Screen& menu = rig.screenAtRead(2);
        EXPECT_EQ(menu.row(24), "                           Please Select Option Letter:");
        for (int n = 3; n <= 6; ++n) {
            const mem::Screen& retry = rig.screenAtRead(n);
            EXPECT_EQ(retry.row(23), "") << n;
            EXPECT_EQ(retry.row(24), retryRow) << n;
            EXPECT_FALSE(retry.cursorVisible) << n;
            for (int row = 1; row <= 23; ++row) EXPECT_EQ(retry.row(row), menu.row(row)) << n << ", row " << row;
        }
        EXPECT_TRUE(blankIn(rig.screen(), 14, 0));
        EXPECT_TRUE(rig.screen().cursorVisible);
        EXPECT_EQ(rig.screen().cursorColumn, 1);
        EXPECT_EQ(rig.screen().cursorRow, 1);
        EXPECT_TRUE(rig.os().runs().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothClassics, ClassicEnd, ::testing::Values(&a35, &a525),
                         [](const auto& info) { return info.param == &a35 ? std::string("a35") : std::string("a525"); });

const char* const notMadeLine = "   This diskette did NOT become a system diskette...FORMAT failed!";
const std::string notMadeColours = std::string(66, 'L') + std::string(14, 'Y');

// FORMAT asks its own questions on the green job screen; then the fixed file line stands on
// row 7, the ready line on row 10, the key line on row 13. No directory is listed.
TEST(Classic, SystemDisketteShowsTheFixedFileLine) {
    ScreenRig rig;
    rig.os().reply(4, "Insert new diskette for drive A:\r\nand press ENTER when ready...");
    rig.os().reply(0);
    rig.key('x').keys("E").key(con::keyEsc).keys("f").key('k').key('G');
    EXPECT_EQ(rig.runEdition(a35), 0);

    EXPECT_EQ(rig.interpreterLines(), (std::vector<std::string>{"format A:/S", "format A:/T:80/N:9/S"}));
    for (const mem::CommandRun& r : rig.os().runs()) EXPECT_EQ(r.path, comspec);
    // The console output is not handed to the system in this generation.
    EXPECT_EQ(rig.terminal().handOffs(), 0);
    EXPECT_SCREEN(rig.screenAtCommand(1), classicA35SystemDiskE);
    EXPECT_FALSE(rig.screenAtCommand(1).cursorVisible);
    EXPECT_COLOURS(rig.screenAtCommand(1), legend, systemDiskColours);

    // The listing screen after both jobs; a FORMAT that failed (4, job E) is not called a boot
    // disk: only its ready row differs.
    EXPECT_SCREEN(rig.screenAtRead(5), classicListingScreen);
    EXPECT_COLOURS(rig.screenAtRead(5), legend, classicListingColours);
    EXPECT_SCREEN(rig.screenAtRead(3), withRow(classicListingScreen, 10, notMadeLine));
    EXPECT_COLOURS(rig.screenAtRead(3), legend, withRow(classicListingColours, 10, notMadeColours));
    EXPECT_SCREEN(rig.screenAtRead(6), classicA35Menu);
    EXPECT_EQ(rig.os().queriedDrives(), "");
}

// FORMAT's exit code is never looked at: a fatal error (4) and success both end with the
// job's "- DONE -" line, and the diskette counts.
TEST(Classic, DoneLineFollowsEveryFormatEvenAFatalError) {
    ScreenRig rig;
    rig.os().exitCodes({4, 0});
    rig.key('x').keys("B2\r").keys(" ").keys(" ").key('G');
    EXPECT_EQ(rig.runEdition(a35), 0);
    EXPECT_EQ(rig.terminal().pauses(), (std::vector<uint32_t>{55, 55, 36}));
    EXPECT_SCREEN(rig.screenAtPause(1), doneFromB);
    EXPECT_COLOURS(rig.screenAtPause(1), legend, doneFromBColours);
    EXPECT_SCREEN(rig.screenAtPause(2), doneFromB);
    // The second insert line is written over the first diskette's screen.
    EXPECT_EQ(rig.screenAtRead(6).row(10), "      INSERT 1.2 Meg. DISKETTE # 2 IN B: and PRESS ANY KEY TO BEGIN FORMAT.");
    EXPECT_SCREEN(rig.screenAtPause(3), withRow("\n", 7, "                   1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."));
    EXPECT_EQ(rig.os().queriedDrives(), "");
    EXPECT_EQ(rig.os().allocations(), 0);
}

struct ClassicCommands {
    const char* name;
    const engine::Edition* edition;
    std::vector<std::string> lines;  // jobs A to D, in order
};

class ClassicCommandLines : public ::testing::TestWithParam<ClassicCommands> {};

// Each new-diskette job hands its line to the interpreter exactly as written: DOS 3.1's
// /T:80/N:9 for 720K in a 3.5-inch drive, /4 for 360K in a 5.25-inch one, no switch for a
// drive's full capacity. Exit codes of every kind change nothing and no drive is asked.
TEST_P(ClassicCommandLines, AreHandedOverUnchanged) {
    const ClassicCommands& c = GetParam();
    ScreenRig rig;
    rig.os().exitCodes({0, 4, 1, 255});
    rig.key('x');
    for (char letter : {'A', 'b', 'C', 'd'}) rig.key(letter).keys("1\r ");
    rig.key('G');
    EXPECT_EQ(rig.runEdition(*c.edition), 0);
    EXPECT_EQ(rig.interpreterLines(), c.lines);
    ASSERT_EQ(rig.os().runs().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rig.os().runs()[i].path, comspec);
        EXPECT_EQ(rig.os().runs()[i].text, c.edition->jobs[i].run.commandLine);
    }
    EXPECT_EQ(rig.os().queriedDrives(), "");
    EXPECT_EQ(rig.terminal().pauses(), (std::vector<uint32_t>{55, 36, 55, 36, 55, 36, 55, 36}));
    for (int n = 1; n <= 7; n += 2)
        EXPECT_TRUE(rig.screenAtPause(n).row(10).rfind("                   - DONE -  REMOVE FORMATTED DISKETTE FROM ", 0) == 0)
            << rig.screenAtPause(n).row(10);
}

INSTANTIATE_TEST_SUITE_P(
    BothClassics, ClassicCommandLines,
    ::testing::Values(ClassicCommands{"a35", &a35,
                                      {"FORMAT A: < C:\\KELTRO.DAT > NUL", "FORMAT B: < C:\\KELTRO.DAT > NUL",
                                       "FORMAT A:/T:80/N:9 < C:\\KELTRO.DAT > NUL", "FORMAT B:/4 < C:\\KELTRO.DAT > NUL"}},
                      ClassicCommands{"a525", &a525,
                                      {"FORMAT A: < C:\\KELTRO.DAT > NUL", "FORMAT B: < C:\\KELTRO.DAT > NUL",
                                       "FORMAT A:/4 < C:\\KELTRO.DAT > NUL",
                                       "FORMAT B:/T:80/N:9 < C:\\KELTRO.DAT > NUL"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screentest
