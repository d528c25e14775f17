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
    // Why this drive cannot be followed exactly (a name mtools hands to a shell, an offset, a
    // partition, more than one definition, no mtoolstest...). Empty when it can.
    std::string problem;
};

// One mtoolstest listing; letter in either case.
MtoolsDrive parseMtoolstest(std::string_view listing, char letter);

// Runs mtoolstest (found on PATH) and reads the drive from its listing.
MtoolsDrive findMtoolsDrive(char letter);

// The drive's file is there and can hold no diskette (a FIFO, a folder, a character device):
// mtools would block on opening a FIFO, so such a drive is not ready without being opened. A
// file that is missing is left to mtools, which says not ready for it as for an empty drive.
bool holdsNoDiskette(const MtoolsDrive& drive);

}  // namespace hostdos
