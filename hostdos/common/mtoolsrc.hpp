// The mtools drive map as mtools itself reads it. mtoolstest prints the configuration mtools
// has put together from all its files (/etc/mtools.conf, ~/.mtoolsrc, MTOOLSRC and the
// built-in drives); that listing is read here, never the files themselves, so FORMAT cannot
// come to a second, different reading of a drive.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hostdos {

struct MtoolsDrive {
    bool defined = false;
    std::string file;  // its file= as mtools prints it (an image or a device)
    uint64_t offset = 0;
    int partition = 0;
    bool exclusive = false;  // mtools opens the device for itself alone (O_EXCL) at each use
    // Why this drive cannot be followed exactly (a name mtools hands to a shell, an offset, a
    // partition, more than one definition, no mtoolstest...). Empty when it can.
    std::string problem;
};

// mtools reads file names with grammars of its own. Given with -i, "FILE@@OFFSET" is FILE at
// OFFSET and text after a '|' is a list of drive options (one of which runs a command), so a
// path named there may be another file than the one checked. FORMAT therefore names no image
// there: the tools get the descriptor FORMAT opened and checked, under this name (see
// hosted::ChildStart::passed), which also leaves no moment between the check and the use.
constexpr const char* kPassedImage = "/proc/self/fd/3";

// In the drive map a file="..." is taken as written ('@@' and '|' too), but for what mtools
// hands to a shell to expand ($VAR, ~, globs, backslashes, command substitution), what a line
// cannot hold (a control character, a double quote) and a line longer than kMapLineLimit
// characters, which makes mtools refuse the whole map. Empty when path can stand as a drive's
// file in a line `drive x: file="PATH"`; else what it holds, to follow "PATH holds ".
constexpr size_t kMapLineLimit = 254;
std::string mapFileProblem(std::string_view path);

// One mtoolstest listing; letter in either case.
MtoolsDrive parseMtoolstest(std::string_view listing, char letter);

// Runs mtoolstest (found on PATH) and reads the drive from its listing.
MtoolsDrive findMtoolsDrive(char letter);

// The drive's file is there and can hold no diskette (a FIFO, a folder, a character device):
// mtools would block on opening a FIFO, so such a drive is not ready without being opened. A
// file that is missing is left to mtools, which says not ready for it as for an empty drive.
bool holdsNoDiskette(const MtoolsDrive& drive);

}  // namespace hostdos
