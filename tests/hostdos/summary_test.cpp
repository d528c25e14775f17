// The launcher's reading of the batch record: which lines count, what the summary says of a
// session, the exit status it leads to, and reading in pieces.
#include "hostdos/launch/formatlog.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostdos/launch/editions.hpp"
#include "tests/hostdos/tempdir.hpp"

namespace {

const std::string T = "2027-01-03T01:25:54+00:00";

// Gives a FORMAT line its seven fields: time, the word, drive, image, switches, code, outcome.
// Empty switches still take their place between two tabs, so the count stays seven.
std::string formatLine(const std::string& drive, const std::string& switches, int code, const std::string& outcome) {
    return T + "\tFORMAT\t" + drive + "\t/w/b.img\t" + switches + "\t" + std::to_string(code) + "\t" + outcome;
}
// Gives nine fields; the two tabs at the end leave the last two, serial and label, empty. A test
// that needs either, or a drive other than B:, writes its line out in full.
std::string disketteLine(char job, const std::string& number, int code, const std::string& verdict) {
    return T + "\tDISKETTE\t" + job + "\t" + number + "\tB:\t" + std::to_string(code) + "\t" + verdict + "\t\t";
}

// Feeds the lines to a new SessionSummary in the order given, because a verdict is explained by
// the FORMAT lines before it. The capacities 1200 for A: and 1440 for B: come back in the text as
// 1.2M and 1.44M. failed may be null when only the text matters.
std::string summarize(const std::vector<std::string>& lines, bool* failed = nullptr) {
    launch::SessionSummary s(1200, 1440);
    for (const std::string& line : lines) s.add(line);
    if (failed) *failed = s.anyFailed();
    return s.text();
}

const std::string notUnderstood = "keltro-run: 1 line of the format log not understood (keltro-run --log shows them)\n";

// A line that is almost the record's is none of its lines: it counts as no run and no
// diskette, and is named as not understood.
TEST(Summary, ALineNotInTheRecordsFormCountsForNothing) {
    const std::string ok = formatLine("B:", "/U/F:720", 0, "ok");
    const std::string good = disketteLine('B', "1/1", 0, "formatted") + "\t";  // nine fields
    // The glued case cuts ok after 40 characters: 25 of time, 8 for the word FORMAT and its tabs,
    // 3 for the drive and its tab, 4 of the image path. The second time then runs on from /w/b,
    // and the line has ten fields instead of seven.
    const struct {
        const char* what;
        std::string line;
    } cases[] = {
        {"FORMAT with an eighth field", ok + "\textra"},
        {"FORMAT with six fields", T + "\tFORMAT\tB:\t/w/b.img\t0\tok"},
        {"FORMAT without its word", T + "\tformat\tB:\t/w/b.img\t\t0\tok"},
        {"FORMAT without an outcome", formatLine("B:", "", 4, "")},
        {"FORMAT whose code is no number", T + "\tFORMAT\tB:\t/w/b.img\t\tfour\tWrite protect error"},
        {"FORMAT without a time", "\tFORMAT\tB:\t/w/b.img\t\t0\tok"},
        {"a diskette line with ten fields", disketteLine('B', "1/1", 0, "formatted") + "\tx\ty"},
        {"a diskette line with eight fields", T + "\tDISKETTE\tB\t1/1\tB:\t0\tformatted\t"},
        {"a verdict the editions do not give", disketteLine('B', "1/1", 0, "fine")},
        {"a job of two letters", T + "\tDISKETTE\tBB\t1/1\tB:\t0\tformatted\t\t"},
        // The summary prints the job's letter as it is: a forged line must not put an ESC
        // or a C1 byte on the terminal through it.
        {"a job that is an escape", disketteLine('\x1b', "1/1", 0, "formatted")},
        {"a job that is a C1 control", disketteLine('\x9b', "1/1", 0, "formatted")},
        {"a job that is a blank", disketteLine(' ', "1/1", 0, "formatted")},
        {"a number that is none", disketteLine('B', "x/10", 0, "formatted")},
        {"a drive without its colon", T + "\tDISKETTE\tB\t1/1\tB\t0\tformatted\t\t"},
        {"a diskette line without a code", T + "\tDISKETTE\tB\t1/1\tB:\t\tformatted\t\t"},
        {"a stop that says no stop", T + "\tSTOPPED\tB\t2/2\tB:\t\twent\t\t"},
        {"two lines glued by a short write", ok.substr(0, 40) + ok},
        {"text", "not a log line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as true so that the false checked below must have come from the summary.
        bool failed = true;
        EXPECT_EQ(summarize({c.line}, &failed), "keltro-run: FORMAT did not run.\n" + notUnderstood);
        EXPECT_FALSE(failed);
    }
    // The well-formed neighbours of those lines do count.
    EXPECT_EQ(summarize({ok}), "keltro-run: FORMAT ran once: 1 succeeded, 0 failed.\n");
    // Dropping the last character takes off the tab that was appended to good, which leaves the
    // nine fields disketteLine builds.
    EXPECT_EQ(summarize({good.substr(0, good.size() - 1)}), "keltro-run: job B (1.44M, B:): 1 diskette: 1 formatted\n");
}

// The operator's ten diskettes: #3 write-protected, #7 refused before FORMAT started.
TEST(Summary, ATenDisketteRunNamesEachFailedDisketteWithItsCause) {
    std::vector<std::string> lines;
    // A FORMAT line belongs to the next diskette line. Eight pairs come out well, #3 is a pair
    // with code 4 in both lines, and #7 is a verdict alone. Since a verdict follows each FORMAT
    // line, the text expected has no closing count of further runs.
    for (int n = 1; n <= 10; ++n) {
        std::string number = std::to_string(n) + "/10";
        if (n == 3) {
            lines.push_back(formatLine("B:", "/U", 4, "Write protect error"));
            lines.push_back(disketteLine('B', number, 4, "failed"));
        } else if (n == 7) {
            // Code 0 does not make this a success: the verdict decides. No FORMAT line stands
            // between #6's verdict and this one, which is how the summary can tell that FORMAT did
            // not run.
            lines.push_back(disketteLine('B', number, 0, "serial unchanged"));
        } else {
            lines.push_back(formatLine("B:", "/U", 0, "ok"));
            lines.push_back(disketteLine('B', number, 0, "formatted"));
        }
    }
    bool failed = false;
    EXPECT_EQ(summarize(lines, &failed),
              "keltro-run: job B (1.44M, B:): 10 diskettes: 8 formatted, 2 failed: #3 write protected, "
              "#7 serial unchanged (FORMAT did not run)\n");
    EXPECT_TRUE(failed);
}

// The cause of one failed diskette, from FORMAT's line before it or else from the verdict.
TEST(Summary, TheCauseIsFormatsWhenItSaidOneAndNeverBlamesTheDisketteForTheHost) {
    const struct {
        // When this is empty the cause must come from the code and verdict alone. A code above 128
        // then tells of a signal: 137 is 128 + 9, hence signal 9.
        std::vector<std::string> before;  // FORMAT's lines for the diskette
        // The code in the diskette line, which need not agree with FORMAT's: one case has FORMAT's
        // 4 followed by a done with 0, and it is still a failure.
        int code;
        const char* verdict;
        const char* cause;
    } cases[] = {
        {{formatLine("B:", "", 4, "Not ready - no diskette in drive B: (gone).")}, 4, "failed", "no diskette in the drive"},
        {{formatLine("B:", "", 4, "host: No space left on device while writing the new image in /w")},
         4,
         "failed",
         "the host's fault, not the diskette's: No space left on device while writing the new image in /w"},
        {{formatLine("B:", "", 4, "Invalid media or Track 0 bad - disk unusable.")},
         4,
         "failed",
         "Invalid media or Track 0 bad - disk unusable."},
        {{formatLine("B:", "", 0, "ok")}, 0, "not ready", "not ready after FORMAT"},
        {{formatLine("B:", "", 0, "ok")}, 0, "serial unchanged", "serial unchanged after FORMAT"},
        {{}, 1, "failed", "failed, exit code 1 (FORMAT did not run)"},
        {{}, 1, "serial unchanged", "serial unchanged (FORMAT did not run)"},  // the interpreter refused
        {{}, 137, "failed", "FORMAT killed by signal 9, not the diskette's fault"},
        // The classic editions say DONE whatever happened: FORMAT's line tells.
        {{formatLine("B:", "", 4, "Write protect error")}, 4, "done", "write protected"},
        {{formatLine("B:", "", 4, "Write protect error")}, 0, "done", "write protected"},  // a batch's last word
        {{}, 1, "done", "failed, exit code 1 (FORMAT did not run)"},
        // A second FORMAT run for one diskette: the failure is what counts.
        {{formatLine("B:", "", 4, "Write protect error"), formatLine("B:", "", 0, "ok")}, 0, "serial unchanged", "write protected"},
        {{formatLine("B:", "", 4, "Evil \x1b]0;t\x07")}, 4, "failed", "Evil ?]0;t?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        std::vector<std::string> lines = c.before;
        lines.push_back(disketteLine('B', "1/1", c.code, c.verdict));
        bool failed = false;
        EXPECT_EQ(summarize(lines, &failed),
                  std::string("keltro-run: job B (1.44M, B:): 1 diskette: 0 formatted, 1 failed: #1 ") + c.cause + "\n");
        EXPECT_TRUE(failed);
    }
}

// One record takes in several runs. D's 1/2 and 2/2 make the first line, and its 1/5 opens a
// second although the job is the same. B was stopped before its first verdict, so its line has 0
// diskettes. C's number has no total, and its drive is A:, hence 1.2M. The last FORMAT has no
// verdict to claim it and is counted apart at the end.
TEST(Summary, EachRunOfAJobHasItsLine) {
    const std::vector<std::string> lines = {
        // FORMAT asked again for one diskette: the edition's proof that it is new stands.
        formatLine("B:", "/U/F:720", 4, "Write protect error"),
        formatLine("B:", "/U/F:720", 0, "ok"),
        disketteLine('D', "1/2", 0, "formatted"),
        formatLine("B:", "/U/F:720", 0, "ok"),
        disketteLine('D', "2/2", 0, "formatted"),
        // The same job again from the menu, stopped at its second diskette.
        formatLine("B:", "/U/F:720", 0, "ok"),
        disketteLine('D', "1/5", 0, "formatted"),
        T + "\tSTOPPED\tD\t2/5\tB:\t\tstopped after 1 of 5\t\t",
        T + "\tSTOPPED\tB\t1/3\tB:\t\tstopped after 0 of 3\t\t",
        formatLine("A:", "/S", 0, "ok"),
        T + "\tDISKETTE\tC\t1\tA:\t0\tsystem made\t1A2B-3C4D\t",
        // FORMAT ran after the last verdict: the edition ended during a run.
        formatLine("B:", "", 3, "Break"),
    };
    bool failed = false;
    EXPECT_EQ(summarize(lines, &failed),
              "keltro-run: job D (720K, B:): 2 diskettes: 2 formatted\n"
              "keltro-run: job D (720K, B:): 1 diskette: 1 formatted; stopped after 1 of 5\n"
              "keltro-run: job B (1.44M, B:): 0 diskettes; stopped after 0 of 3\n"
              "keltro-run: job C (1.2M, A:): 1 diskette: 1 system made\n"
              "keltro-run: FORMAT ran once more: 0 succeeded, 1 failed.\n"
              "keltro-run:   1 x Break\n");
    EXPECT_TRUE(failed) << "a FORMAT that failed with no verdict after it is still a failure";
}

// The session's record in a work folder, summed up from where the session started.
struct Session {
    TempDir dir;
    int fd = -1;
    // Puts both parts in one format.log, so the size of before is the offset where the session's
    // own lines start. The descriptor is the folder's, since forEachLine is given a folder and a
    // name in it.
    Session(const std::string& before, const std::string& added) {
        dir.write("format.log", before + added);
        fd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
    }
    // This body runs before the destructor of dir, so the descriptor is closed before the folder
    // is removed.
    ~Session() { ::close(fd); }
};

TEST(Summary, TheExitStatusTellsAScriptWhetherADisketteFailed) {
    const launch::EditionDrives tolmera = {"tolmera", "TOLMERA", 1200, 1440};
    const std::string earlier = disketteLine('B', "1/1", 4, "failed") + "\n";  // another session's
    const std::string good = formatLine("B:", "", 0, "ok") + "\n" + disketteLine('B', "1/1", 0, "formatted") + "\n";
    const std::string bad = disketteLine('B', "1/1", 1, "failed") + "\n";
    // Raw wait statuses, not exit codes: an exit code sits in the second byte, so exit code 1 is
    // 256, while a signal's number sits in the low bits.
    const int exited0 = 0, exited1 = 1 << 8, killed = SIGKILL;
    const struct {
        const char* what;
        std::string added;
        // status is what the edition ended with, ended what sumUp must return. A failed diskette
        // changes the result only when status is 0.
        int status, ended;
    } cases[] = {
        {"all formatted", good, exited0, exited0},
        {"one failed", good + bad, exited0, launch::kDisketteFailed << 8},
        {"the edition's own status stands", good + bad, exited1, exited1},
        {"a signal stands", bad, killed, killed},
        {"an earlier session's failure is not this one's", "", exited0, exited0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s(earlier, c.added);
        testing::internal::CaptureStdout();
        int ended = launch::sumUp(s.fd, off_t(earlier.size()), tolmera, c.status);
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ended, c.ended) << said;
        // An offset that fell inside a line would leave a fragment, which the summary would name
        // as not understood.
        EXPECT_EQ(said.find("not understood"), std::string::npos) << said;
    }
}

TEST(Summary, TheRecordIsReadInPiecesWhateverItsLines) {
    const std::string longLine(200 * 1024, 'x');
    Session s("old\n", "one\n" + longLine + "\ntwo\nlast");
    std::vector<std::pair<size_t, bool>> seen;
    std::string error;
    ASSERT_TRUE(launch::forEachLine(
        s.fd, "format.log", "format.log", 4,
        [&seen](std::string_view line, bool whole) { seen.emplace_back(line.size(), whole); }, error))
        << error;
    // The start at 4 skips "old" and its newline. The long line has 204800 bytes: it is handed
    // over once, as 65536 bytes marked not whole, and the other 139264 are dropped before "two"
    // follows. "last" counts as whole though no newline ends it.
    const std::vector<std::pair<size_t, bool>> expected = {{3, true}, {64 * 1024, false}, {3, true}, {4, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(launch::forEachLine(
        s.fd, "missing.log", "missing.log", 0, [](std::string_view, bool) {}, error));
    EXPECT_NE(error.find("missing.log"), std::string::npos) << error;
    // Never read through a link, never opened so that it could block.
    ASSERT_EQ(::symlink("format.log", (s.dir / "link.log").c_str()), 0);
    // Nothing writes to this fifo, so a plain blocking open for reading would hang the test here
    // instead of failing it.
    ASSERT_EQ(::mkfifo((s.dir / "fifo.log").c_str(), 0600), 0);
    for (const char* name : {"link.log", "fifo.log"}) {
        seen.clear();
        EXPECT_FALSE(launch::forEachLine(
            s.fd, name, name, 0, [&seen](std::string_view line, bool whole) { seen.emplace_back(line.size(), whole); },
            error));
        EXPECT_NE(error.find(std::string(name) + " is "), std::string::npos) << error;
        EXPECT_TRUE(seen.empty()) << name;
    }
}

// The time is kept as it is, and empty fields leave no trace: no double blank for missing
// switches, no serial or label without a value. A code is shown only when it is not 0, and a stop
// leaves out its 5/10. A line that is not understood is still shown, with its control bytes turned
// into question marks.
TEST(Summary, TheRecordReadsAsWords) {
    const struct {
        std::string line, shown;
    } cases[] = {
        {formatLine("B:", "/U/F:720", 0, "ok"), T + "  FORMAT B: /U/F:720 on /w/b.img: ok"},
        {formatLine("B:", "", 4, "Write protect error"), T + "  FORMAT B: on /w/b.img: exit code 4, Write protect error"},
        {T + "\tDISKETTE\tB\t4/10\tB:\t0\tformatted\t1A2B-3C4D\tKELTRO",
         T + "  job B, diskette 4/10 (B:): formatted, serial 1A2B-3C4D, label KELTRO"},
        {disketteLine('B', "3/10", 4, "failed"), T + "  job B, diskette 3/10 (B:): failed, exit code 4"},
        {T + "\tSTOPPED\tB\t5/10\tB:\t\tstopped after 4 of 10\t\t", T + "  job B: stopped after 4 of 10"},
        {"glued\x1b[2J", "(not understood) glued?[2J"},
    };
    for (const auto& c : cases) EXPECT_EQ(launch::readableLine(c.line), c.shown);
}

}  // namespace
