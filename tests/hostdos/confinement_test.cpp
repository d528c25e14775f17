// The interpreter's redirections reach only files under a drive's root, the DOS devices and
// the console, whatever happens to the folders meanwhile and whatever the caller left closed.
#include "world.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

class Confinement : public ::testing::Test {
protected:
    World w;
    void SetUp() override {
        w.standIn("show", "echo \"args:$*\"");
        w.standIn("readin", "cat");
    }
    // Every name in the C: root, one per line, sorted.
    std::string rootListing() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(w.dir.path / "c"))
            names.push_back(std::filesystem::relative(e.path(), w.dir.path / "c").string());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const std::string& n : names) all += n + "\n";
        return all;
    }
};

// A folder of C: swapped for a link to a folder outside, over and over, while the
// interpreter truncates a file in it: the file outside must never be touched.
TEST_F(Confinement, AFolderSwappedForALinkNeverLeadsOut) {
    // Up to kTries, but enough once each side of the swap was met kEnough times: the old
    // check-then-open was caught within a few tries.
    constexpr int kTries = 1500, kEnough = 100;
    const std::string secret = "outside, and must stay so\n";
    w.dir.write("outside/SECRET.TXT", secret);
    w.dir.write("c/SUB/SECRET.TXT", "inside\n");
    std::filesystem::create_symlink(w.dir.path / "outside", w.dir.path / "c/SWAP");
    const std::string sub = w.dir / "c/SUB", swap = w.dir / "c/SWAP";

    std::atomic<bool> stop{false};
    std::atomic<long> swaps{0};
    std::thread swapper([&] {
        while (!stop) {
            // One atomic exchange: SUB is always either the folder or the link.
            if (renameat2(AT_FDCWD, sub.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE) == 0) ++swaps;
        }
    });
    int written = 0, refused = 0, tries = 0;
    bool intact = true;
    while (tries < kTries && intact && (written < kEnough || refused < kEnough)) {
        ++tries;
        Outcome o = w.command("REM > SUB\\SECRET.TXT");
        (o.code == 0 ? written : refused)++;
        intact = w.dir.read("outside/SECRET.TXT") == secret;
        if (o.code != 0) EXPECT_NE(o.out.find("Access denied"), std::string::npos) << o.out;
    }
    stop = true;
    swapper.join();
    EXPECT_TRUE(intact) << "the file outside C: was changed on try " << tries << " of " << kTries;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(w.dir.path / "outside"), {}), 1)
        << "something was created outside C:";
    // Both sides of the swap were met, or the race was never run.
    EXPECT_GT(written, 0) << "in " << tries << " tries and " << swaps << " swaps";
    EXPECT_GT(refused, 0) << "in " << tries << " tries and " << swaps << " swaps";
    std::printf("[ race ] %d tries, %d written inside, %d refused, %ld swaps\n", tries, written, refused,
                swaps.load());
}

TEST_F(Confinement, DevicesGoWhereTheirNamesLead) {
    struct {
        const char* line;
        const char* out;  // what reaches the interpreter's own output
    } cases[] = {
        {"SHOW x > CON", "args:x\n"},
        {"SHOW x >> con:", "args:x\n"},
        {"SHOW x > C:\\CON.TXT", "args:x\n"},
        {"SHOW x > PRN", ""},
        {"SHOW x > AUX", ""},
        {"SHOW x > com1", ""},
        {"SHOW x > COM4:", ""},
        {"SHOW x > LPT1", ""},
        {"SHOW x > C:\\SUB\\LPT3.LOG", ""},
        {"SHOW x > CLOCK$", ""},
        {"READIN < CON", "typed at the console\n"},
        {"READIN < PRN", ""},
        {"READIN < C:\\KELTRO.DAT > CON", kAnswers},
    };
    std::filesystem::create_directories(w.dir.path / "c/SUB");
    const std::string before = rootListing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Outcome o = w.command(c.line, "typed at the console\n");
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out, c.out);
    }
    EXPECT_EQ(rootListing(), before) << "a device name made a file";
    // DOS knows four COM and three LPT ports; the next names are plain files.
    w.command("SHOW five > COM5");
    w.command("SHOW four > LPT4.TXT");
    EXPECT_EQ(w.dir.read("c/COM5"), "args:five\n");
    EXPECT_EQ(w.dir.read("c/LPT4.TXT"), "args:four\n");
}

// Inside a batch file whose output goes to a file, CON still means the console.
TEST_F(Confinement, ConInABatchIsTheConsole) {
    w.dir.write("c/TWO.BAT", "ECHO to the file\r\nECHO to the console > CON\r\n");
    std::filesystem::permissions(w.dir / "c/TWO.BAT", std::filesystem::perms::owner_all);
    Outcome o = w.command("TWO > LOG.TXT");
    EXPECT_EQ(o.out, "to the console\n");
    EXPECT_EQ(w.dir.read("c/LOG.TXT"), "to the file\n");
}

TEST_F(Confinement, ClosedStandardDescriptorsKeepTheRedirection) {
    struct {
        std::vector<int> closed;
        const char* line;
        const char* file;  // what O.TXT must hold afterwards
    } cases[] = {
        {{1}, "ECHO hi > O.TXT", "hi\n"},
        {{0}, "READIN < KELTRO.DAT > O.TXT", kAnswers},
        {{0, 1}, "READIN < KELTRO.DAT > O.TXT", kAnswers},
        {{0, 1, 2}, "SHOW x > O.TXT", "args:x\n"},
        {{1, 2}, "SHOW x >> O.TXT", "args:x\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + std::string(" with ") + std::to_string(c.closed.size()) + " closed");
        std::filesystem::remove(w.dir.path / "c/O.TXT");
        Outcome o = w.run({COMMAND_BIN, "/C", c.line}, "", w.dir / "c", StartAs{c.closed});
        EXPECT_EQ(o.code, 0) << o.out;
        EXPECT_EQ(w.dir.read("c/O.TXT"), c.file);
    }
}

TEST_F(Confinement, OnlyPlainFilesOfOneNameAreOpened) {
    // A second name of a file may stand anywhere; a FIFO would block the open for ever.
    w.dir.write("outside/KEEP.TXT", "keep\n");
    std::filesystem::create_hard_link(w.dir.path / "outside/KEEP.TXT", w.dir.path / "c/HARD.TXT");
    ASSERT_EQ(mkfifo((w.dir / "c/FIFO").c_str(), 0600), 0);
    for (const char* line : {"SHOW x > HARD.TXT", "SHOW x >> HARD.TXT", "READIN < FIFO", "SHOW x > FIFO"}) {
        SCOPED_TRACE(line);
        Outcome o = w.command(line);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.out, "Access denied\n");
    }
    EXPECT_EQ(w.dir.read("outside/KEEP.TXT"), "keep\n");
    EXPECT_EQ(w.standInLog(), "");
}

}  // namespace
