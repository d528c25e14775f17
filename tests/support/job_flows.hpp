// One diskette through each job of an edition, whatever table it is: the command line handed
// over, the drive asked, the lines the operator sees. The expectations come from each job's own
// fields, so a field that does not fit its job, or an engine that puts one in the wrong place,
// shows here. The engine's tests run it on their fixture, the editions' tests on every table.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/texts.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest::flows {

// The keys that end a run at the main menu: ESC where it exits, else the Exit job's letter.
inline void leave(ScreenRig& rig, const engine::Edition& edition) {
    if (edition.escExits) {
        rig.key(con::keyEsc);
        return;
    }
    for (const engine::FormatJob& job : edition.jobs)
        if (job.kind == engine::JobKind::Exit) rig.keys(std::string(1, job.letter));
}

inline std::string drivePart(char drive) { return std::string(1, drive) + ":"; }

inline std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The screen after the number and the tail are written behind a placed text.
inline std::string placedWith(const engine::PlacedText& t, const std::string& number, engine::Text tail) {
    return placed(t, number + mem::fromCp437(tail));
}

// Which pause of the completion pause's length is the completion's, after one diskette whose
// own pause may be of the same length.
inline int completeNth(const engine::RunTexts& run) { return run.afterDiskTicks == engine::completePauseTicks ? 2 : 1; }

inline void expectHeader(const mem::Screen& s, const engine::Text (&headerLines)[3]) {
    EXPECT_EQ(s.row(1), "");
    for (int n = 0; n < 3; ++n) {
        std::string line = mem::fromCp437(headerLines[n]);
        if (line.find('<') != std::string::npos) continue;  // tags: the reformat runs' own test
        while (!line.empty() && line.back() == ' ') line.pop_back();
        EXPECT_EQ(s.row(2 + n), line);
    }
}

inline void newDiskFlow(const engine::Edition& edition, const engine::FormatJob& job) {
    const bool dos5 = edition.generation == engine::Generation::Dos5;
    ScreenRig rig;
    if (edition.openingNotice) rig.keys(" ");
    const int before = edition.openingNotice ? 1 : 0;
    rig.keys(std::string(1, job.letter)).keys("1\r ");
    leave(rig, edition);
    EXPECT_EQ(rig.runEdition(edition), 0);
    EXPECT_EQ(rig.unusedKeys(), 0u);

    const mem::Screen& prompt = rig.screenAtRead(before + 2);
    expectHeader(prompt, job.run.headerLines);
    EXPECT_EQ(prompt.row(7), placed(job.run.countPrompt));
    EXPECT_EQ(prompt.attrAt(1, 2), con::attribute(job.run.screenColour.fg, job.run.screenColour.bg));
    EXPECT_EQ(rig.screenAtRead(before + 4).row(10), placedWith(job.run.insertText, "1", job.run.insertTail));
    EXPECT_NE(mem::fromCp437(job.run.insertTail).find(drivePart(job.run.drive)), std::string::npos);
    EXPECT_EQ(rig.screenAtCommand(1).row(10), placedWith(job.run.progressText, "1 OF 1", job.run.progressTail));
    EXPECT_NE(mem::fromCp437(job.run.progressTail).find(drivePart(job.run.drive)), std::string::npos);
    EXPECT_EQ(rig.screenAtCommand(1).row(12), placed(job.run.runTimeText));

    EXPECT_EQ(rig.interpreterLines(), std::vector<std::string>{job.run.commandLine});
    // Unattended: the drive of the job, the answers from the answer file, the output to NUL.
    EXPECT_EQ(std::string(job.run.commandLine).substr(0, 9), "FORMAT " + drivePart(job.run.drive));
    EXPECT_TRUE(std::string(job.run.commandLine).ends_with(" < C:\\KELTRO.DAT > NUL"));
    const std::string closing = rig.pauseOf(job.run.afterDiskTicks).row(10);
    if (dos5) {
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, job.run.drive));
        EXPECT_EQ(closing, "                        REMOVE FORMATTED DISKETTE FROM " + drivePart(job.run.drive));
    } else {
        EXPECT_EQ(rig.os().queriedDrives(), "");
        EXPECT_EQ(closing, placed(job.doneText));
        EXPECT_NE(closing.find("FROM " + drivePart(job.run.drive)), std::string::npos);
    }
    EXPECT_EQ(rig.pauseOf(engine::completePauseTicks, completeNth(job.run)).row(7), placed(job.run.completeText));
}

inline void systemDiskFlow(const engine::Edition& edition, const engine::FormatJob& job) {
    const bool dos5 = edition.generation == engine::Generation::Dos5;
    ScreenRig rig;
    if (edition.openingNotice) rig.keys(" ");
    rig.keys(std::string(1, job.letter)).keys("x");
    leave(rig, edition);
    EXPECT_EQ(rig.runEdition(edition), 0);
    const std::string line = job.run.commandLine;
    EXPECT_NE(lower(line).find("a:"), std::string::npos);
    EXPECT_EQ(lower(line).substr(line.size() - 2), "/s");
    expectHeader(rig.screenAtCommand(1), job.run.headerLines);
    const std::vector<mem::CommandRun>& runs = rig.os().runs();
    if (dos5) {
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].kind, mem::CommandRun::Kind::File);
        EXPECT_EQ(line.substr(line.size() - runs[0].text.size()), runs[0].text);
        EXPECT_EQ(runs[1].kind, mem::CommandRun::Kind::Interpreter);
        EXPECT_EQ(runs[1].text, job.listing);
    } else {
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].kind, mem::CommandRun::Kind::Interpreter);
        EXPECT_EQ(runs[0].text, line);
        EXPECT_EQ(rig.screenAtRead(rig.reads() - 1).row(7), mem::fromCp437(job.listing));
    }
    EXPECT_EQ(rig.os().queriedDrives(), "");
}

inline void reformatFlow(const engine::Edition& edition, char opener, const engine::ReformatJob& job) {
    ScreenRig rig;
    rig.keys(std::string(1, opener)).keys(std::string(1, job.letter)).keys("1\r ").key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(edition), 0);
    EXPECT_EQ(rig.unusedKeys(), 0u);
    EXPECT_EQ(rig.screenAtRead(3).row(7), placed(job.run.countPrompt));
    EXPECT_EQ(rig.screenAtRead(5).row(10), placedWith(job.run.insertText, "1", job.run.insertTail));
    EXPECT_EQ(rig.screenAtCommand(1).row(10), placedWith(job.run.progressText, "1 OF 1", job.run.progressTail));
    EXPECT_NE(mem::fromCp437(job.run.progressTail).find(drivePart(job.run.drive)), std::string::npos);
    EXPECT_EQ(rig.interpreterLines(), std::vector<std::string>{job.run.commandLine});
    EXPECT_EQ(std::string(job.run.commandLine).substr(0, 13), "FORMAT " + drivePart(job.run.drive) + "/Q/U");
    EXPECT_TRUE(std::string(job.run.commandLine).ends_with(" < C:\\KELTRO.DAT > NUL"));
    // The drive check before FORMAT, and for the one-drive edition the diskette check after.
    const std::string closing = rig.pauseOf(job.run.afterDiskTicks).row(10);
    if (job.afterRun == engine::AfterRun::RemoveText) {
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, job.run.drive));
        EXPECT_EQ(closing, placed(job.removeText));
        EXPECT_NE(closing.find("FROM " + drivePart(job.run.drive)), std::string::npos);
    } else {
        EXPECT_EQ(rig.os().queriedDrives(), std::string(2, job.run.drive));
        EXPECT_EQ(closing, "                        REMOVE FORMATTED DISKETTE FROM " + drivePart(job.run.drive));
    }
    EXPECT_EQ(rig.pauseOf(engine::completePauseTicks, completeNth(job.run)).row(7), placed(job.run.completeText));
    EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
}

// Every job of the edition, each reformat job of its menu included.
inline void everyJob(const engine::Edition& edition) {
    for (const engine::FormatJob& job : edition.jobs) {
        SCOPED_TRACE(std::string(edition.name) + " job " + job.letter);
        switch (job.kind) {
        case engine::JobKind::NewDisks: newDiskFlow(edition, job); break;
        case engine::JobKind::SystemDisk: systemDiskFlow(edition, job); break;
        case engine::JobKind::ReformatMenu:
            ASSERT_NE(edition.reformatMenu, nullptr);
            for (const engine::ReformatJob& reformat : edition.reformatMenu->jobs) {
                SCOPED_TRACE(std::string("reformat job ") + reformat.letter);
                reformatFlow(edition, job.letter, reformat);
            }
            break;
        case engine::JobKind::Exit:
            EXPECT_EQ(edition.generation, engine::Generation::Dos31) << "only a DOS 3.1 edition has an Exit job";
            break;
        }
    }
}

}  // namespace screentest::flows
