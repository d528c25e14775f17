// DOS paths on the host: each hard-disk letter is a folder of the host (its root), and a DOS
// path names a file under that root and nowhere else. Names match without regard to case,
// as on DOS. The device names are devices in every folder and on every drive, with or without
// an extension or a colon ("CON", "con.txt", "C:\SUB\PRN:"): CON is the console, NUL, PRN,
// AUX, COM1-COM4, LPT1-LPT3 and CLOCK$ lead nowhere, since this host has none of them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hostdos {

// The root folder of a drive letter (upper case), if that letter is a hard disk here.
using RootLookup = std::function<std::optional<std::string>(char letter)>;

// KELTRO_DRIVE_C=/some/dir and the like, for any letter.
RootLookup rootsFromEnvironment();

enum class PathStatus {
    Ok,            // host holds the file's host path (which may not exist yet)
    Nul,           // NUL or a device this host does not have: host is /dev/null
    Console,       // CON: the interpreter's own standard input or output
    InvalidDrive,  // no root for that letter, or the root folder is missing
    Outside,       // "..", a host path, or a link that leads out of the root
    NotFound,      // a folder on the way does not exist
    BadName,       // a character no DOS name holds
};

struct MappedPath {
    PathStatus status = PathStatus::BadName;
    std::string host;   // root + "/" + below
    std::string root;   // the drive's root folder, links resolved
    std::string below;  // the file under it, links within the root resolved, '/' between names
    bool exists = false;
    char drive = 0;
};

// Whether the host file is on the drive: under its root once every link is resolved (a
// sibling whose name only starts like the root's, ".../cX" beside ".../c", is not).
bool onDrive(const std::string& hostPath, const std::string& root);

// Without a drive letter a path is on the current drive, whose current folder is its root.
MappedPath mapDosPath(std::string_view dosPath, const RootLookup& roots, char currentDrive = 'C');

// Opening a mapped file without ever leaving its root: the root is opened, then the names
// below it one by one, and no step follows a link, so a folder swapped for a link after
// mapDosPath looked at it makes the open fail instead of reaching outside. The kernel's
// openat2 does this in one call where it has it; otherwise each folder is opened with
// O_NOFOLLOW, and a new file is made only with O_EXCL.
enum class Beneath { Best,
                     Walk };

struct OpenRequest {
    bool write = false;
    bool append = false;  // with write: keep the contents; else they are cut to nothing
};

// Returns a descriptor (close-on-exec, blocking) on a regular file with one name, or -errno:
// ELOOP when a link stood in the way, EISDIR or EPERM for a folder, a device or a file with
// further names (which would reach outside the root), ENOENT for a missing folder.
int openBeneath(const std::string& root, const std::string& below, OpenRequest what, Beneath how = Beneath::Best);

}  // namespace hostdos
