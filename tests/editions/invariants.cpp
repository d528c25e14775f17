// What the engine relies on in every edition table without testing it at run time: letters,
// menus, the generation's switches, prompt lengths, the fixed rows, drives, the shared
// values of the reformat jobs, and texts that stay on the screen.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "cases.hpp"

namespace tables {
namespace {

using engine::AfterRun;
using engine::Generation;
using engine::TitleStyle;

// Each TEST_P below runs once for every entry of allEditions, on a fresh fixture. A check that
// holds for one kind of edition only has to branch on the generation, on oneDrive or on a null
// table pointer.
class EditionTable : public ::testing::TestWithParam<EditionCase> {
protected:
    // Bound through the parameter's pointer when the fixture is built, so the tests read the
    // edition's own table and not a copy. That matters where they compare addresses, as with the
    // standard warning.
    const Edition& ed = *GetParam().edition;
    // The else branches of these tests take every other generation as the classic one; a third
    // generation would need its own branch there.
    bool dos5() const { return ed.generation == Generation::Dos5; }
};

// Checks jobs against menu entries in both directions: each job has exactly one entry, each entry
// has a job, and the two counts agree.
TEST_P(EditionTable, LettersAreUniqueCapitalsWithOneMenuEntryEach) {
    std::set<char> letters;
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        EXPECT_TRUE(job.letter >= 'A' && job.letter <= 'Z') << "job letter " << int(job.letter);
        // insert() returns false in second when the letter is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(letters.insert(job.letter).second) << "job " << job.letter << " twice";
        int entries = 0;
        // The comparison adds 0 or 1, so a letter listed twice gives 2 and fails as surely as a
        // missing one.
        for (const MenuEntry& e : ed.menuEntries) entries += e.letter == job.letter;
        EXPECT_EQ(entries, 1) << "menu entries for job " << job.letter;
    }
    EXPECT_EQ(ed.menuEntries.count, ed.jobs.count);
    for (const MenuEntry& e : ed.menuEntries) {
        EXPECT_EQ(letters.count(e.letter), 1u) << "menu entry " << e.letter << " has no job";
        EXPECT_EQ(e.column, 24) << "menu entry " << e.letter;
        // The entry shows its own letter: " X = ..."
        EXPECT_TRUE(startsWith(e.text, std::string(" ") + e.letter + " = ")) << utf8(e.text);
    }
    // Drawn top to bottom inside the red field (rows 4 to 20, columns 18 to 62).
    for (uint8_t i = 1; i < ed.menuEntries.count; ++i)
        EXPECT_LT(ed.menuEntries[i - 1].row, ed.menuEntries[i].row);
    for (const MenuEntry& e : ed.menuEntries) {
        EXPECT_TRUE(e.row > 5 && e.row < 20) << e.letter;
        // Column plus visible length minus one is the last cell used. An entry of 34 cells from
        // column 24 ends in 57; the longest that passes has 38 cells and ends in 61, one short of
        // the field's last column.
        EXPECT_LE(e.column + visibleLength(e.text) - 1, 61u) << utf8(e.text);
    }
}

TEST_P(EditionTable, GenerationGoesWithItsSwitchesAndJobs) {
    int reformatMenus = 0, exits = 0;
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        reformatMenus += job.kind == JobKind::ReformatMenu;
        exits += job.kind == JobKind::Exit;
    }
    // All five marks of a classic edition must hold together. The comparison below works both
    // ways: a Dos31 table lacking one mark fails, and so does another generation that has all
    // five.
    const bool classicShape = ed.titleStyle == TitleStyle::Plain && !ed.escExits &&
                              ed.openingNotice != nullptr && exits > 0 && ed.reformatMenu == nullptr;
    EXPECT_EQ(ed.generation == Generation::Dos31, classicShape);
    // A Dos5 table with only some of the classic marks passes the comparison above, so each switch
    // is checked by itself here.
    if (dos5()) {
        EXPECT_EQ(reformatMenus, 1);
        EXPECT_EQ(exits, 0);
        EXPECT_NE(ed.reformatMenu, nullptr);
        EXPECT_EQ(ed.titleStyle, TitleStyle::Bar);
        EXPECT_TRUE(ed.escExits);
        EXPECT_EQ(ed.openingNotice, nullptr);
    } else {
        EXPECT_EQ(reformatMenus, 0);
        EXPECT_EQ(exits, 1);
    }
    // Only keltro plays transitions, and then one effect at each of the four moments.
    if (ed.transitions) {
        EXPECT_STREQ(ed.name, "keltro");
        const con::Effect effects[] = {ed.transitions->beforeNewDisks, ed.transitions->beforeSystemDisk,
                                       ed.transitions->beforeReformatRun, ed.transitions->atExit};
        // The set drops repeated effects, so a size of 4 proves that no two moments share one.
        // None could still be one of the four, hence the separate check after it.
        std::set<con::Effect> distinct(std::begin(effects), std::end(effects));
        EXPECT_EQ(distinct.size(), 4u);
        EXPECT_EQ(distinct.count(con::Effect::None), 0u);
    }
}

// The retry prompt is held to the select prompt's length because a shorter one would leave the old
// text's last cells standing. The fixed part has 26 characters; the letter, the colon and the
// blank bring it to 29.
TEST_P(EditionTable, RetryPromptCoversTheSelectPromptAndNamesTheLastLetter) {
    EXPECT_EQ(std::strlen(engine::selectPrompt.text), 29u);
    EXPECT_EQ(std::strlen(ed.retryPrompt), std::strlen(engine::selectPrompt.text));
    // This is the last job in table order, so the table must not be empty and its highest letter
    // must stand last.
    const char last = ed.jobs[ed.jobs.count - 1].letter;
    EXPECT_EQ(str(ed.retryPrompt), std::string("Select Letter From A thru ") + last + ": ");
}

TEST_P(EditionTable, NewDiskJobsCarryTheJudgementOfTheirGeneration) {
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        if (job.kind != JobKind::NewDisks) continue;
        SCOPED_TRACE(std::string("job ") + job.letter);
        if (dos5()) {
            // Compares addresses: the job must point at the shared warning itself, and a copy with
            // the same words fails.
            EXPECT_EQ(job.run.errorWarning, &editions::shared::standardWarning);
            EXPECT_EQ(job.doneText.text, nullptr);
        } else {
            EXPECT_EQ(job.run.errorWarning, nullptr);
            ASSERT_NE(job.doneText.text, nullptr);
            EXPECT_EQ(job.doneText.column, 20);
            EXPECT_EQ(str(job.doneText.text), "- DONE -  REMOVE FORMATTED DISKETTE FROM " + driveText(job.run.drive));
        }
        EXPECT_EQ(job.run.screenColour.fg, 3);
        EXPECT_EQ(job.run.screenColour.bg, 0);
        EXPECT_EQ(job.run.stopHint.column, 20);
        EXPECT_STREQ(job.run.stopHint.text, "<RED> ( Or press ESC to stop the format run )");
        // The screen tests find the closing line of a new-disk job by this pause length, so a
        // change here has to be made in pauseOf(55) too.
        EXPECT_EQ(job.run.afterDiskTicks, 55);
    }
}

TEST_P(EditionTable, RunTextsStandOnTheirFixedRows) {
    // A generic lambda, so that FormatJob and ReformatJob share one list of rows. A job type
    // without doneText drops that check at compile time. Rows 7, 10 and 12 each serve several
    // texts, which follow one another in the course of a run.
    auto rows = [](const auto& job) {
        EXPECT_EQ(job.run.countPrompt.row, 7);
        EXPECT_EQ(job.run.completeText.row, 7);
        EXPECT_EQ(job.run.insertText.row, 10);
        EXPECT_EQ(job.run.progressText.row, 10);
        EXPECT_EQ(job.run.stopHint.row, 12);
        EXPECT_EQ(job.run.runTimeText.row, 12);
        if constexpr (requires { job.doneText; })
            if (job.doneText.text) EXPECT_EQ(job.doneText.row, 10);
    };
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        // System-disk, menu and exit jobs are passed over; their run texts are not held to these
        // rows.
        if (job.kind == JobKind::NewDisks) rows(job);
    }
    if (ed.reformatMenu)
        for (const ReformatJob& job : ed.reformatMenu->jobs) {
            SCOPED_TRACE(std::string("reformat job ") + job.letter);
            rows(job);
        }
}

TEST_P(EditionTable, DrivesAreAOrBAndTheOneDriveEditionUsesOnlyA) {
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        if (job.kind == JobKind::NewDisks || job.kind == JobKind::SystemDisk) {
            EXPECT_TRUE(job.run.drive == 'A' || job.run.drive == 'B') << job.letter;
            if (GetParam().oneDrive) EXPECT_EQ(job.run.drive, 'A') << job.letter;
        } else {
            // Menu and exit jobs carry only their letter and kind.
            EXPECT_EQ(job.run.drive, 0) << job.letter;
            EXPECT_EQ(job.run.commandLine, nullptr) << job.letter;
        }
        // Stricter than the A-or-B check above: a system disk is made in drive A even where the
        // edition has two drives.
        if (job.kind == JobKind::SystemDisk) EXPECT_EQ(job.run.drive, 'A') << job.letter;
    }
    if (ed.reformatMenu)
        for (const ReformatJob& job : ed.reformatMenu->jobs) {
            EXPECT_TRUE(job.run.drive == 'A' || job.run.drive == 'B');
            if (GetParam().oneDrive) EXPECT_EQ(job.run.drive, 'A');
        }
}

TEST_P(EditionTable, ReformatMenuAndJobsShareTheirFixedValues) {
    // The skip leaves the test at once, so the dereference on the next line is reached only with a
    // menu present.
    if (!ed.reformatMenu) GTEST_SKIP() << "no reformat menu in this generation";
    const engine::ReformatMenuTable& menu = *ed.reformatMenu;
    const bool oneDrive = GetParam().oneDrive;
    EXPECT_EQ(menu.titleRow, oneDrive ? 9 : 8);
    EXPECT_EQ(menu.entries.count, menu.jobs.count);
    EXPECT_EQ(menu.jobs.count, oneDrive ? 1 : 2);
    // Compared as sets, so neither the order of backKeys nor a repeated key matters, only which
    // keys lead back.
    std::set<con::Key> back(menu.backKeys.begin(), menu.backKeys.end());
    const std::set<con::Key> expectedBack =
        oneDrive ? std::set<con::Key>{con::keyEsc} : std::set<con::Key>{con::keyEsc, 'C', 'c'};
    EXPECT_EQ(back, expectedBack);
    EXPECT_EQ(menu.fallbackLetter, oneDrive ? 'A' : 'B');
    EXPECT_NE(entryFor(menu.entries, menu.fallbackLetter), nullptr);

    // Takes the first line of the standard warning as the pattern for the reformat wording built
    // further down; the shared warning must have at least one line.
    const std::string standardFirst = editions::shared::standardWarning.lines[0].text;
    for (const ReformatJob& job : menu.jobs) {
        SCOPED_TRACE(std::string("reformat job ") + job.letter);
        const MenuEntry* entry = entryFor(menu.entries, job.letter);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->column, 20);
        EXPECT_GT(entry->row, menu.titleRow);
        EXPECT_TRUE(startsWith(entry->text, std::string(1, job.letter).append("  =  REFORMAT ANY DENSITY  ")));
        // The letters of the entries are matched against upper- and lower-case keys.
        EXPECT_EQ(back.count(static_cast<con::Key>(job.letter)), 0u);
        // Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97). A job
        // letter that was also a back key would give one key two meanings.
        EXPECT_EQ(back.count(static_cast<con::Key>(job.letter + 32)), 0u);

        EXPECT_EQ(job.run.screenColour.fg, 14);
        EXPECT_EQ(job.run.screenColour.bg, 0);
        EXPECT_EQ(job.run.stopHint.column, 19);
        EXPECT_STREQ(job.run.stopHint.text, "<RED> ( Or press ESC to stop the reformat run )");
        EXPECT_EQ(job.run.runTimeText.column, 27);
        EXPECT_STREQ(job.run.runTimeText.text, "Approx. Run Time:  4 Seconds.");
        EXPECT_EQ(job.run.afterDiskTicks, 36);
        EXPECT_EQ(job.run.countPrompt.column, 15);
        EXPECT_EQ(job.run.insertText.column, 10);
        EXPECT_EQ(job.run.progressText.column, 13);
        EXPECT_EQ(job.run.completeText.column, 23);
        EXPECT_STREQ(job.run.headerLines[2], "              For increased speed, the disks are not unformatable.");
        EXPECT_EQ(str(job.run.commandLine), "FORMAT " + driveText(job.run.drive) + "/Q/U < C:\\KELTRO.DAT > NUL");

        if (oneDrive) {
            EXPECT_EQ(job.afterRun, AfterRun::DisketteCheck);
            EXPECT_EQ(job.removeText.text, nullptr);
        } else {
            EXPECT_EQ(job.afterRun, AfterRun::RemoveText);
            EXPECT_EQ(job.removeText.column, 24);
            EXPECT_EQ(job.removeText.row, 10);
            EXPECT_EQ(str(job.removeText.text), "REMOVE REFORMATTED DISKETTE FROM " + driveText(job.run.drive));
        }

        // The two-drive editions' drive A: job says "A REFORMAT ERROR"; every other reformat
        // job shows the standard warning.
        ASSERT_NE(job.run.errorWarning, nullptr);
        // These jobs are finished once the shared address is confirmed; only the drive A: job of a
        // two-drive edition goes on to the word-by-word comparison.
        if (oneDrive || job.run.drive != 'A') {
            EXPECT_EQ(job.run.errorWarning, &editions::shared::standardWarning);
            continue;
        }
        const engine::WarningScreen& w = *job.run.errorWarning;
        std::string expectedFirst = standardFirst;
        // "A FORMAT" has 8 characters, the length replaced. If the standard line no longer held
        // those words, find() would return npos and replace() would throw, which fails the test.
        expectedFirst.replace(expectedFirst.find("A FORMAT"), 8, "A REFORMAT");
        ASSERT_EQ(w.lines.count, editions::shared::standardWarning.lines.count);
        EXPECT_EQ(str(w.lines[0].text), expectedFirst);
        EXPECT_EQ(w.lines[0].column, editions::shared::standardWarning.lines[0].column);
        EXPECT_EQ(w.lines[0].row, editions::shared::standardWarning.lines[0].row);
        // The other lines are the standard warning's own; the reformat run's whole-screen
        // test shows them.
    }
}

// A text that lost a character in the conversion to code page 437 (a NUL in the middle, a
// UTF-8 byte let through) or that runs off the screen is caught here.
TEST_P(EditionTable, EveryTextIsPrintableCodePage437AndFitsTheScreen) {
    int texts = 0;
    // The walker takes two callbacks: the first gets texts with a place and checks their cells,
    // the second gets the bare texts and checks their bytes. Only the second one counts.
    forEachText(
        ed,
        [&](const std::string& where, const PlacedText& p) {
            EXPECT_TRUE(p.column >= 1 && p.column <= 80) << where;
            EXPECT_TRUE(p.row >= 1 && p.row <= 25) << where;
            EXPECT_LE(p.column + visibleLength(p.text) - 1, 80u) << where << ": " << utf8(p.text);
        },
        [&](const std::string& where, Text t) {
            ++texts;
            for (const char* c = t; *c; ++c) {
                // Where char is signed, a code page 437 byte above 0x7F is negative and would fail
                // the range test below, so it is made unsigned first.
                const unsigned char b = static_cast<unsigned char>(*c);
                EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b == square || b == half || b == quarter)
                    << where << ": byte " << int(b) << " in " << utf8(t);
            }
            EXPECT_GT(std::strlen(t), 0u) << where;
        });
    // Guards against a walk that visits nothing or very little, in which case every check above
    // would pass without having looked at anything.
    EXPECT_GT(texts, 40);
}

// Uses strlen, so any colour tag would count, unlike in the visibleLength checks above. The seven
// or five lengths stand in menu order, and a missing entry fails through the vector's size.
TEST_P(EditionTable, MenuEntriesHaveTheirStatedLengths) {
    const std::string name = ed.name;
    std::vector<size_t> expected;
    if (name == "tolmera" || name == "keltro") expected.assign(7, 34);
    else if (name == "varnisk") expected = {35, 33, 34, 34, 35, 34, 34};
    else if (name == "pyrdex") expected = {35, 34, 35, 34, 34};
    else GTEST_SKIP() << "no stated lengths";
    std::vector<size_t> actual;
    for (const MenuEntry& e : ed.menuEntries) actual.push_back(std::strlen(e.text));
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionTable, ::testing::ValuesIn(allEditions), EditionLabel());

}  // namespace
}  // namespace tables
