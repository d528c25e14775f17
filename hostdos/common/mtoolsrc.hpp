// The mtools drive map, read the way mtools reads it: the file named by MTOOLSRC, then
// ~/.mtoolsrc, then /etc/mtools.conf; the first of them that defines the drive decides (mtools
// reads them in the other order and lets the later one win, which comes to the same).
#pragma once
#include <string>
#include <string_view>

namespace hostdos {

struct MtoolsDrive {
    bool defined = false;
    std::string file;  // its file= (an image or a device); empty when the entry names none
};

// One configuration text; letter in either case.
MtoolsDrive parseMtoolsDrive(std::string_view config, char letter);

MtoolsDrive findMtoolsDrive(char letter);

}  // namespace hostdos
