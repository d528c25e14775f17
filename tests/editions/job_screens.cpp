// Every job of every edition through one diskette, each line of its screens compared with the
// texts and places written out in job_texts.hpp: header rows, count prompt, insert line, stop
// hint, progress and run-time lines, the command handed over, the closing and completion
// lines.
#include <gtest/gtest.h>

#include "editions/editions.hpp"
#include "tests/editions/job_texts.hpp"
#include "tests/editions/cases.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

// A text as its row reads: the colour tags take no cell.
std::string untagged(const char* text) {
    // Drops a '<' and what follows only if capitals and blanks lead straight to a '>'. "<RED> (
    // Or" becomes " ( Or", while a '<' followed by " C:" is kept, because the colon ends the
    // search.
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '<') {
            const char* end = p + 1;
            while (*end && ((*end >= 'A' && *end <= 'Z') || *end == ' ')) ++end;
            if (*end == '>') {
                // Leaves p on the '>' so that the loop's own step moves past it.
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string rowOf(const At& at, const std::string& more = {}) {
    // Columns count from 1, so column 14 puts 13 blanks in front. A column of 0 would turn into a
    // huge size, so an unused place must never get here. The extra text is joined before trimming:
    // the two blanks that end a count prompt survive in front of a typed "1" and fall away without
    // it.
    std::string row = std::string(static_cast<size_t>(at.column - 1), ' ') + untagged(at.text) + more;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Taking the array by reference fixes its length at three. Header lines have no column of their
// own; their leading blanks place them on rows 2 to 4.
void expectHeader(const mem::Screen& s, const char* const (&header)[3]) {
    EXPECT_EQ(s.row(1), "");
    for (int n = 0; n < 3; ++n) EXPECT_EQ(s.row(2 + n), trimmed(untagged(header[n]))) << "header row " << 2 + n;
}

// Compares the whole row and not just the text's own cells, so anything left over from an earlier
// screen on that row fails as well.
void expectAt(const mem::Screen& s, const At& at, const std::string& more = {}) {
    EXPECT_EQ(s.row(at.row), rowOf(at, more)) << "row " << at.row << " at " << s.label;
}

std::string drivePart(char drive) { return std::string(1, drive) + ":"; }

// Pairs a table with its written texts. It is a different type from tables::EditionCase, which is
// why the list of the build is named with its namespace below.
struct EditionCase {
    const engine::Edition* edition;
    const EditionTexts* texts;
};

// keltro is checked against the texts of tolmera, so a change of wording in one of the two tables
// must be made in both.
const EditionCase dos5Cases[] = {
    {&editions::tolmera, &tolmeraTexts},
    {&editions::keltro, &tolmeraTexts},
    {&editions::varnisk, &varniskTexts},
    {&editions::pyrdex, &pyrdexTexts},
};
const EditionCase classicCases[] = {
    {&editions::keltroClassicA35, &classicA35Texts},
    {&editions::keltroClassicA525, &classicA525Texts},
};

// Every edition of the build's list has its texts written out here: a new one fails by name.
TEST(JobScreens, EveryEditionOfTheListHasItsTextsWrittenOut) {
    for (const tables::EditionCase& c : tables::allEditions) {
        bool found = false;
        // Matches by address, in one direction only: an edition that stands here but not in
        // allEditions goes unnoticed.
        for (const EditionCase& e : dos5Cases) found = found || e.edition == c.edition;
        for (const EditionCase& e : classicCases) found = found || e.edition == c.edition;
        EXPECT_TRUE(found) << c.name << " has no texts written out in dos5Cases or classicCases";
    }
}

void newDiskRun(const engine::Edition& edition, const NewDiskTexts& job) {
    const bool dos5 = edition.generation == engine::Generation::Dos5;
    ScreenRig rig;
    const int before = dos5 ? 0 : 1;  // the classic editions' opening notice
    if (!dos5) rig.keys(" ");
    // The keys are the job letter, "1" and Enter for the count, and a blank to begin the diskette.
    // The last key then leaves the program: Esc, or the classic exit job's letter.
    rig.keys(std::string(1, job.letter)).keys("1\r ");
    if (dos5) rig.key(con::keyEsc);
    else rig.keys("g");
    EXPECT_EQ(rig.runEdition(edition), 0);
    EXPECT_EQ(rig.unusedKeys(), 0u);

    // One screen is kept for each key read. The menu is read 1, the "1" is read 2, Enter is read 3
    // and the start key is read 4; a classic edition's notice moves them all up by one.
    const mem::Screen& prompt = rig.screenAtRead(before + 2);
    expectHeader(prompt, job.header);
    expectAt(prompt, job.count);
    EXPECT_EQ(prompt.attrAt(20, 2), con::attribute(3, 0));
    const mem::Screen& insert = rig.screenAtRead(before + 4);
    expectAt(insert, job.count, "1");
    expectAt(insert, job.insert, "1" + std::string(job.insertTail));
    expectAt(insert, newDiskStopHint);
    const mem::Screen& progress = rig.screenAtCommand(1);
    expectAt(progress, job.progress, "1 OF 1" + std::string(job.progressTail));
    expectAt(progress, job.runTime);
    // A vector of one line, so a second command sent to the interpreter fails too.
    EXPECT_EQ(rig.interpreterLines(), std::vector<std::string>{job.command});

    // "FORMAT " takes places 0 to 6 of the command, so place 7 holds the drive letter.
    const std::string drive = job.command[7] == 'A' ? "A:" : "B:";
    const mem::Screen& closing = rig.pauseOf(55);
    if (dos5)
        EXPECT_EQ(closing.row(10), "                        REMOVE FORMATTED DISKETTE FROM " + drive);
    else
        EXPECT_EQ(closing.row(10), "                   - DONE -  REMOVE FORMATTED DISKETTE FROM " + drive);
    expectAt(rig.pauseOf(36), job.complete);
}

void systemDiskRun(const engine::Edition& edition, const SystemDiskTexts& job) {
    const bool dos5 = edition.generation == engine::Generation::Dos5;
    ScreenRig rig;
    if (!dos5) rig.keys(" ");
    rig.keys(std::string(1, job.letter)).keys("x");
    // A capital here and a small letter in newDiskRun, so both cases of the exit key are tried.
    if (dos5) rig.key(con::keyEsc);
    else rig.keys("G");
    EXPECT_EQ(rig.runEdition(edition), 0);
    const mem::Screen& green = rig.screenAtCommand(1);
    expectHeader(green, job.header);
    EXPECT_EQ(green.attrAt(20, 2), con::attribute(2, 0));
    const std::vector<mem::CommandRun>& runs = rig.os().runs();
    // Stops this function before runs[0] is read; the calling test goes on with its next job.
    ASSERT_FALSE(runs.empty());
    if (dos5) {
        // FORMAT found on PATH, run with the rest of its line; then the listing.
        EXPECT_EQ(runs[0].path, "C:\\DOS\\FORMAT.COM");
        // The recorded text starts with the blank after the program name: "format" and " A:/U/S"
        // give back "format A:/U/S".
        EXPECT_EQ("format" + runs[0].text, job.command);  // the arguments as written, blank included
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[1].text, "DIR A:/W/A");
    } else {
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].text, job.command);
    }
}

void reformatRun(const engine::Edition& edition, char opener, const ReformatTexts& job) {
    ScreenRig rig;
    rig.keys(std::string(1, opener)).keys(std::string(1, job.letter)).keys("1\r ").key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(edition), 0);
    EXPECT_EQ(rig.unusedKeys(), 0u);
    // The reformat menu adds one read before the count prompt, so the prompt is read 3 and the
    // insert screen read 5.
    const mem::Screen& prompt = rig.screenAtRead(3);
    expectHeader(prompt, job.header);
    EXPECT_EQ(prompt.attrAt(13, 2), con::attribute(14, 0));
    // The line has 12 blanks and the 16 characters of its first words, so the cyan part begins in
    // column 29; column 41 lies in "USED".
    EXPECT_EQ(prompt.attrAt(41, 2), con::attribute(3, 0));  // <CYAN>REFORMATS USED DISKS
    expectAt(prompt, job.count);
    const mem::Screen& insert = rig.screenAtRead(5);
    expectAt(insert, job.insert, "1" + std::string(job.insertTail));
    expectAt(insert, reformatStopHint);
    const mem::Screen& progress = rig.screenAtCommand(1);
    expectAt(progress, job.progress, "1 OF 1" + std::string(job.progressTail));
    expectAt(progress, reformatRunTime);
    EXPECT_EQ(rig.interpreterLines(), std::vector<std::string>{job.command});
    // The pause after the diskette and the one after the run both last 36 ticks, so they are told
    // apart by their order.
    const mem::Screen& closing = rig.pauseOf(36, 1);
    if (job.remove.text) {
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, job.drive));
        expectAt(closing, job.remove);
    } else {
        // Without a remove text the drive is queried twice, which reads "AA" for drive A; with one
        // it is queried once.
        EXPECT_EQ(rig.os().queriedDrives(), std::string(2, job.drive));
        EXPECT_EQ(closing.row(10), "                        REMOVE FORMATTED DISKETTE FROM " + drivePart(job.drive));
    }
    expectAt(rig.pauseOf(36, 2), job.complete);
}

char reformatOpener(const engine::Edition& edition) {
    for (const engine::FormatJob& job : edition.jobs)
        if (job.kind == engine::JobKind::ReformatMenu) return job.letter;
    // Reached for the classic editions, whose lists of reformat texts are empty, so the zero is
    // never typed as a key.
    return 0;
}

TEST(JobScreens, EveryJobShowsItsTextsInTheirPlaces) {
    for (const auto& cases : {std::vector<EditionCase>(std::begin(dos5Cases), std::end(dos5Cases)),
                              std::vector<EditionCase>(std::begin(classicCases), std::end(classicCases))}) {
        for (const EditionCase& c : cases) {
            SCOPED_TRACE(c.edition->name);
            for (const NewDiskTexts& job : c.texts->newDisks) {
                SCOPED_TRACE(std::string("job ") + job.letter);
                newDiskRun(*c.edition, job);
            }
            for (const SystemDiskTexts& job : c.texts->systemDisks) {
                SCOPED_TRACE(std::string("job ") + job.letter);
                systemDiskRun(*c.edition, job);
            }
            for (const ReformatTexts& job : c.texts->reformats) {
                SCOPED_TRACE(std::string("reformat job ") + job.letter);
                reformatRun(*c.edition, reformatOpener(*c.edition), job);
            }
        }
    }
}

// Every letter of an edition's menu is one of the jobs written out above, and no job is
// missed: a job added to a table without its texts shows here.
TEST(JobScreens, TheWrittenJobsAreAllTheJobs) {
    for (const auto& c : dos5Cases) {
        SCOPED_TRACE(c.edition->name);
        // For pyrdex this is 2 + 2 + 1 = 5 jobs, for the other three 4 + 2 + 1 = 7.
        size_t counted = c.texts->newDisks.size() + c.texts->systemDisks.size() + 1;  // + the reformat menu
        EXPECT_EQ(c.edition->jobs.count, counted);
        EXPECT_EQ(c.edition->reformatMenu->jobs.count, c.texts->reformats.size());
    }
    for (const auto& c : classicCases) {
        SCOPED_TRACE(c.edition->name);
        EXPECT_EQ(c.edition->jobs.count, c.texts->newDisks.size() + c.texts->systemDisks.size() + 1);  // + exit
    }
}

}  // namespace
}  // namespace screentest
