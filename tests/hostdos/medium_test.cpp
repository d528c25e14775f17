/*
 * Sorts paths into image, legacy drive, USB drive, missing or unsupported, finds which loop
 * devices hold an image and where they are mounted, and checks write protection. The sysfs and
 * mount table tests write small trees under a TempDir and pass their root in, so the host's own
 * disks and mounts do not sway the result. Device nodes are tied to such a tree by their
 * major:minor number, loop devices to a mount by the same pair.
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
    // An empty file is still an image: the kind does not depend on size or content.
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
    // False when mknod is refused, which lets the test skip itself instead of failing without
    // root.
    bool node(const std::string& name, unsigned maj, unsigned min) {
        return ::mknod((tmp / name).c_str(), S_IFBLK | 0600, ::makedev(maj, min)) == 0;
    }
    // Lays out a disk as sysfs does: a link named major:minor leads to the device directory, whose
    // path shows the bus and whose removable file holds the flag.
    void sysfs(const std::string& id, const std::string& devicePath, const char* removable) {
        tmp.write("sys/" + devicePath + "/removable", removable);
        std::filesystem::create_directories(tmp.path / "sys/dev/block");
        std::filesystem::create_directory_symlink(tmp.path / "sys" / devicePath, tmp.path / "sys/dev/block" / id);
    }
};

TEST_F(BlockDevices, LegacyUsbAndHardDisk) {
    if (!node("fd0", 2, 0) || !node("sdb", 8, 16) || !node("sda", 8, 0) || !node("stick", 8, 32))
        GTEST_SKIP() << "mknod is not allowed here";
    // No entry is made for fd0 (2:0), so it must be known as a legacy drive without one.
    sysfs("8:16", "devices/pci0000:00/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "1\n");
    sysfs("8:0", "devices/pci0000:00/ata1/host0/target0:0:0/0:0:0:0/block/sda", "0\n");
    // A USB disk that is not removable media (a fixed USB drive) is no floppy either.
    sysfs("8:32", "devices/pci0000:00/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0/block/sdc", "0\n");
    std::string sys = tmp / "sys";
    EXPECT_EQ(classifyMedium(tmp / "fd0", sys), MediumKind::LegacyDevice);
    EXPECT_EQ(classifyMedium(tmp / "sdb", sys), MediumKind::UsbDevice);
    EXPECT_EQ(classifyMedium(tmp / "sda", sys), MediumKind::Unsupported);
    EXPECT_EQ(classifyMedium(tmp / "stick", sys), MediumKind::Unsupported);
}

// Loops and mounts as sysfs and the mount table tell them, in a tree of the test's own.
TEST(InUse, LoopsBehindAnImageAndWhereTheyAreMounted) {
    TempDir tmp;
    tmp.write("a.img", "");
    tmp.write("other.img", "");
    // The path ends in a newline, as sysfs gives it, and must match without it.
    tmp.write("sys/block/loop3/loop/backing_file", tmp / "a.img" + "\n");
    tmp.write("sys/block/loop3/dev", "7:3\n");
    tmp.write("sys/block/loop9/loop/backing_file", tmp / "a.img" + "\n");
    tmp.write("sys/block/loop9/dev", "7:9\n");
    tmp.write("sys/block/loop4/loop/backing_file", tmp / "other.img" + "\n");
    tmp.write("sys/block/loop4/dev", "7:4\n");
    tmp.write("sys/block/loop5/dev", "7:5\n");  // attached to nothing
    tmp.write("sys/block/sda/dev", "8:0\n");
    // The third field is the device number, the fifth the mount point, with a space written as
    // octal \040.
    tmp.write("proc/self/mountinfo",
              "22 1 8:0 / / rw - ext4 /dev/sda rw\n"
              "50 22 7:3 / /mnt/my\\040disk rw,relatime - ext2 /dev/loop3 rw\n"
              "51 22 7:3 / /srv/again rw - ext2 /dev/loop3 rw\n"
              "52 22 7:4 / /mnt/other rw - ext2 /dev/loop4 rw\n");
    struct stat a {
    }, other{}, none{};
    ASSERT_EQ(::stat((tmp / "a.img").c_str(), &a), 0);
    ASSERT_EQ(::stat((tmp / "other.img").c_str(), &other), 0);
    const std::string root = tmp.path.string();
    // 7:3 has two mounts and the first is told; 7:9 has no row, so loop9 is named without a place.
    EXPECT_EQ(imageHolder(a, root), "the file behind /dev/loop3, mounted at /mnt/my disk; the file behind /dev/loop9");
    EXPECT_EQ(imageHolder(other, root), "the file behind /dev/loop4, mounted at /mnt/other");
    tmp.write("c.img", "");
    ASSERT_EQ(::stat((tmp / "c.img").c_str(), &none), 0);
    EXPECT_EQ(imageHolder(none, root), "");
    EXPECT_EQ(mountPointOf(::makedev(8, 0), root), "/");
    EXPECT_EQ(mountPointOf(::makedev(7, 5), root), "");
}

TEST(WriteProtect, ModeBitsCountEvenForRoot) {
    TempDir tmp;
    tmp.write("a.img", "x");
    EXPECT_FALSE(isWriteProtected(tmp / "a.img"));
    // The mode becomes 0440. Root could still open the file for writing, so the answer has to come
    // from the bits.
    std::filesystem::permissions(tmp / "a.img", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_TRUE(isWriteProtected(tmp / "a.img"));
    // A file that cannot be looked up counts as protected.
    EXPECT_TRUE(isWriteProtected(tmp / "missing.img"));
}

}  // namespace
