// What stands behind a drive's file=: an image file (the diskette itself), a floppy device,
// or something FORMAT must not touch.
#pragma once
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace hostdos {

enum class MediumKind {
    Missing,       // no such file: no diskette in the drive
    Image,         // a regular file
    LegacyDevice,  // a block device of the PC floppy controller (major 2): superformat
    UsbDevice,     // a block device on a USB bus: ufiformat
    Unsupported,   // anything else (a hard disk, a directory, a pipe...): refused
};

// sysfsRoot is where /sys is (tests give a tree of their own).
MediumKind classifyMedium(const std::string& path, const std::string& sysfsRoot = "/sys");

// True when this process may not write the file. Checked from the mode bits as well, since
// root passes every access() test and would otherwise overwrite a diskette marked read-only.
bool isWriteProtected(const std::string& path);

// What holds an image file: the loop devices it backs (attached, and mounted or not), each
// as "the file behind /dev/loopN[, mounted at DIR]"; empty when none. Formatting such a file
// would rename a new one over it while the loop goes on writing the old, nameless one. Found
// from sysfs (every loop's backing file, compared by device and inode) and the mount table;
// root is where / is (tests give a tree of their own).
std::string imageHolder(const struct stat& image, const std::string& root = "");

// True when the file is the batch record KELTRO_LOG names: the same device and inode, so a
// drive map that reaches it through any link or second name is caught too. Formatted, the
// record would become a diskette image and every line of the batch before it would be lost.
bool isBatchRecord(const struct stat& file);

// Where the block device is mounted, first mount first; empty when nowhere.
std::string mountPointOf(dev_t device, const std::string& root = "");

// Opens a block device for this process alone (O_EXCL: the kernel refuses while it is
// mounted, in use by a loop, a file system, a swap, or held so by another program). The
// descriptor, or -1 with errno.
int openExclusive(const std::string& device);

// The size of a file, or nothing when it cannot be read.
bool fileSize(const std::string& path, uint64_t& size);

}  // namespace hostdos
