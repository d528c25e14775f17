// DOS paths on the host: each hard-disk letter is a folder of the host (its root), and a DOS
// path names a file under that root and nowhere else. Names match without regard to case,
// as on DOS; NUL is the null device in every folder.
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
    Nul,           // the null device
    InvalidDrive,  // no root for that letter, or the root folder is missing
    Outside,       // "..", a host path, or a link that leads out of the root
    NotFound,      // a folder on the way does not exist
    BadName,       // a character no DOS name holds
};

struct MappedPath {
    PathStatus status = PathStatus::BadName;
    std::string host;
    bool exists = false;
    char drive = 0;
};

// Without a drive letter a path is on the current drive, whose current folder is its root.
MappedPath mapDosPath(std::string_view dosPath, const RootLookup& roots, char currentDrive = 'C');

}  // namespace hostdos
