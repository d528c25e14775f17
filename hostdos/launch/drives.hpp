// Floppy drives for real diskettes: the ones this machine has, and whether a path given for
// a drive is a diskette (an image file or a floppy device) and can stand in the mtools map.
#pragma once
#include <string>
#include <vector>

namespace launch {

struct FloppyDevice {
    std::string node;     // /dev/fd0, /dev/sdb
    bool usb = false;     // a USB floppy drive (else a legacy one on the floppy controller)
    std::string drive;    // what the drive is: "3.5\" 1.44 MB", or "unknown type"
    std::string formats;  // what FORMAT can make in it: "720K and 1.44M"
    std::string tool;     // the program FORMAT formats it with
};

// Legacy floppy drives (/dev/fd*) and USB floppy drives (a UFI drive with or without a
// diskette, or another removable USB disk holding a diskette of a floppy size), read from
// sysfs under root ("" for the machine's own /sys and /dev).
std::vector<FloppyDevice> listFloppies(const std::string& root);

// Empty when mtools reads path in a drive map exactly as written; else what stands in the
// way. The map has no escapes, and mtools hands a file name with any of $ \ ~ * ? [ ] { } ( )
// or a backquote to the shell to expand, so such a name would be a different file, or worse;
// and a line longer than mtools takes makes it refuse the whole map.
std::string mapPathProblem(const std::string& path);

// Checks what --drive-a or --drive-b names: an image file (empty or of a diskette's size) or a
// floppy device. Sets canonical to the path with links resolved. Empty when it is one.
std::string notADiskette(const std::string& path, const std::string& root, std::string& canonical);

// Why the diskettes of these drives (letter and path, links resolved; a file not there yet is
// skipped) are not each a file of its own: two drives on one file (one name, a link or a
// hard link to it, one device), or an image file with more than one name. FORMAT puts a new
// diskette in place by renaming it over the name it was given, so the other name of a hard
// link would go on holding the old diskette: one image would silently become two. Empty
// when each drive has a file of its own.
struct DrivePath {
    char letter;
    std::string path;
};
std::string sharedDiskettes(const std::vector<DrivePath>& drives);

// The mtools drive map for these drives, each path as it is (mapPathProblem has refused any
// that mtools would read otherwise), with a first line that says who wrote it.
std::string driveMap(const char* edition, const std::vector<DrivePath>& drives);

}  // namespace launch
