// The record's line layout and its one writer: what the writers put in a field can never split
// a line or steer a terminal, the reader gets the fields back, and a line that does not fit on
// the disk leaves the file as it was.
#include "hostdos/common/logline.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/hostdos/tempdir.hpp"

namespace ll = hostdos::logline;

namespace {

TEST(LogLine, FieldsHoldOneLineOfPrintableText) {
    struct {
        std::string text, field;
    } cases[] = {
        {"Write protect error", "Write protect error"},
        {"  \nInvalid media or Track 0 bad - disk unusable.\n", "Invalid media or Track 0 bad - disk unusable."},
        {"two\nlines", "two lines"},
        {"a\tb", "a\\x09b"},  // a tab would make two fields of one
        {"\x1b[2J", "\\x1b[2J"},
        {"\r\x7f", "\\x0d\\x7f"},
        {"\xc2\x9b"
         "31m",
         "\\x9b31m"},                                            // a C1 CSI in UTF-8
        {"caf\xc3\xa9 /w@@1/b.img", "caf\xc3\xa9 /w@@1/b.img"},  // letters and odd paths stay
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ll::field(c.text), c.field);
    }
}

TEST(LogLine, JoinedFieldsSplitBackWhateverTheyHold) {
    std::string line = ll::join({"2027-01-01T10:30:05+01:00", "FORMAT", "B:", "/w/a\tb.img", "/U\n/F:720", "4", ""});
    ASSERT_EQ(line.back(), '\n');
    line.pop_back();
    EXPECT_EQ(line.find('\n'), std::string::npos);
    std::string_view f[ll::formatFields];
    ASSERT_EQ(ll::split(line, f, ll::formatFields), size_t(ll::formatFields));
    EXPECT_EQ(f[ll::fWord], "FORMAT");
    EXPECT_EQ(f[ll::fMedium], "/w/a\\x09b.img");
    EXPECT_EQ(f[ll::fSwitches], "/U /F:720");
    EXPECT_EQ(f[ll::fCode], "4");
    EXPECT_EQ(f[ll::fOutcome], "");

    // Too many fields are counted, never written past the room given.
    std::string_view two[2] = {"x", "y"};
    EXPECT_EQ(ll::split("a\tb\tc\td", two, 1), 4u);
    EXPECT_EQ(two[0], "a");
    EXPECT_EQ(two[1], "y");
    EXPECT_EQ(ll::split("", two, 2), 1u);
}

TEST(LogLine, TimeIsLocalWithItsOffset) {
    struct {
        long long unixTime;
        long offset;
        const char* shown;
    } cases[] = {
        {0, 0, "1970-01-01T00:00:00+00:00"},
        {1798795805, 3600, "2027-01-01T10:30:05+01:00"},
        {1709208000, -(5 * 3600 + 1800), "2024-02-29T06:30:00-05:30"},  // a leap day, west of UTC
        {951868799, 0, "2000-02-29T23:59:59+00:00"},                    // 2000 is a leap year
        {4102444800, 12 * 3600 + 45 * 60, "2100-01-01T12:45:00+12:45"},
    };
    for (const auto& c : cases) {
        char out[ll::stampSize + 1] = {};
        ll::stamp(out, c.unixTime, c.offset);
        EXPECT_STREQ(out, c.shown) << c.unixTime << " at " << c.offset;
    }
}

// Whether openLog takes what KELTRO_LOG names.
bool opens(const std::string& path) {
    ::setenv("KELTRO_LOG", path.c_str(), 1);
    int fd = ll::openLog();
    ::unsetenv("KELTRO_LOG");
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

TEST(LogLine, OnlyAnAbsolutePathToARegularFileOfThisUserIsWritten) {
    TempDir dir;
    dir.write("log", "");
    ASSERT_EQ(::symlink((dir / "log").c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    EXPECT_TRUE(opens(dir / "log"));
    EXPECT_TRUE(opens(dir / "new")) << "a missing log is made";
    struct stat st {};
    ASSERT_EQ(::stat((dir / "new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(opens(dir / "link")) << "never through a link";
    EXPECT_FALSE(opens(dir / "fifo")) << "a FIFO would hang or feed a reader";
    EXPECT_FALSE(opens(dir / "folder"));
    EXPECT_FALSE(opens("log")) << "a relative path depends on where the program stands";
    EXPECT_FALSE(opens(""));
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((dir / "log").c_str(), 65534, 65534), 0);
        EXPECT_FALSE(opens(dir / "log")) << "another user's log is left alone";
    }
}

// A line that crosses the file size limit is written in part and then refused, as on a full
// disk: the part must go, so the next line starts on a line of its own.
TEST(LogLine, ALineThatDoesNotFitLeavesTheFileAsItWas) {
    TempDir dir;
    const std::string before = "2027-01-01T10:30:05+01:00\tFORMAT\tB:\t/w/b.img\t\t0\tok\n";
    dir.write("log", before);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGXFSZ left at its default: the appender must not die of the limit.
        struct rlimit limit = {before.size() + 10, before.size() + 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::setenv("KELTRO_LOG", (dir / "log").c_str(), 1);
        std::string line = ll::join({ll::now(), "DISKETTE", "B", "3/10", "B:", "4", "failed", "", ""});
        int fd = ll::openLog();
        int error = fd < 0 ? -1 : ll::appendWhole(fd, line.data(), line.size());
        // A line short enough still goes in whole.
        int small = fd < 0 ? -1 : ll::appendWhole(fd, "x\n", 2);
        ::_exit(error == EFBIG && small == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "EFBIG for the long line, 0 for the short one";
    EXPECT_EQ(dir.read("log"), before + "x\n");
}

// A record left ending inside a line (cut by an editor, a copy, a disk that filled under some
// other program) gets the next line on a line of its own: glued to the part, the line would be
// lost to the reader, and the part with it. A record that ends well is only appended to.
TEST(LogLine, ALineIsNeverGluedToARecordThatEndsInsideALine) {
    const std::string line = "2027-01-01T10:30:05+01:00\tFORMAT\tB:\t/w/b.img\t\t0\tok\n";
    const struct {
        const char* before;
        std::string after;
    } cases[] = {
        {"2027-01-01T10:30:04+01:00\tFORM", "2027-01-01T10:30:04+01:00\tFORM\n" + line},
        {"whole\n", "whole\n" + line},
        {"", line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        TempDir dir;
        dir.write("log", c.before);
        ::setenv("KELTRO_LOG", (dir / "log").c_str(), 1);
        EXPECT_EQ(ll::append(line), 0);
        ::unsetenv("KELTRO_LOG");
        EXPECT_EQ(dir.read("log"), c.after);
    }
    // A record its owner may write but not read is still written.
    TempDir dir;
    dir.write("log", "part");
    ASSERT_EQ(::chmod((dir / "log").c_str(), 0200), 0);
    ::setenv("KELTRO_LOG", (dir / "log").c_str(), 1);
    EXPECT_EQ(ll::append(line), 0);
    ::unsetenv("KELTRO_LOG");
    ASSERT_EQ(::chmod((dir / "log").c_str(), 0600), 0);
    const std::string text = dir.read("log");
    EXPECT_TRUE(text.size() > line.size() && text.substr(text.size() - line.size()) == line) << text;
}

// Refused logs are left alone without a word; a log the host could not open is a loss to say.
TEST(LogLine, ALogTheHostCannotOpenIsALossNotARefusal) {
    TempDir dir;
    ASSERT_EQ(::symlink((dir / "elsewhere").c_str(), (dir / "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ::mkdir((dir / "folder").c_str(), 0700);
    for (const char* refused : {"link", "fifo", "folder"}) {
        ::setenv("KELTRO_LOG", (dir / refused).c_str(), 1);
        EXPECT_EQ(ll::append("x\n"), 0) << refused;
    }
    ::setenv("KELTRO_LOG", (dir / "no such folder/log").c_str(), 1);
    EXPECT_EQ(ll::append("x\n"), ENOENT);
    ::unsetenv("KELTRO_LOG");
    EXPECT_EQ(ll::append("x\n"), 0) << "no log asked for";

    // With every descriptor taken, as under ulimit -n.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("KELTRO_LOG", (dir / "log").c_str(), 1);
        while (::dup(0) >= 0) {
        }
        ::_exit(ll::append("x\n") == EMFILE ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "EMFILE said";
}

}  // namespace
