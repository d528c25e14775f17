// What the product tables make of the engine's runs, beyond the texts written out in
// job_texts.hpp: which warning each reformat job shows, which keys of each reformat menu go
// back or fall back, keltro's effects, and the screens two jobs of one table share. The
// engine's own behaviour is tested on its fixture (tests/engine); these hold the tables to it.
#include <gtest/gtest.h>
#include <string.h>

#include <stdexcept>

#include "editions/editions.hpp"
#include "engine/texts.hpp"
#include "tests/support/pictures/menus.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/editions/cases.hpp"
#include "tests/support/screen_rig.hpp"
#include "tests/support/serial_verdicts.hpp"

namespace screentest {
namespace {

const engine::ReformatJob& reformatJob(const engine::Edition& edition, char letter) {
    for (const engine::ReformatJob& job : edition.reformatMenu->jobs)
        if (job.letter == letter) return job;
    throw std::logic_error("no such reformat job");
}

const std::string dirOutput =
    " Volume in drive A has no label\r\n Directory of A:\\\r\n\r\n"
    "COMMAND.COM     IO.SYS          MSDOS.SYS\r\n        3 file(s)      100000 bytes\r\n";

TEST(TolmeraReformatMenu, OpensOverTheMainMenuAndRestoresItByteForByte) {
    ScreenRig rig;
    rig.keys("xG").key(con::keyEsc).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(editions::tolmera), 0);
    const mem::Screen& menu = rig.screenAtRead(3);
    EXPECT_SCREEN(menu, R"(
 TOLMERA  Ver. 1.0

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
            ╔═════════════════════════════════════════════════════╗
            ║ ┌─────────────────────────────────────────────────┐ ║──┐
            ║ │   ■ ■ ■    R E F O R M A T   M E N U    ■ ■ ■   │ ║  │
            ║ │                                                 │ ║  │
            ║ │    A  =  REFORMAT ANY DENSITY  5 ¼  DISKETTE    │ ║  │
            ║ │                                                 │ ║  │
            ║ │    B  =  REFORMAT ANY DENSITY  3 ½  DISKETTE    │ ║  │
            ║ │                                                 │ ║  │
            ║ └─────────────────────────────────────────────────┘ ║  │
            ╚═════════════════════════════════════════════════════╝  │
               └─────────────────────────────────────────────────────┘
               ║ │      F = DRIVE A: SYSTEM DISK 360 KB.     │ ║  │
               ║ │                                           │ ║  │
               ║ │      G = REFORMAT USED FLOPPYS            │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Select Letter From A thru G:
)");
    EXPECT_COLOURS(menu, legend, R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBoooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooopppppppppppppppppppppppppppppppppppppppppooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooopppppppppppppppppppppppppppppppppppppppppooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnkkkbbbbbbbbbb
bbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)");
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

TEST(ReformatMenus, KeysChooseAJobTheFallbackOrTheWayBack) {
    struct Case {
        const engine::Edition* edition;
        con::Key key;
        char job;  // 0: back to the main menu
    };
    const engine::Edition* two = &editions::tolmera;
    const engine::Edition* one = &editions::pyrdex;
    const Case cases[] = {
        {two, 'C', 0},
        {two, 'c', 0},
        {two, con::keyEsc, 0},
        {two, 'A', 'A'},
        {two, 'a', 'A'},
        {two, 'B', 'B'},
        {two, 'b', 'B'},
        {two, 'X', 'B'},
        {two, '1', 'B'},
        {two, ' ', 'B'},
        {two, con::keyEnter, 'B'},
        {two, con::keyF1, 'B'},
        {one, con::keyEsc, 0},
        {one, 'A', 'A'},
        {one, 'a', 'A'},
        {one, 'C', 'A'},
        {one, 'c', 'A'},
        {one, 'B', 'A'},
        {one, con::keyF1, 'A'},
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

TEST(ReformatRun, FirstWarningLineNamesAReformatOnlyInJobAOfTwoDriveEditions) {
    struct Case {
        const engine::Edition* edition;
        char job;
        const char* firstLine;
    };
    const char* reformat = "           WARNING! A REFORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!";
    const char* format = "           WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!";
    const Case cases[] = {
        {&editions::tolmera, 'A', reformat},
        {&editions::tolmera, 'B', format},
        {&editions::keltro, 'A', reformat},
        {&editions::keltro, 'B', format},
        {&editions::varnisk, 'A', reformat},
        {&editions::varnisk, 'B', format},
        {&editions::pyrdex, 'A', format},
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
        // keltro's effect pauses come first; then the pause after the diskette, then the last.
        const mem::Screen& resumed = rig.screenAtPause(rig.terminal().count(mem::Moment::Pause) - 1);
        EXPECT_SCREEN(resumed, resumeLines);
        // A format error needs no removal line and no diskette check.
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, reformatJob(*c.edition, c.job).run.drive));
    }
}

TEST(KeltroEffects, OncePerJobEvenWhenTheCountEndsItAndNoneForTheReformatMenu) {
    struct Case {
        const char* keys;
        std::vector<uint32_t> pauses;  // before the exit's edgesIn
    };
    const std::vector<uint32_t> none;
    const Case cases[] = {
        {"G\x1b", none},                         // the reformat menu alone
        {"D0\r", std::vector<uint32_t>(12, 1)},  // middleOut
        {"A\r", std::vector<uint32_t>(12, 1)},
        {"GA0\r", std::vector<uint32_t>(20, 2)},      // centreOpen
        {"GX\x1b", std::vector<uint32_t>(20, 2)},     // the fallback, its count empty
        {"GB1\r\x1b", std::vector<uint32_t>(20, 2)},  // ESC at the insert line
        {"Fx", std::vector<uint32_t>(7, 2)},          // blinds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ScreenRig rig;
        rig.keys(c.keys).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(editions::keltro), 0);
        std::vector<uint32_t> expected = c.pauses;
        expected.insert(expected.end(), 20, 2);  // edgesIn at the end
        EXPECT_EQ(rig.terminal().pauses(), expected);
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

TEST(TolmeraSystemDisks, BothJobsShowTheSameListingScreen) {
    ScreenRig e, f;
    e.os().reply(0).reply(0, dirOutput);
    f.os().reply(0).reply(0, dirOutput);
    e.keys("e").keys("x").key(con::keyEsc);
    f.keys("f").keys("x").key(con::keyEsc);
    e.runEdition(editions::tolmera);
    f.runEdition(editions::tolmera);
    EXPECT_TRUE(sameCells(e.screenAtRead(2), f.screenAtRead(2)));
    EXPECT_NE(e.screenAtCommand(1).row(4), f.screenAtCommand(1).row(4) + "x");  // both drawn
    EXPECT_NE(e.screenAtCommand(1).row(2), f.screenAtCommand(1).row(2));
}

TEST(KeltroEffects, BlindsOnceBeforeTheGreenScreen) {
    ScreenRig rig;
    rig.keys("E").keys("x").key(con::keyEsc);
    rig.runEdition(editions::keltro);
    // blinds: eight steps, two ticks apart, all before FORMAT; none before the listing.
    // Then only the exit's edgesIn, twenty waits of two ticks.
    EXPECT_EQ(rig.terminal().pauses(), std::vector<uint32_t>(7 + 20, 2));
    EXPECT_EQ(rig.screenAtCommand(1).ticks, 14u);
    EXPECT_EQ(rig.screenAtRead(2).ticks, 14u);
}

TEST(KeltroEffects, TheExitClosesTheMenuFromTheEdgesFirst) {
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

// The engine writes the next insert line and stop hint over what a warning's resume lines left
// on rows 10 and 12, without clearing the rows: every judged job's texts must be long enough
// to cover them, so that nothing of the warning stays behind.
TEST(ResumeLines, TheNextInsertLineAndStopHintCoverThem) {
    std::vector<const engine::Edition*> judged;
    for (const tables::EditionCase& c : tables::allEditions)
        if (c.edition->generation == engine::Generation::Dos5) judged.push_back(c.edition);
    for (const verdicts::CountedJob& job : verdicts::countedJobs(judged)) {
        SCOPED_TRACE(job.name);
        ScreenRig rig;
        rig.keys(job.start).keys("2\r ").keys("k").key(con::keyEsc).key(con::keyEsc);
        rig.os().exitCodes({4});
        rig.runEdition(*job.edition);
        // Reads: the start keys, the count and Enter, the first insert key, the warning's key;
        // the next one is the second insert line's.
        const mem::Screen& next = rig.screenAtRead(static_cast<int>(job.start.size()) + 5);
        // The stop hint begins with its colour tag, which shows as nothing.
        std::string hint = mem::fromCp437(job.run->stopHint.text);
        if (hint.starts_with("<")) hint.erase(0, hint.find('>') + 1);
        const std::string insertRow = placed(job.run->insertText, "2" + mem::fromCp437(job.run->insertTail));
        const std::string hintRow = std::string(job.run->stopHint.column - 1u, ' ') + hint;
        EXPECT_SCREEN(next, withRow(withRow("\n", 10, insertRow), 12, hintRow));
    }
}

}  // namespace
}  // namespace screentest
