// The system files that /S puts on a diskette, from the folder KELTRO_SYSTEM_FILES names:
// BOOTSECT.BIN (if present) becomes the boot sector; every other file is copied, the DOS
// kernel files first and marked hidden, system and read-only, as SYS leaves them.
#pragma once
#include <string>
#include <vector>

namespace hostdos {

struct SystemFile {
    std::string host;  // path on the host
    std::string name;  // its DOS name on the diskette, upper case
    bool hidden = false;
};

struct SystemFiles {
    bool configured = false;
    std::string folder;
    std::string bootSector;  // empty: mformat's own
    std::vector<SystemFile> files;
    std::string problem;     // set when the folder is named but cannot be used
};

SystemFiles findSystemFiles(const char* folder);

}  // namespace hostdos
