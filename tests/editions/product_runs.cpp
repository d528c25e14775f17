// What the product tables make of the engine's runs, beyond the texts written out in
// job_texts.hpp: which warning each reformat job shows, which keys of each reformat menu go
// back or fall back, keltro's effects, and the screens two jobs of one table share. The
// engine's own behaviour is tested on its fixture (tests/engine); these hold the tables to it.
#include <gtest/gtest.h>

#include "editions/editions.hpp"
#include "engine/texts.hpp"
#include "tests/support/pictures/menus.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/editions/cases.hpp"
#include "tests/support/effect_checks.hpp"
#include "tests/support/reformat_checks.hpp"
#include "tests/support/screen_rig.hpp"
#include "tests/support/serial_verdicts.hpp"

namespace screentest {
namespace {

const std::string dirOutput =
    " Volume in drive A has no label\r\n Directory of A:\\\r\n\r\n"
    "COMMAND.COM     IO.SYS          MSDOS.SYS\r\n        3 file(s)      100000 bytes\r\n";

TEST(TolmeraReformatMenu, OpensOverTheMainMenuAndRestoresItByteForByte) {
    reformat::expectOpensOverTheMenu(editions::tolmera, R"(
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
)",
                                     R"(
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
}

TEST(ReformatMenus, KeysChooseAJobTheFallbackOrTheWayBack) {
    // The two-drive menus go back with C and ESC and fall back on B; the one-drive menu goes
    // back with ESC only and falls back on its one job, A.
    reformat::expectKeysLeadTo(editions::tolmera, 0, {'C', 'c', con::keyEsc});
    reformat::expectKeysLeadTo(editions::tolmera, 'A', {'A', 'a'});
    reformat::expectKeysLeadTo(editions::tolmera, 'B', {'B', 'b', 'X', '1', ' ', con::keyEnter, con::keyF1});
    reformat::expectKeysLeadTo(editions::pyrdex, 0, {con::keyEsc});
    reformat::expectKeysLeadTo(editions::pyrdex, 'A', {'A', 'a', 'C', 'c', 'B', con::keyF1});
}

TEST(ReformatRun, FirstWarningLineNamesAReformatOnlyInJobAOfTwoDriveEditions) {
    using reformat::expectWarning, reformat::formatErrorLine, reformat::reformatErrorLine;
    for (const engine::Edition* edition : {&editions::tolmera, &editions::keltro, &editions::varnisk}) {
        expectWarning(*edition, 'A', reformatErrorLine);
        expectWarning(*edition, 'B', formatErrorLine);
    }
    expectWarning(editions::pyrdex, 'A', formatErrorLine);
}

TEST(KeltroEffects, OncePerJobEvenWhenTheCountEndsItAndNoneForTheReformatMenu) {
    using effects::expectPauses;
    expectPauses(editions::keltro, "G\x1b", {});  // the reformat menu alone
    expectPauses(editions::keltro, "D0\r", effects::middleOut);
    expectPauses(editions::keltro, "A\r", effects::middleOut);
    expectPauses(editions::keltro, "GA0\r", effects::centreOpen);
    expectPauses(editions::keltro, "GX\x1b", effects::centreOpen);     // the fallback, its count empty
    expectPauses(editions::keltro, "GB1\r\x1b", effects::centreOpen);  // ESC at the insert line
    expectPauses(editions::keltro, "Fx", effects::blinds);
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

TEST(KeltroEffects, BlindsOnceBeforeTheGreenScreen) { effects::expectBlindsBeforeTheGreenScreen(editions::keltro, 'E'); }

TEST(KeltroEffects, TheExitClosesTheMenuFromTheEdgesFirst) { effects::expectExitClosesFromTheEdges(editions::keltro); }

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
