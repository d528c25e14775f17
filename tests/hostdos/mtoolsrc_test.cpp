#include "hostdos/common/mtoolsrc.hpp"

#include "tempdir.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

// The drive map is mtools' own reading: each configuration goes through the real mtoolstest.
class MtoolsConfig : public ::testing::Test {
protected:
    TempDir tmp;
    // The environment belongs to the whole process, so the values are kept here and put back after
    // each test, or later tests would read this one's configuration.
    std::string savedRc, savedHome;
    void SetUp() override {
        // getenv returns null for a variable that is not set, and a string must not be assigned
        // from null.
        if (const char* v = getenv("MTOOLSRC")) savedRc = v;
        if (const char* v = getenv("HOME")) savedHome = v;
        setenv("HOME", tmp.path.c_str(), 1);  // no ~/.mtoolsrc of the user's
    }
    void TearDown() override {
        setenv("MTOOLSRC", savedRc.c_str(), 1);
        setenv("HOME", savedHome.c_str(), 1);
    }
    // Each call overwrites the same file, so a test can go through many configurations in one
    // folder without one leaking into the next.
    MtoolsDrive drive(const std::string& config, char letter) {
        tmp.write("mtoolsrc", config);
        setenv("MTOOLSRC", (tmp / "mtoolsrc").c_str(), 1);
        return findMtoolsDrive(letter);
    }
};

TEST_F(MtoolsConfig, DriveFileInTheFormsMtoolsAccepts) {
    struct {
        const char* config;
        char letter;
        bool defined;
        const char* file;
        bool exclusive = false;  // mtools opens it O_EXCL itself
    } cases[] = {
        {"drive a: file=\"/w/a.img\"\ndrive b: file=\"/w/b.img\"\n", 'A', true, "/w/a.img"},
        {"drive a: file=\"/w/a.img\"\ndrive b: file=\"/w/b.img\"\n", 'b', true, "/w/b.img"},
        {"DRIVE A:\n  file = \"/w/my disk.img\" exclusive\n", 'A', true, "/w/my disk.img", true},
        {"drive a: file=\"/dev/fd0\" exclusive 1.44m mformat_only\n", 'A', true, "/dev/fd0", true},
        {"# drive a: file=\"/no\"\ndrive a: file=\"/yes\"  # the real one\n", 'A', true, "/yes"},
        {"mtools_skip_check=1\ndrive q: file=\"/c.img\" partition=1\n", 'R', false, ""},
        // mtools' -i grammar ('@@' for an offset, '|' for options) is no grammar of the map's.
        {"drive a: file=\"/w/w@@1/a.img\"\n", 'A', true, "/w/w@@1/a.img"},
        {"drive a: file=\"/w/a|b.img\"\n", 'A', true, "/w/a|b.img"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        MtoolsDrive d = drive(c.config, c.letter);
        EXPECT_EQ(d.defined, c.defined);
        EXPECT_EQ(d.file, c.file);
        EXPECT_EQ(d.exclusive, c.exclusive);
        EXPECT_EQ(d.problem, "");
    }
}

// The one rule for a file name in the map, which FORMAT, DIR and the launcher share: what
// mtools expands, what a line cannot hold, and a line longer than mtools reads.
TEST(MapFileName, WhatALineOfTheMapCannotHold) {
    struct {
        std::string path;
        const char* problem;  // a part of it; "" for none
    } cases[] = {
        {"/w/a.img", ""},
        {"/w/w@@1/b.img", ""},
        {"/w/a|b.img", ""},
        {"/w/caf\xc3\xa9 (1).img", "'(', which mtools would hand to the shell"},
        {"/w/a\"b.img", "a double quote"},
        {"/w/a\nb.img", "a control character"},
        {"/w/`x`.img", "'`'"},
        {"/" + std::string(237, 'x'), ""},  // with `drive a: file=""`, 254 characters
        {"/" + std::string(238, 'x'), "more characters (239) than a line of the mtools drive map leaves for a file (238)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string problem = mapFileProblem(c.path);
        if (*c.problem) EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        else EXPECT_EQ(problem, "");
    }
}

// A drive FORMAT cannot follow exactly is refused, with the reason; never read another way.
TEST_F(MtoolsConfig, DrivesThatCannotBeFollowedSayWhy) {
    // Most rows hold something that would make the path or the data differ from what is written:
    // characters open to expansion, an offset, a partition, a second definition or a command to
    // run first. The configuration is valid C++ text, so the four backslashes in the source are
    // two in the file, which mtools reads as one.
    struct {
        const char* config;
        const char* reason;
    } cases[] = {
        {"drive a: file=\"$HOME/a.img\"\n", "holds '$'"},
        {"drive a: file=\"~/a.img\"\n", "holds '~'"},
        {"drive a: file=\"/w/a*.img\"\n", "holds '*'"},
        {"drive a: file=\"/w/a\\\\b.img\"\n", "holds '\\'"},
        {"drive a: file=\"/w/a.img\" offset=512\n", "offset 512"},
        {"drive a: file=\"/w/hd.img\" partition=1\n", "partition 1"},
        {"drive a: file=\"/w/one.img\"\ndrive a: file=\"/w/two.img\"\n", "more than one definition"},
        {"drive a: file=\"/w/a.img\" precmd=\"sleep 1\"\n", "precmd"},
        // Single quotes are no quotes to mtools: it does not read this configuration at all.
        {"drive a: file='/w/a.img'\n", "mtools cannot read its configuration"},
        {"drive a: file=/dev/fd0 exclusive\n", "mtools cannot read its configuration"},
    };
    // The reason is searched for as a part of the message, so its other wording may change freely.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        MtoolsDrive d = drive(c.config, 'A');
        EXPECT_NE(d.problem.find(c.reason), std::string::npos) << d.problem;
    }
}

TEST(MtoolsListing, ReadsTheDriveBlockOnly) {
    // The file name of B: holds a quote followed by fat_bits=0, the same text that ends the name
    // on a normal line, so the end of the name cannot be told by the first match alone.
    const char* listing =
        "drive A:\n\t#fn=3 mode=0 defined in /w/rc\n\tfile=\"/w/a.img\" fat_bits=0 \n"
        "\ttracks=0 heads=0 sectors=0 hidden=0\n\toffset=0x0\n\tpartition=0\n\n"
        "drive B:\n\t#fn=3 mode=0 defined in /w/rc\n\tfile=\"/w/b \" fat_bits=0 .img\" fat_bits=0 \n"
        "\ttracks=0 heads=0 sectors=0 hidden=0\n\toffset=0x200\n\tpartition=0\n\n"
        "mtools_skip_check=0\n";
    MtoolsDrive a = parseMtoolstest(listing, 'a');
    EXPECT_TRUE(a.defined);
    EXPECT_EQ(a.file, "/w/a.img");
    EXPECT_EQ(a.problem, "");
    MtoolsDrive b = parseMtoolstest(listing, 'B');
    // The listing gives offsets in hexadecimal: 0x200 is 512, and an image that does not start at
    // 0 is refused with a problem.
    EXPECT_EQ(b.offset, 0x200u);
    EXPECT_NE(b.problem, "");
    EXPECT_FALSE(parseMtoolstest(listing, 'C').defined);
    // The block breaks off after the file line, so offset and partition are unknown; that must be
    // reported and not taken as zero.
    EXPECT_NE(parseMtoolstest("drive A:\n\tfile=\"/w/a.img\" fat_bits=0 \n", 'A').problem, "");
}

}  // namespace
