// What stands behind a drive's file=: an image file (the diskette itself), a floppy device,
// or something FORMAT must not touch.
#pragma once
#include <cstdint>
#include <string>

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

// The size of a file, or nothing when it cannot be read.
bool fileSize(const std::string& path, uint64_t& size);

}  // namespace hostdos
