/*
 * Turns the text that minfo and mdir print into numbers, and those numbers into FORMAT's closing
 * text. parseMinfo looks up its figures by the words that start a line and sets valid only when
 * the layout is complete enough to calculate with. The cluster and track counts are derived from
 * that layout on demand. closingFigures combines them with the free bytes that parseBytesFree
 * takes from mdir's output.
 */
#include "hostdos/format/fatinfo.hpp"

#include "hostdos/common/text.hpp"

#include <string>

namespace hostdos {

namespace {

// The number after "key" on the line that starts with it, e.g. "sectors per fat: 9".
bool field(std::string_view text, std::string_view key, uint64_t& value) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // The first line starting with the key decides, so a later section that repeats the key is
        // not reached.
        if (line.substr(0, key.size()) == key) {
            std::string_view rest = line.substr(key.size());
            size_t i = 0;
            while (i < rest.size() && (rest[i] == ' ' || rest[i] == ':')) ++i;
            // A key with no digit after it ends the search; value then keeps what it held.
            if (i >= rest.size() || rest[i] < '0' || rest[i] > '9') return false;
            value = 0;
            for (; i < rest.size() && rest[i] >= '0' && rest[i] <= '9'; ++i) value = value * 10 + uint64_t(rest[i] - '0');
            return true;
        }
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return false;
}

}  // namespace

uint64_t FatInfo::clusters() const {
    if (!valid || clusterSectors == 0 || sectorSize == 0) return 0;
    // Root entries take 32 bytes each, rounded up to whole sectors: 112 entries make 3584 bytes, 7
    // sectors of 512.
    uint64_t rootSectors = (uint64_t(rootEntries) * 32 + uint64_t(sectorSize) - 1) / uint64_t(sectorSize);
    uint64_t meta = uint64_t(reservedSectors) + uint64_t(fats) * uint64_t(fatSectors) + rootSectors;
    // Keeps the unsigned subtraction below from wrapping. With 1440 sectors, 14 of them meta, and
    // 2 per cluster, the result is 713.
    if (totalSectors <= meta) return 0;
    return (totalSectors - meta) / uint64_t(clusterSectors);
}

int FatInfo::tracks() const {
    if (heads <= 0 || sectorsPerTrack <= 0) return 0;
    return int(totalSectors / uint64_t(heads * sectorsPerTrack));
}

FatInfo parseMinfo(std::string_view text) {
    FatInfo info;
    uint64_t v = 0;
    auto get = [&](std::string_view key, int& out) {
        if (!field(text, key, v)) return false;
        out = int(v);
        return true;
    };
    // The bootsector section repeats "sectors per track" and "heads"; the device section
    // comes first and holds the same values for a diskette.
    bool ok = get("sector size", info.sectorSize) && get("cluster size", info.clusterSectors) &&
              get("reserved (boot) sectors", info.reservedSectors) && get("fats", info.fats) &&
              get("max available root directory slots", info.rootEntries) &&
              get("sectors per fat", info.fatSectors) && get("sectors per track", info.sectorsPerTrack) &&
              get("heads", info.heads);
    uint64_t small = 0, big = 0;
    field(text, "small size", small);
    field(text, "big size", big);
    // The big size counts only when the small one is zero or absent.
    info.totalSectors = small ? small : big;
    size_t s = text.find("serial number:");
    if (s != std::string_view::npos) {
        size_t i = s + 14;
        while (i < text.size() && text[i] == ' ') ++i;
        while (i < text.size() && text[i] != '\n' && text[i] != ' ') info.serial += text[i++];
    }
    // The sizes tested here are divisors elsewhere. The serial is not required, and is filled in
    // even when valid stays false.
    info.valid = ok && info.totalSectors > 0 && info.sectorSize > 0 && info.clusterSectors > 0 &&
                 info.heads > 0 && info.sectorsPerTrack > 0;
    return info;
}

bool parseBytesFree(std::string_view text, uint64_t& bytes) {
    size_t at = text.rfind("bytes free");
    if (at == std::string_view::npos) return false;
    size_t lineStart = text.rfind('\n', at);
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    bytes = 0;
    bool any = false;
    // Blanks, commas and dots are skipped as digit grouping, so "730 112" gives 730112; other
    // characters reject the line, with bytes possibly part filled.
    for (size_t i = lineStart; i < at; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            bytes = bytes * 10 + uint64_t(c - '0');
            any = true;
        } else if (c != ' ' && c != ',' && c != '.') {
            return false;
        }
    }
    return any;
}

namespace {

std::string rightAligned(const std::string& number, size_t width) {
    return number.size() >= width ? number : std::string(width - number.size(), ' ') + number;
}

}  // namespace

// Needs a valid fat, since clusterBytes() is a divisor below.
std::string closingFigures(const FatInfo& fat, uint64_t freeBytes) {
    uint64_t total = fat.clusters() * fat.clusterBytes();
    std::string text = "\n" + rightAligned(groupDigits(total), 12) + " bytes total disk space\n";
    // Without this test, free space above the total would wrap to a huge number.
    if (total > freeBytes) text += rightAligned(groupDigits(total - freeBytes), 12) + " bytes used by system\n";
    text += rightAligned(groupDigits(freeBytes), 12) + " bytes available on disk\n\n";
    text += rightAligned(groupDigits(fat.clusterBytes()), 12) + " bytes in each allocation unit.\n";
    text += rightAligned(groupDigits(freeBytes / fat.clusterBytes()), 12) + " allocation units available on disk.\n";
    if (fat.serial.size() == 8) text += "\nVolume Serial Number is " + fat.serial.substr(0, 4) + "-" + fat.serial.substr(4) + "\n";
    return text;
}

}  // namespace hostdos
