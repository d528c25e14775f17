/*
 * Checks how a path is sorted into image, missing, floppy device, USB device or unsupported, and
 * when it counts as write-protected. Plain files and folders are tested directly. Block devices
 * need real nodes made with mknod plus a small imitation of /sys, whose root is handed to
 * classifyMedium as its second argument, so the machine's own devices play no part.
 */
#include "hostdos/format/medium.hpp"

#include "tempdir.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace hostdos;

namespace {

TEST(Medium, FilesAreImagesOthersAreRefused) {
    TempDir tmp;
    // An empty file is enough: the kind of the path decides, not its size or content.
    tmp.write("a.img", "");
    EXPECT_EQ(classifyMedium(tmp / "a.img"), MediumKind::Image);
    EXPECT_EQ(classifyMedium(tmp / "none.img"), MediumKind::Missing);
    EXPECT_EQ(classifyMedium(""), MediumKind::Missing);
    EXPECT_EQ(classifyMedium(tmp.path.string()), MediumKind::Unsupported);
    EXPECT_EQ(classifyMedium("/dev/null"), MediumKind::Unsupported);  // a character device
}

// Block device nodes need mknod, which only root may do.
class BlockDevices : public ::testing::Test {
protected:
    TempDir tmp;
    // Returns false where mknod is refused, which lets the test skip itself instead of failing.
    bool node(const std::string& name, unsigned maj, unsigned min) {
        return ::mknod((tmp / name).c_str(), S_IFBLK | 0600, ::makedev(maj, min)) == 0;
    }
    // Imitates the layout of Linux: dev/block/MAJOR:MINOR is a link to the device's folder, which
    // holds the file removable. Each id can be used once per test, because creating the link again
    // would throw.
    void sysfs(const std::string& id, const std::string& devicePath, const char* removable) {
        tmp.write("sys/" + devicePath + "/removable", removable);
        std::filesystem::create_directories(tmp.path / "sys/dev/block");
        std::filesystem::create_directory_symlink(tmp.path / "sys" / devicePath, tmp.path / "sys/dev/block" / id);
    }
};

TEST_F(BlockDevices, LegacyUsbAndHardDisk) {
    if (!node("fd0", 2, 0) || !node("sdb", 8, 16) || !node("sda", 8, 0) || !node("stick", 8, 32))
        GTEST_SKIP() << "mknod is not allowed here";
    // Both signs are needed for a USB floppy: a path that runs through a usb bus and removable set
    // to 1. The two entries below each lack at least one of them.
    sysfs("8:16", "devices/pci0000:00/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "1\n");
    sysfs("8:0", "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0\n");
    // A USB disk that is not removable media (a fixed USB drive) is no floppy either.
    sysfs("8:32", "devices/pci0000:00/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0/block/sdc", "0\n");
    std::string sys = tmp / "sys";
    // fd0 has no entry in the imitated tree, so its device number alone has to identify it; major
    // 2 is the floppy driver in Linux.
    EXPECT_EQ(classifyMedium(tmp / "fd0", sys), MediumKind::LegacyDevice);
    EXPECT_EQ(classifyMedium(tmp / "sdb", sys), MediumKind::UsbDevice);
    EXPECT_EQ(classifyMedium(tmp / "sda", sys), MediumKind::Unsupported);
    EXPECT_EQ(classifyMedium(tmp / "stick", sys), MediumKind::Unsupported);
}

TEST(WriteProtect, ModeBitsCountEvenForRoot) {
    TempDir tmp;
    tmp.write("a.img", "x");
    EXPECT_FALSE(isWriteProtected(tmp / "a.img"));
    // The call replaces the whole mode, so no write bit is left. Root could still open the file
    // for writing, so trying that would not show the protection.
    std::filesystem::permissions(tmp / "a.img", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_TRUE(isWriteProtected(tmp / "a.img"));
    EXPECT_TRUE(isWriteProtected(tmp / "missing.img"));
}

}  // namespace
