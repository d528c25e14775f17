// The diskette capacities FORMAT knows, as DOS names them and as mformat lays them out.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace hostdos {

struct Capacity {
    int kb;          // 360, 720, 1200, 1440, ...
    int tracks;      // cylinders
    int heads;
    int sectors;     // per track
    const char* dosName;  // "720K", "1.2M": as FORMAT says "Formatting 1.2M"
    uint64_t bytes() const { return uint64_t(tracks) * uint64_t(heads) * uint64_t(sectors) * 512u; }
};

const Capacity* capacityByKb(int kb);
const Capacity* capacityByLayout(int tracks, int sectors);  // double-sided, as /T and /N ask
const Capacity* capacityByBytes(uint64_t bytes);            // an image file of exactly that size

// "720", "720K", "720KB", "1.2", "1.2M", "1.2MB", "1200", "1.44", ...: the forms /F and the
// KELTRO_CAPACITY_x settings take. Nothing else.
std::optional<int> parseCapacity(std::string_view text);

// Whether a drive of driveKb can take a diskette of mediaKb (a 1.2 MB drive formats 360 KB,
// a 1.44 MB drive formats 720 KB, never the other way round).
bool driveSupports(int driveKb, int mediaKb);

}  // namespace hostdos
