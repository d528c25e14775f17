// What minfo tells about the FAT file system on a drive: enough to quick-format it with the
// same geometry and to write FORMAT's closing figures.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace hostdos {

struct FatInfo {
    bool valid = false;
    int sectorSize = 0;
    int clusterSectors = 0;
    int reservedSectors = 0;
    int fats = 0;
    int rootEntries = 0;
    int fatSectors = 0;
    int sectorsPerTrack = 0;
    int heads = 0;
    uint64_t totalSectors = 0;
    std::string serial;  // eight hex digits, as minfo prints them

    uint64_t clusterBytes() const { return uint64_t(clusterSectors) * uint64_t(sectorSize); }
    uint64_t clusters() const;
    int tracks() const;  // cylinders, from the total and the layout
};

FatInfo parseMinfo(std::string_view text);

// FORMAT's closing figures as DOS prints them (total, used, available, the allocation units,
// the serial), for a file system with freeBytes free.
std::string closingFigures(const FatInfo& fat, uint64_t freeBytes);

// mdir's last line: "    730 112 bytes free" (mtools groups digits with blanks).
bool parseBytesFree(std::string_view mdirText, uint64_t& bytes);

}  // namespace hostdos
