// Facts that follow from a job's drive and medium: the words of its texts, its FORMAT switches
// and the drive it names. They catch a mistyped entry without retyping the tables: the medium
// is read from the job's own count prompt or header, everything else is composed from it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "cases.hpp"

namespace tables {
namespace {

using engine::Generation;

struct Medium {
    const char* number;  // as the texts write it
    bool threeAndHalf;   // the drive kind that takes it
    bool high;           // the drive's full capacity: FORMAT needs no capacity switch
    const char* dos5Switch;
    const char* dos31Switch;
    const char* runTime;  // what every estimate for it contains
};

// FORMAT's capacity switches: DOS 5 names the capacity, DOS 3.1 tracks and sectors (720K in a
// 3.5-inch drive) or the 360K mode of a 5.25-inch high-capacity drive.
constexpr Medium media[] = {
    {"1.44", true, true, "", "", "1 Min. 30 Sec"},
    {"720", true, false, "/F:720", "/T:80/N:9", "1 Min. 30 Sec"},
    {"1.2", false, true, "", "", "1 Min. 20 Sec."},
    {"360", false, false, "/F:360", "/4", "40 Sec"},
};

// The medium whose number starts `text` (followed by a blank, "K" or "MEG").
const Medium* mediumAt(const std::string& text) {
    for (const Medium& m : media) {
        const std::string n = m.number;
        if (text.rfind(n, 0) == 0 && text.size() > n.size() &&
            (text[n.size()] == ' ' || text[n.size()] == 'K' || text[n.size()] == 'M'))
            return &m;
    }
    return nullptr;
}

const Medium* mediumAfter(Text text, const std::string& marker) {
    const std::string s = str(text);
    const size_t at = s.find(marker);
    return at == std::string::npos ? nullptr : mediumAt(s.substr(at + marker.size()));
}

// How the run texts name the medium: "1.44 Meg." or "720K".
std::string word(const Medium& m) { return std::string(m.number) + (m.high ? " Meg." : "K"); }
std::string sizeSymbol(bool threeAndHalf) { return threeAndHalf ? "3\xAB" : "5\xAC"; }
const std::string answerFileTail = " < C:\\KELTRO.DAT > NUL";

class JobTexts : public ::testing::TestWithParam<EditionCase> {
protected:
    const Edition& ed = *GetParam().edition;
    bool dos5() const { return ed.generation == Generation::Dos5; }
    const MenuEntry& entry(char letter) const {
        const MenuEntry* e = entryFor(ed.menuEntries, letter);
        EXPECT_NE(e, nullptr) << letter;
        static const MenuEntry none{};
        return e ? *e : none;
    }
    // Drive letter -> whether it is the 3.5-inch drive, read from the new-diskette jobs.
    std::map<char, bool> driveKinds() const {
        std::map<char, bool> kinds;
        for (const FormatJob& job : ed.jobs)
            if (job.kind == JobKind::NewDisks)
                if (const Medium* m = mediumAfter(job.run.countPrompt.text, "DISKETTES OF ")) kinds[job.run.drive] = m->threeAndHalf;
        return kinds;
    }
};

TEST_P(JobTexts, NewDiskJobsNameTheirMediumAndDriveEverywhere) {
    int jobs = 0;
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        if (job.kind != JobKind::NewDisks) continue;
        ++jobs;
        SCOPED_TRACE(std::string("job ") + job.letter);
        const Medium* m = mediumAfter(job.run.countPrompt.text, "DISKETTES OF ");
        ASSERT_NE(m, nullptr) << utf8(job.run.countPrompt.text);
        const std::string d = driveText(job.run.drive);

        EXPECT_EQ(mediumAfter(job.run.headerLines[0], "new disks ** AT "), m) << utf8(job.run.headerLines[0]);
        EXPECT_TRUE(has(job.run.headerLines[1], std::string("drive [ ") + job.run.drive + " ]")) << utf8(job.run.headerLines[1]);
        EXPECT_EQ(has(job.run.headerLines[1], "High Density"), m->high) << utf8(job.run.headerLines[1]);
        EXPECT_TRUE(endsWith(job.run.headerLines[2], " The system will NOT be installed on this diskette."));

        EXPECT_EQ(str(job.run.countPrompt.text), "HOW MANY DISKETTES OF " + word(*m) + " DO YOU WISH TO FORMAT?  ");
        EXPECT_EQ(str(job.run.insertText.text), "INSERT " + word(*m) + " DISKETTE # ");
        EXPECT_EQ(str(job.run.insertTail), " IN " + d + " and PRESS ANY KEY TO BEGIN FORMAT.");
        EXPECT_EQ(str(job.run.progressText.text), "-   NOW FORMATTING " + word(*m) + " DISKETTE # ");
        EXPECT_EQ(str(job.run.progressTail), " ON DRIVE " + d + "   -");
        EXPECT_EQ(str(job.run.completeText.text), word(*m) + " DISKETTE FORMAT RUN NOW COMPLETE.");
        EXPECT_TRUE(startsWith(job.run.runTimeText.text, "Approx. Run Time:  ")) << utf8(job.run.runTimeText.text);
        EXPECT_TRUE(has(job.run.runTimeText.text, m->runTime)) << utf8(job.run.runTimeText.text);

        const std::string switches = dos5() ? std::string("/U") + m->dos5Switch : std::string(m->dos31Switch);
        EXPECT_EQ(str(job.run.commandLine), "FORMAT " + d + switches + answerFileTail);

        EXPECT_TRUE(startsWith(entry(job.letter).text, std::string(" ") + job.letter + " = FLOPPY DRIVE " + d +
                                                           " AT " + m->number + (m->high ? " MEG." : " KB.")))
            << utf8(entry(job.letter).text);
    }
    EXPECT_EQ(jobs, GetParam().oneDrive ? 2 : 4);
}

// Each drive holds one kind of diskette: a 3.5-inch drive 1.44 MB and 720 KB, a 5.25-inch one
// 1.2 MB and 360 KB, one job for each; the two drives of an edition are of different kinds.
TEST_P(JobTexts, EachDriveServesBothCapacitiesOfOneKind) {
    std::map<char, std::set<const Medium*>> perDrive;
    for (const FormatJob& job : ed.jobs)
        if (job.kind == JobKind::NewDisks) perDrive[job.run.drive].insert(mediumAfter(job.run.countPrompt.text, "DISKETTES OF "));
    ASSERT_EQ(perDrive.size(), GetParam().oneDrive ? 1u : 2u);
    std::set<bool> kinds;
    for (const auto& [drive, set] : perDrive) {
        ASSERT_EQ(set.size(), 2u) << drive;
        const Medium* a = *set.begin();
        const Medium* b = *set.rbegin();
        ASSERT_TRUE(a && b) << drive;
        EXPECT_EQ(a->threeAndHalf, b->threeAndHalf) << drive;
        EXPECT_NE(a->high, b->high) << drive;
        kinds.insert(a->threeAndHalf);
    }
    EXPECT_EQ(kinds.size(), perDrive.size());
    if (GetParam().oneDrive) EXPECT_TRUE(*kinds.begin()) << "the one drive is a 3.5-inch drive";
}

TEST_P(JobTexts, SystemDiskJobsMakeEachCapacityOfDriveA) {
    const auto kinds = driveKinds();
    ASSERT_EQ(kinds.count('A'), 1u);
    std::set<bool> capacities;
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        if (job.kind != JobKind::SystemDisk) continue;
        SCOPED_TRACE(std::string("job ") + job.letter);
        const Medium* m = mediumAfter(job.run.headerLines[0], "new disks ** AT ");
        ASSERT_NE(m, nullptr) << utf8(job.run.headerLines[0]);
        capacities.insert(m->high);
        EXPECT_EQ(m->threeAndHalf, kinds.at('A'));
        EXPECT_TRUE(has(job.run.headerLines[1], "drive [ A ]")) << utf8(job.run.headerLines[1]);
        EXPECT_EQ(has(job.run.headerLines[1], "High Density"), m->high);
        EXPECT_EQ(job.run.screenColour.fg, 2);
        EXPECT_EQ(job.run.screenColour.bg, 0);
        // Interactive: no redirection, and the system goes on the diskette.
        const std::string switches = dos5() ? std::string("/U") + m->dos5Switch : std::string(m->dos31Switch);
        EXPECT_EQ(str(job.run.commandLine), "format A:" + switches + "/S");
        if (dos5()) EXPECT_STREQ(job.listing, "DIR A:/W/A");
        else EXPECT_TRUE(has(job.listing, "COMMAND.COM") && !has(job.listing, "DIR")) << utf8(job.listing);
        EXPECT_TRUE(startsWith(entry(job.letter).text, std::string(" ") + job.letter + " = DRIVE A: SYSTEM DISK " +
                                                           m->number + (m->high ? " MEG." : " KB.")))
            << utf8(entry(job.letter).text);
        // A system job runs no counted run.
        EXPECT_EQ(job.run.countPrompt.text, nullptr);
        EXPECT_EQ(job.run.errorWarning, nullptr);
        EXPECT_EQ(job.doneText.text, nullptr);
    }
    EXPECT_EQ(capacities, (std::set<bool>{false, true}));
}

TEST_P(JobTexts, ReformatJobsNameTheSizeOfTheirDrive) {
    if (!ed.reformatMenu) GTEST_SKIP() << "no reformat menu in this generation";
    const auto kinds = driveKinds();
    std::set<char> drives;
    for (const ReformatJob& job : ed.reformatMenu->jobs) {
        SCOPED_TRACE(std::string("reformat job ") + job.letter);
        ASSERT_EQ(kinds.count(job.run.drive), 1u);
        drives.insert(job.run.drive);
        const bool small = kinds.at(job.run.drive);
        const std::string sym = sizeSymbol(small);
        const std::string d = driveText(job.run.drive);
        EXPECT_TRUE(startsWith(job.run.headerLines[0], "            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at "));
        EXPECT_TRUE(endsWith(job.run.headerLines[0], small ? "at 720K or 1.44 Meg." : "at 360K or 1.2 Meg."));
        EXPECT_TRUE(endsWith(job.run.headerLines[1], "either density floppy in drive [ " + std::string(1, job.run.drive) + " ]."));
        EXPECT_EQ(str(job.run.countPrompt.text), "HOW MANY " + sym + " inch DISKETTES DO YOU WISH TO REFORMAT?  ");
        EXPECT_EQ(str(job.run.insertText.text), "INSERT " + sym + " DISKETTE # ");
        EXPECT_EQ(str(job.run.insertTail), " IN " + d + " and PRESS ANY KEY TO BEGIN FORMAT.");
        EXPECT_EQ(str(job.run.progressText.text), "-   NOW REFORMATTING " + sym + " DISKETTE # ");
        EXPECT_EQ(str(job.run.progressTail), " ON DRIVE " + d + "   -");
        EXPECT_EQ(str(job.run.completeText.text), sym + " DISKETTE REFORMAT RUN NOW COMPLETE.");
        const MenuEntry* e = entryFor(ed.reformatMenu->entries, job.letter);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(endsWith(e->text, std::string("DENSITY  ") + sym[0] + " " + sym[1] + "  DISKETTE")) << utf8(e->text);
    }
    EXPECT_EQ(drives.size(), kinds.size()) << "one reformat job per drive";
}

TEST_P(JobTexts, MenuAndExitEntriesSayWhatTheyDo) {
    for (const FormatJob& job : ed.jobs) {
        SCOPED_TRACE(std::string("job ") + job.letter);
        const std::string head = std::string(" ") + job.letter + " = ";
        if (job.kind == JobKind::ReformatMenu)
            EXPECT_EQ(str(entry(job.letter).text), head + "REFORMAT USED FLOPPYS        ");
        if (job.kind == JobKind::Exit)
            EXPECT_EQ(str(entry(job.letter).text), head + "EXIT A: & B: FORMAT MENU     ");
    }
    // The title bar: a program's name in capitals and its version, set in by one blank in
    // the DOS 5 editions; the classic ones are of version 1.0x. Which name each edition shows
    // is its own (the classic ones carry keltro's): its pictures tell.
    const std::string title = ed.titleText, lead = ed.generation == Generation::Dos5 ? " " : "";
    const size_t version = title.find("  Ver. ");
    ASSERT_NE(version, std::string::npos) << title;
    const std::string shown = title.substr(0, version);
    EXPECT_TRUE(shown.rfind(lead, 0) == 0 && shown.size() > lead.size()) << title;
    for (char c : shown.substr(lead.size())) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || c == ' ') << title;
    if (ed.generation != Generation::Dos5) EXPECT_EQ(title.compare(version, 10, "  Ver. 1.0"), 0) << title;
    EXPECT_TRUE(has(ed.menuTitle, "FORMAT MENU"));
    EXPECT_EQ(has(ed.menuTitle, "A: & B:"), !GetParam().oneDrive);
}

INSTANTIATE_TEST_SUITE_P(Editions, JobTexts, ::testing::ValuesIn(allEditions), EditionLabel());

}  // namespace
}  // namespace tables
