// The serial verdict on every counted job of a list of editions: a judged run calls a
// diskette formatted only when its serial changed across FORMAT, since an interpreter may
// answer 0 for a FORMAT that never ran. Each job is run against the same job with a known
// outcome, and every screen of the two runs must be the same: an unchanged serial looks
// exactly like a FORMAT that failed with code 4, a new one exactly like the run that only
// looked at the exit code. The engine's tests run these on their fixture, the editions'
// tests on every DOS 5 table.
#pragma once
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/screen_rig.hpp"

namespace screentest::verdicts {

using sys::DisketteVerdict;
using World = std::function<void(mem::MemoryOs&)>;

// One counted job reached from the main menu: the keys that start it, its drive and texts.
struct CountedJob {
    std::string name;
    const engine::Edition* edition;
    std::string start;  // the keys up to the count prompt
    char letter;
    const engine::RunTexts* run;
};

// Every counted job (a new-diskette job, each job of the reformat menu) of the editions.
inline std::vector<CountedJob> countedJobs(const std::vector<const engine::Edition*>& editions) {
    std::vector<CountedJob> jobs;
    for (const engine::Edition* edition : editions) {
        const std::string name = edition->name;
        for (const engine::FormatJob& job : edition->jobs) {
            if (job.kind == engine::JobKind::NewDisks)
                jobs.push_back({std::string(name) + " " + job.letter, edition, std::string(1, job.letter), job.letter, &job.run});
            if (job.kind != engine::JobKind::ReformatMenu) continue;
            for (const engine::ReformatJob& reformat : edition->reformatMenu->jobs)
                jobs.push_back({std::string(name) + " " + job.letter + reformat.letter, edition,
                                std::string(1, job.letter) + reformat.letter, reformat.letter, &reformat.run});
        }
    }
    // Every edition has counted jobs: an empty list would make each test below pass unseen.
    if (jobs.empty()) throw std::logic_error("no counted jobs found");
    return jobs;
}

// One diskette: the count, the insert key, a key for a warning should one come, and ESC.
struct Outcome {
    std::vector<mem::Screen> screens;
    std::vector<mem::Report> reports;
    std::vector<mem::CommandRun> commands;
    std::string serialReads;
};

inline Outcome runOne(const CountedJob& job, const World& setup) {
    ScreenRig rig;
    rig.keys(job.start).keys("1\r ").keys("k").key(con::keyEsc);
    setup(rig.os());
    rig.runEdition(*job.edition);
    return {rig.terminal().snapshots(), rig.os().reports(), rig.os().runs(), rig.os().serialReads()};
}

// Every screen of the two runs, in order; without the moments a command ran where one of
// them started none.
inline ::testing::AssertionResult sameScreens(const Outcome& a, const Outcome& b, bool commands = true) {
    std::vector<const mem::Screen*> left, right;
    for (const mem::Screen& s : a.screens)
        if (commands || s.moment != mem::Moment::Command) left.push_back(&s);
    for (const mem::Screen& s : b.screens)
        if (commands || s.moment != mem::Moment::Command) right.push_back(&s);
    if (left.size() != right.size())
        return ::testing::AssertionFailure() << left.size() << " screens against " << right.size();
    for (size_t i = 0; i < left.size(); ++i) {
        const mem::Screen& x = *left[i];
        const mem::Screen& y = *right[i];
        const bool same = x.cells == y.cells && x.cursorColumn == y.cursorColumn && x.cursorRow == y.cursorRow &&
                          x.cursorVisible == y.cursorVisible && x.moment == y.moment;
        if (same) continue;
        auto failure = ::testing::AssertionFailure() << "screen " << i + 1 << " (" << y.label << ") differs";
        const std::optional<std::string> report = mem::pictureMismatch(y.text(), x.text(), "");
        if (report) failure << "\n" + *report;
        return failure;
    }
    return ::testing::AssertionSuccess();
}

inline void failWith4(mem::MemoryOs& os) { os.exitCodes({4}); }

inline void zeroWithTheSerialUnchangedWarnsExactlyAsAFailedFormat(const std::vector<CountedJob>& jobs) {
    struct Kind {
        const char* what;
        std::function<void(mem::MemoryOs&, char)> setup;
    };
    const Kind worlds[] = {
        {"a formatted diskette kept its serial", [](mem::MemoryOs& os, char) { os.replyWithoutFormat(0); }},
        {"a blank diskette stayed blank", [](mem::MemoryOs& os, char d) { os.diskette(d, std::nullopt).replyWithoutFormat(0); }},
    };
    for (const CountedJob& job : jobs) {
        const Outcome failed = runOne(job, failWith4);
        ASSERT_EQ(failed.reports.size(), 1u) << job.name;
        ASSERT_EQ(failed.reports[0].verdict, DisketteVerdict::FormatFailed) << job.name;
        for (const Kind& w : worlds) {
            SCOPED_TRACE(job.name + ": " + w.what);
            const Outcome zero = runOne(job, [&](mem::MemoryOs& os) { w.setup(os, job.run->drive); });
            EXPECT_TRUE(sameScreens(failed, zero));
            EXPECT_EQ(zero.commands.size(), 1u);
            const mem::Report expected{job.letter, 1, "1", job.run->drive, 0, DisketteVerdict::SerialUnchanged};
            EXPECT_EQ(zero.reports, std::vector<mem::Report>{expected});
            // Read just before FORMAT and again after its 0.
            EXPECT_EQ(zero.serialReads, std::string(2, job.run->drive));
        }
    }
}

inline void aNewSerialGoesOnAsTheExitCodeAloneWould(const std::vector<CountedJob>& jobs) {
    const World exitCodeOnly = [](mem::MemoryOs& os) { os.serialsProve(false); };
    for (const CountedJob& job : jobs) {
        const Outcome before = runOne(job, exitCodeOnly);
        EXPECT_EQ(before.serialReads, "") << job.name;
        ASSERT_EQ(before.reports.size(), 1u) << job.name;
        const Outcome fresh = runOne(job, [](mem::MemoryOs&) {});
        const Outcome blank = runOne(job, [&](mem::MemoryOs& os) { os.diskette(job.run->drive, std::nullopt); });
        for (const Outcome* run : {&fresh, &blank}) {
            SCOPED_TRACE(job.name + (run == &fresh ? ": a new serial" : ": a blank diskette that got one"));
            EXPECT_TRUE(sameScreens(before, *run));
            EXPECT_EQ(run->reports, before.reports);
            EXPECT_NE(run->reports[0].verdict, DisketteVerdict::SerialUnchanged);
        }
    }
}

inline void withoutSerialsAFormatNotFoundFailsWithoutTheInterpreter(const std::vector<CountedJob>& jobs) {
    const World failWith1 = [](mem::MemoryOs& os) { os.exitCodes({1}); };
    for (const CountedJob& job : jobs) {
        SCOPED_TRACE(job.name);
        const Outcome failed = runOne(job, failWith1);
        struct Case {
            const char* what;
            const char* path;
        };
        for (const Case& c : {Case{"PATH without FORMAT", "C:\\UTILS;D:\\"}, Case{"PATH unset", nullptr}}) {
            SCOPED_TRACE(c.what);
            const Outcome missing = runOne(job, [&](mem::MemoryOs& os) {
                os.serialsProve(false);
                if (c.path) os.setEnvironment("PATH", c.path);
                else os.unsetEnvironment("PATH");
                os.replyWithoutFormat(0);
            });
            EXPECT_TRUE(sameScreens(failed, missing, false));
            EXPECT_TRUE(missing.commands.empty());
            const mem::Report expected{job.letter, 1, "1", job.run->drive, 1, DisketteVerdict::FormatFailed};
            EXPECT_EQ(missing.reports, std::vector<mem::Report>{expected});
        }
    }
}

// A classic table's FORMAT is trusted: its serial is never read. Two diskettes of the
// new-diskette job `newDisks`, the second failing with code 4, and one of the system-diskette
// job `systemDisk` are each reported with the done line the operator saw.
inline void aClassicTableTrustsFormatAndReportsItsDoneLine(const engine::Edition& edition, char newDisks, char systemDisk) {
    SCOPED_TRACE(edition.name);
    char newDrive = 0, systemDrive = 0, exit = 0;
    for (const engine::FormatJob& job : edition.jobs) {
        if (job.letter == newDisks) newDrive = job.run.drive;
        if (job.letter == systemDisk) systemDrive = job.run.drive;
        if (job.kind == engine::JobKind::Exit) exit = static_cast<char>(std::tolower(static_cast<unsigned char>(job.letter)));
    }
    ASSERT_TRUE(newDrive != 0 && systemDrive != 0 && exit != 0) << "a classic table with both jobs and an Exit job";
    ScreenRig rig;
    // A wrong key passes the opening notice; the Exit job's letter, in lower case, ends the run.
    rig.keys("x").keys(std::string(1, newDisks) + "2\r ").keys(" ").keys(std::string(1, systemDisk) + "k");
    rig.keys(std::string(1, exit));
    rig.os().replyWithoutFormat(0).exitCodes({4, 0});
    EXPECT_EQ(rig.runEdition(edition), 0);
    EXPECT_EQ(rig.os().serialReads(), "");
    const std::vector<mem::Report> expected = {
        {newDisks, 1, "2", newDrive, 0, DisketteVerdict::Done},
        {newDisks, 2, "2", newDrive, 4, DisketteVerdict::Done},
        {systemDisk, 1, "", systemDrive, 0, DisketteVerdict::SystemMade},
    };
    EXPECT_EQ(rig.os().reports(), expected);
}

}  // namespace screentest::verdicts
