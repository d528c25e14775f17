// What every reformat menu must do, whatever table holds it: its keys lead to a job, to the
// fallback or back to the main menu, and a failed diskette of each job warns with that job's
// own first line over the standard warning, in the reformat run's yellow. The engine's tests
// run these on their fixture, the editions' tests on the product tables.
#pragma once
#include <gtest/gtest.h>
#include <string.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/texts.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest::reformat {

inline const engine::ReformatJob& job(const engine::Edition& edition, char letter) {
    for (const engine::ReformatJob& j : edition.reformatMenu->jobs)
        if (j.letter == letter) return j;
    throw std::logic_error("no such reformat job");
}

// The letter of the main menu's job that opens the reformat menu, 0 where there is none.
inline char opener(const engine::Edition& edition) {
    for (const engine::FormatJob& j : edition.jobs)
        if (j.kind == engine::JobKind::ReformatMenu) return j.letter;
    return 0;
}

// A wrong key, then the reformat menu's letter: the menu stands over the main menu as it was,
// the retry prompt included (`picture` and `colours`, the whole screen). ESC brings back the
// main menu byte for byte, its next key read at once, and the one block the saved screen took
// is given back.
inline void expectOpensOverTheMenu(const engine::Edition& edition, const std::string& picture, const std::string& colours) {
    SCOPED_TRACE(edition.name);
    ScreenRig rig;
    rig.keys(std::string("x") + opener(edition)).key(con::keyEsc).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(edition), 0);
    const mem::Screen& menu = rig.screenAtRead(3);
    EXPECT_SCREEN(menu, picture);
    EXPECT_COLOURS(menu, legend, colours);
    EXPECT_FALSE(menu.cursorVisible);
    EXPECT_EQ(rig.reads(), 4);
    EXPECT_TRUE(sameCells(rig.screenAtRead(4), rig.screenAtRead(2)));
    EXPECT_FALSE(rig.screenAtRead(4).cursorVisible);
    EXPECT_EQ(rig.os().allocations(), 1);
    EXPECT_EQ(rig.os().allocationSizes(), std::vector<uint16_t>{sizeof(con::SavedScreen)});
    EXPECT_EQ(rig.os().releases(), 1);
    EXPECT_EQ(rig.os().blocksHeld(), 0u);
}

// Each of the keys, pressed at the reformat menu, starts the job `letter` (0: goes back to
// the main menu). Whichever way, the main menu comes back as it was, without a redraw.
inline void expectKeysLeadTo(const engine::Edition& edition, char letter, const std::vector<con::Key>& keys) {
    const char open = opener(edition);
    ASSERT_NE(open, 0) << edition.name << " has no reformat menu";
    for (const con::Key key : keys) {
        SCOPED_TRACE(std::string(edition.name) + ", key " + std::to_string(key));
        ScreenRig rig;
        rig.keys(std::string(1, open)).key(key);
        if (letter != 0) rig.keys("0\r");
        rig.key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(edition), 0);
        EXPECT_EQ(rig.unusedKeys(), 0u);
        if (letter == 0) {
            EXPECT_EQ(rig.reads(), 3);
        } else {
            EXPECT_EQ(rig.screenAtRead(3).row(7), placed(job(edition, letter).run.countPrompt));
            EXPECT_EQ(rig.reads(), 5);
        }
        EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
        EXPECT_EQ(rig.commands(), 0);
        EXPECT_EQ(rig.os().blocksHeld(), 0u);
    }
}

// The two first lines a reformat job's warning may have.
inline constexpr const char* reformatErrorLine = "           WARNING! A REFORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!";
inline constexpr const char* formatErrorLine = "           WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!";

// One diskette of the job, its FORMAT failing with code 4: the warning's first line is
// `firstLine`, red from its tag in column 11; every other row is the standard warning's, in
// the reformat run's yellow; and the run goes on with the resume lines.
inline void expectWarning(const engine::Edition& edition, char letter, const char* firstLine) {
    SCOPED_TRACE(std::string(edition.name) + " " + letter);
    const engine::ReformatJob& failing = job(edition, letter);
    ScreenRig rig;
    rig.keys("1\r ").keys("k");
    rig.os().exitCodes({4});
    rig.perform([&](con::Console& con, sys::Services& s) { engine::runReformatJob(con, s, edition, failing); });
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    const mem::Screen& warning = rig.screenAtRead(4);
    EXPECT_EQ(warning.row(7), firstLine);
    EXPECT_EQ(warning.attrAt(12, 7), con::attribute(4, 0));
    EXPECT_SCREEN(warning, withRow(standardWarningScreen, 7, firstLine));
    const std::string colours = recoloured(standardWarningColours, 'C', 'Y');
    const size_t length = strlen(firstLine);
    EXPECT_COLOURS(warning, legend,
                   withRow(colours, 7, std::string(10, 'g') + std::string(length - 10, 'R') + std::string(80 - length, 'g')));
    // An effect's pauses come first; then the pause after the diskette, then the last.
    const mem::Screen& resumed = rig.screenAtPause(rig.terminal().count(mem::Moment::Pause) - 1);
    EXPECT_SCREEN(resumed, resumeLines);
    // A format error needs no removal line and no diskette check.
    EXPECT_EQ(rig.os().queriedDrives(), std::string(1, failing.run.drive));
}

}  // namespace screentest::reformat
