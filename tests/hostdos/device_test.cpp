// Floppy devices cannot be had here: a device node of the PC floppy controller is made with
// mknod, and fdutils and mtools are stand-ins on PATH that record how they were called.
#include "world.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <regex>

namespace {

// A diskette of 80 tracks, 2 heads and 18 sectors, 2880 sectors in all. Its serial number is the
// one a new format must not give out again.
const char* const fakeMinfo = R"(echo "sector size: 512 bytes"
echo "cluster size: 1 sectors"
echo "reserved (boot) sectors: 1"
echo "fats: 2"
echo "max available root directory slots: 224"
echo "small size: 2880 sectors"
echo "sectors per fat: 9"
echo "sectors per track: 18"
echo "heads: 2"
echo "serial number: 12345678")";

class Device : public ::testing::Test {
protected:
    World w;
    std::string node;
    void SetUp() override {
        node = w.dir / "fd0";
        // Block device 2,0 is the first drive of the PC floppy controller on Linux. Making a node
        // usually needs privileges; where it is refused, the skip keeps the test body from
        // running.
        if (::mknod(node.c_str(), S_IFBLK | 0600, ::makedev(2, 0)) != 0) GTEST_SKIP() << "mknod is not allowed here";
        w.dir.write("mtoolsrc", "drive a: file=\"" + node + "\" exclusive\n");
        for (const char* tool : {"superformat", "ufiformat", "mformat", "mbadblocks", "mlabel", "mcopy", "mattrib"})
            w.standIn(tool, "exit 0");
        w.standIn("minfo", fakeMinfo);
        // The free space fits the geometry above: 2880 sectors less 1 boot, 18 FAT and 14 root
        // directory sectors leave 2847, times 512 is 1457664.
        w.standIn("mdir", "echo '    1 457 664 bytes free'");
        w.env["KELTRO_CAPACITY_A"] = "1440";
    }
};

TEST_F(Device, LegacyFloppyGoesThroughSuperformatThenMformat) {
    Outcome o = w.format({"A:/U"}, kAnswers);
    ASSERT_EQ(o.code, 0) << o.out;
    std::string log = w.standInLog();
    // The serial is read before anything is written, and the new one differs from it.
    EXPECT_EQ(log.find("minfo a:\nsuperformat " + node + " hd sect=18 cyl=80\n"), 0u) << log;
    // The serial differs from run to run, so only its form is checked: eight upper-case hex
    // digits.
    EXPECT_TRUE(std::regex_search(log, std::regex("\nmformat -t 80 -h 2 -s 18 -N [0-9A-F]{8} a:\n"))) << log;
    EXPECT_EQ(log.find("-N 12345678"), std::string::npos) << log;
    EXPECT_EQ(log.find("ufiformat"), std::string::npos);
}

TEST_F(Device, SizesReachSuperformat) {
    // The size asked for wins over the 1440 set for the drive: 80 cylinders, 2 heads and 9 sectors
    // of 512 bytes make 720 KB.
    w.format({"A:/F:720"}, kAnswers);
    EXPECT_NE(w.standInLog().find("\nsuperformat " + node + " dd sect=9 cyl=80\n"), std::string::npos) << w.standInLog();
}

TEST_F(Device, QuickFormatOfADeviceWritesOnlyTheFileSystem) {
    Outcome o = w.format({"A:/Q/U"}, kAnswers);
    ASSERT_EQ(o.code, 0) << o.out;
    std::string log = w.standInLog();
    EXPECT_EQ(log.find("superformat"), std::string::npos) << log;
    EXPECT_TRUE(std::regex_search(log, std::regex("\nmformat -t 80 -h 2 -s 18 -N [0-9A-F]{8} a:\n"))) << log;
}

TEST_F(Device, FailingSuperformatIsAFatalError) {
    w.standIn("superformat", "echo 'no floppy'; exit 1");
    Outcome o = w.format({"A:/U"}, kAnswers);
    EXPECT_EQ(o.code, 4);
    EXPECT_NE(o.out.find("no floppy\n"), std::string::npos) << o.out;
    EXPECT_EQ(w.standInLog().find("mformat"), std::string::npos);
    // A tool that cannot be started counts like one that fails.
    std::filesystem::remove(w.dir / "standins/superformat");
    Outcome missing = w.format({"A:/U"}, kAnswers);
    EXPECT_EQ(missing.code, 4);
}

TEST_F(Device, OtherDevicesAreLeftAlone) {
    std::string disk = w.dir / "sda";
    // Major number 8 belongs to SCSI disks, so this is a block device but no floppy.
    ASSERT_EQ(::mknod(disk.c_str(), S_IFBLK | 0600, ::makedev(8, 250)), 0);
    w.dir.write("mtoolsrc", "drive a: file=\"" + disk + "\"\n");
    Outcome o = w.format({"A:/U"}, kAnswers);
    EXPECT_EQ(o.code, 4);
    EXPECT_NE(o.out.find("is neither a diskette image nor a floppy drive"), std::string::npos) << o.out;
    // Not even minfo was called: the device is refused before any tool touches it.
    EXPECT_EQ(w.standInLog(), "");
}

}  // namespace
