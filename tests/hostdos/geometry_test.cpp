/*
 * Checks the parts that a format is built from, without running FORMAT itself. Size texts, byte
 * counts and track layouts must lead to the same few known capacities, and a table says which
 * drive takes which. ImageFile is then taken through its calls in order, open, begin and commit,
 * on real files in a temporary folder, including the case where commit never comes. The last tests
 * feed fixed texts of minfo and mdir to the parsers, so they need no mtools.
 */
#include "hostdos/format/fatinfo.hpp"
#include "hostdos/format/geometry.hpp"
#include "hostdos/format/image.hpp"
#include "hostdos/format/medium.hpp"

#include "tempdir.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

TEST(Capacity, FormsOfTheSizeSwitch) {
    // A size may carry K, KB, M or MB, but the number has to name a known capacity exactly: 1.4 is
    // not rounded to 1.44, and 800 is refused though it is well formed.
    struct {
        const char* text;
        int kb;  // 0: refused
    } cases[] = {
        {"360", 360}, {"360K", 360}, {"360kb", 360}, {"720", 720}, {"1200", 1200}, {"1.2", 1200},
        {"1.2M", 1200}, {"1.2mb", 1200}, {"1440", 1440}, {"1.44", 1440}, {"1.44M", 1440},
        {"2.88", 2880}, {"160", 160}, {"", 0}, {"800", 0}, {"720X", 0}, {"1.4", 0}, {"K", 0},
        {"99999999", 0}, {"-720", 0},
    };
    // A refused text gives an empty optional, which value_or turns into the 0 of the table; no
    // real capacity is 0.
    for (const auto& c : cases) EXPECT_EQ(parseCapacity(c.text).value_or(0), c.kb) << c.text;
}

TEST(Capacity, BytesAndLayoutOfEachSize) {
    EXPECT_EQ(capacityByKb(360)->bytes(), 368640u);
    EXPECT_EQ(capacityByKb(720)->bytes(), 737280u);
    EXPECT_EQ(capacityByKb(1200)->bytes(), 1228800u);
    EXPECT_EQ(capacityByKb(1440)->bytes(), 1474560u);
    EXPECT_EQ(capacityByBytes(737280)->kb, 720);
    // The match is exact: one byte more than 737,280 is no known size, and the answer is a null
    // pointer that callers have to check before use.
    EXPECT_EQ(capacityByBytes(737281), nullptr);
    EXPECT_EQ(capacityByBytes(0), nullptr);
    // The arguments are tracks and sectors per track; two sides are implied: 80 x 2 x 9 x 512 is
    // 737,280 bytes, or 720 KB.
    EXPECT_EQ(capacityByLayout(80, 9)->kb, 720);
    EXPECT_EQ(capacityByLayout(40, 9)->kb, 360);
    EXPECT_EQ(capacityByLayout(80, 10), nullptr);
}

TEST(Capacity, WhatEachDriveTakes) {
    // A smaller size is not enough to be accepted: the 1200 drive takes 360 but not 720, and the
    // 1440 drive takes 720 but not 360. A drive capacity that is not known, 999, takes nothing
    // here.
    struct {
        int drive, media;
        bool ok;
    } cases[] = {
        {1200, 1200, true}, {1200, 360, true}, {1200, 720, false}, {1200, 1440, false},
        {1440, 1440, true}, {1440, 720, true}, {1440, 1200, false}, {1440, 360, false},
        {360, 360, true},   {360, 1200, false}, {720, 720, true},   {720, 1440, false},
        {2880, 1440, true}, {999, 720, false},
    };
    for (const auto& c : cases) EXPECT_EQ(driveSupports(c.drive, c.media), c.ok) << c.drive << " " << c.media;
}

// The new image is built beside the old one; the old one stays byte for byte until commit.
TEST(ImageFile, NewImageIsExactlyTheSizeAllZeroAndReplacesTheOldOnlyOnCommit) {
    TempDir tmp;
    // A bigger file full of data: the new image must not keep a tail of it.
    tmp.write("a.img", std::string(2000000, '\xAA'));
    std::string why;
    {
        // The inner scope matters: the destructor runs at its end, so the checks after it see the
        // files as a finished ImageFile leaves them.
        ImageFile img;
        ASSERT_TRUE(img.open(tmp / "a.img", why)) << why;
        ASSERT_TRUE(img.begin(737280, false, why)) << why;
        EXPECT_EQ(tmp.read("a.img"), std::string(2000000, '\xAA'));
        std::string work = img.workPath();
        // The work file lies in the same folder and therefore on the same file system, which a
        // rename over the old image depends on.
        EXPECT_EQ(std::filesystem::path(work).parent_path(), tmp.path);
        EXPECT_EQ(std::filesystem::path(work).filename().string().rfind(".a.img.formatting-", 0), 0u) << work;
        ASSERT_TRUE(img.commit(why)) << why;
        EXPECT_FALSE(std::filesystem::exists(work));
    }
    std::string data = tmp.read("a.img");
    EXPECT_EQ(data.size(), 737280u);
    EXPECT_EQ(data.find_first_not_of('\0'), std::string::npos);

    // Given up (a refusal, a failed tool): the old image as it was, nothing left beside it.
    tmp.write("b.img", "short");
    std::filesystem::permissions(tmp / "b.img", std::filesystem::perms(0640));
    {
        ImageFile img;
        ASSERT_TRUE(img.open(tmp / "b.img", why));
        // No commit follows, so leaving the scope has to discard the work file.
        ASSERT_TRUE(img.begin(1474560, false, why));
    }
    EXPECT_EQ(tmp.read("b.img"), "short");
    // Two entries are a.img and b.img; a forgotten work file would be a third, whatever its name.
    size_t entries = 0;
    for (auto it = std::filesystem::directory_iterator(tmp.path); it != std::filesystem::directory_iterator(); ++it) ++entries;
    EXPECT_EQ(entries, 2u);

    // A link is followed to its file, and stays a link; the permissions stay the file's.
    std::filesystem::create_symlink(tmp / "b.img", tmp / "link.img");
    {
        ImageFile img;
        ASSERT_TRUE(img.open(tmp / "link.img", why));
        EXPECT_EQ(img.realPath(), std::filesystem::canonical(tmp / "b.img").string());
        // With true the work file starts as a copy of the old image, and the size 0 does not cut
        // it: the five bytes of "short" are still there after the commit.
        ASSERT_TRUE(img.begin(0, true, why));
        ASSERT_TRUE(img.commit(why)) << why;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "link.img"));
    EXPECT_EQ(tmp.read("b.img"), "short");  // a copy of the old one, for a quick format
    // The image is replaced by a new file, so its mode has to be carried over; 0640 was set above
    // to tell it from a usual default.
    EXPECT_EQ(std::filesystem::status(tmp / "b.img").permissions(), std::filesystem::perms(0640));

    ImageFile missing;
    EXPECT_FALSE(missing.open(tmp / "missing.img", why));
}

// minfo of mtools 4.0.32 on a fresh 720 KB image.
const char* const minfo720 = R"(device information:
===================
filename="/tmp/b.img"
sectors per track: 9
heads: 2
cylinders: 80

media byte: f9

mformat command line:
  mformat -t 80 -h 2 -s 9 b:

bootsector information
======================
banner:"MTOO4032"
sector size: 512 bytes
cluster size: 2 sectors
reserved (boot) sectors: 1
fats: 2
max available root directory slots: 112
small size: 1440 sectors
media descriptor byte: 0xf9
sectors per fat: 3
sectors per track: 9
heads: 2
hidden sectors: 0
physical drive id: 0x0
reserved=0x0
dos4=0x29
serial number: 68325B27
disk label="NO NAME    "
disk type="FAT12   "
)";

TEST(FatInfo, MinfoGivesGeometryAndFigures) {
    FatInfo f = parseMinfo(minfo720);
    ASSERT_TRUE(f.valid);
    // Tracks are derived: 1440 sectors / (2 heads x 9 sectors) = 80.
    EXPECT_EQ(f.tracks(), 80);
    EXPECT_EQ(f.heads, 2);
    EXPECT_EQ(f.sectorsPerTrack, 9);
    EXPECT_EQ(f.totalSectors, 1440u);
    EXPECT_EQ(f.clusterBytes(), 1024u);
    // The root directory takes 112 x 32 / 512 = 7 sectors. 1440 - 1 boot - 2 x 3 FAT - 7 leaves
    // 1426 sectors, and at 2 per cluster that is 713.
    EXPECT_EQ(f.clusters(), 713u);  // what fsck.fat counts on such a diskette
    EXPECT_EQ(f.serial, "68325B27");
    EXPECT_FALSE(parseMinfo("init A: non DOS media\nCould not open drive A:\n").valid);
    EXPECT_FALSE(parseMinfo("").valid);
}

TEST(FatInfo, BytesFreeFromMdir) {
    uint64_t n = 0;
    // mdir groups digits with blanks, so the parser has to join 1 213 952 into one number.
    ASSERT_TRUE(parseBytesFree("No files\n                          1 213 952 bytes free\n\n", n));
    EXPECT_EQ(n, 1213952u);
    // The line with the file count also holds a number before "bytes"; the number wanted is the
    // one before "bytes free".
    ASSERT_TRUE(parseBytesFree("  3 files   10 bytes\n    359 424 bytes free\n", n));
    EXPECT_EQ(n, 359424u);
    EXPECT_FALSE(parseBytesFree("Cannot open a:\n", n));
}

}  // namespace
