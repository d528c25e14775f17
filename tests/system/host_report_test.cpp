// The edition's line in the batch record: each verdict as a line of the record's layout, with
// the serial and label the diskette carries afterwards, and a stop that names how far it got.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hostdos/common/logline.hpp"
#include "hosted/path.hpp"
#include "platform/host/os.hpp"
#include "platform/host/spawn.hpp"

namespace {

namespace ll = hostdos::logline;

class QuietTerminal final : public host::ChildTerminal {
public:
    void beforeChild() override {}
    void afterChild() override {}
    void childStopped() override {}
    void beforeDriveQuery() override {}
    void restore() override {}
    void noComspec() override {}
};

class ReportTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "host-report-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::ofstream(dir_ + "/mtoolsrc") << "mtools_skip_check=1\ndrive b: file=\"" << dir_ << "/b.img\"\n";
        setenv("MTOOLSRC", (dir_ + "/mtoolsrc").c_str(), 1);
        setenv("KELTRO_LOG", (dir_ + "/format.log").c_str(), 1);
        const std::optional<std::string> mformat = hosted::findTool("mformat");
        ASSERT_TRUE(mformat) << "mtools is not installed";
        const std::string image = dir_ + "/b.img";
        const char* const argv[] = {mformat->c_str(), "-C", "-f", "1440", "-i", image.c_str(),
                                    "-N", "1A2B3C4D", "-v", "KELTRO", "::", nullptr};
        host::SpawnOptions quiet;
        quiet.quiet = true;
        ASSERT_EQ(host::spawnAndWait(argv, quiet), 0);
    }
    void TearDown() override {
        unsetenv("MTOOLSRC");
        unsetenv("KELTRO_LOG");
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // The record's lines, each split into its fields.
    std::vector<std::vector<std::string>> lines() const {
        std::ifstream in(dir_ + "/format.log");
        std::vector<std::vector<std::string>> out;
        for (std::string line; std::getline(in, line);) {
            std::string_view f[ll::disketteFields + 1];
            size_t n = ll::split(line, f, ll::disketteFields + 1);
            out.emplace_back(f, f + std::min(n, size_t(ll::disketteFields + 1)));
        }
        return out;
    }

    std::string dir_;
    QuietTerminal terminal_;
    host::HostOs os_{terminal_};
};

// The serial and label are the ones the verdict read after FORMAT: the record never asks a
// drive of its own (a real drive takes seconds), and never gives what was read before a
// command that may have changed the diskette, or from another drive.
TEST_F(ReportTest, EachVerdictIsALineWithWhatTheVerdictRead) {
    using V = sys::DisketteVerdict;
    uint32_t serial = 0;
    auto command = [this] { ASSERT_EQ(os_.runFile("/bin/true", ""), 0); };
    ASSERT_TRUE(os_.volumeSerial('b', serial));
    os_.reportDiskette({'B', 1, "10", 'b', 0, V::Formatted});
    os_.reportDiskette({'B', 2, "10", 'B', 0, V::SerialUnchanged});  // read once, told twice
    command();
    os_.reportDiskette({'B', 3, "10", 'B', 4, V::FormatFailed});  // judged on its code alone
    ASSERT_TRUE(os_.volumeSerial('B', serial));
    command();
    os_.reportDiskette({'B', 4, "10", 'B', 0, V::NotReadyAfter});  // read before the command
    ASSERT_FALSE(os_.volumeSerial('A', serial));
    os_.reportDiskette({'C', 1, "", 'B', 4, V::SystemNotMade});  // read on another drive
    ASSERT_TRUE(os_.volumeSerial('B', serial));
    os_.reportDiskette({'B', 5, "10", 'B', 0, V::Stopped});
    const std::vector<std::vector<std::string>> expected = {
        {"DISKETTE", "B", "1/10", "B:", "0", "formatted", "1A2B-3C4D", "KELTRO"},
        {"DISKETTE", "B", "2/10", "B:", "0", "serial unchanged", "1A2B-3C4D", "KELTRO"},
        {"DISKETTE", "B", "3/10", "B:", "4", "failed", "", ""},
        {"DISKETTE", "B", "4/10", "B:", "0", "not ready", "", ""},
        {"DISKETTE", "C", "1", "B:", "4", "system not made", "", ""},
        {"STOPPED", "B", "5/10", "B:", "", "stopped after 4 of 10", "", ""},
    };
    const auto got = lines();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i].size(), size_t(ll::disketteFields)) << "line " << i;
        EXPECT_EQ(std::vector<std::string>(got[i].begin() + 1, got[i].end()), expected[i]) << "line " << i;
        EXPECT_EQ(got[i][ll::dTime].size(), ll::stampSize) << got[i][ll::dTime];
    }
}

TEST_F(ReportTest, EveryVerdictHasItsWord) {
    for (int v = 0; v <= int(sys::DisketteVerdict::Stopped); ++v) {
        os_.reportDiskette({'D', 1, "1", 'B', 0, sys::DisketteVerdict(v)});
    }
    std::vector<std::string> words;
    for (const auto& f : lines()) words.push_back(f[ll::dVerdict]);
    EXPECT_EQ(words, (std::vector<std::string>{"formatted", "failed", "not ready", "serial unchanged", "system made",
                                               "system not made", "done", "stopped after 0 of 1"}));
}

}  // namespace
