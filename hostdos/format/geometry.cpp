/*
 * Looks up diskette capacities in one fixed table and decides which drive takes which. The lookups
 * return pointers into that table, valid for the whole run, or null when nothing matches;
 * parseCapacity accepts a plain number only if the table has it.
 */
#include "hostdos/format/geometry.hpp"

#include "hostdos/common/text.hpp"

#include <string>

namespace hostdos {

namespace {

constexpr Capacity capacities[] = {
    {160, 40, 1, 8, "160K"},   {180, 40, 1, 9, "180K"},   {320, 40, 2, 8, "320K"},
    {360, 40, 2, 9, "360K"},   {720, 80, 2, 9, "720K"},   {1200, 80, 2, 15, "1.2M"},
    {1440, 80, 2, 18, "1.44M"}, {2880, 80, 2, 36, "2.88M"},
};

}  // namespace

const Capacity* capacityByKb(int kb) {
    for (const Capacity& c : capacities)
        if (c.kb == kb) return &c;
    return nullptr;
}

// Tracks and sectors alone would be ambiguous: 40 and 8 fit both 160K and 320K, so only two-headed
// entries count and 320K is returned.
const Capacity* capacityByLayout(int tracks, int sectors) {
    for (const Capacity& c : capacities)
        if (c.heads == 2 && c.tracks == tracks && c.sectors == sectors) return &c;
    return nullptr;
}

const Capacity* capacityByBytes(uint64_t bytes) {
    for (const Capacity& c : capacities)
        if (c.bytes() == bytes) return &c;
    return nullptr;
}

std::optional<int> parseCapacity(std::string_view text) {
    std::string t = upper(text);
    struct Form {
        const char* text;
        int kb;
    };
    // These go first because the digit scan below would stop at the point and refuse ".44" as a
    // unit.
    static const Form megabytes[] = {{"1.2", 1200}, {"1.44", 1440}, {"2.88", 2880}};
    for (const Form& f : megabytes) {
        std::string base = f.text;
        if (t == base || t == base + "M" || t == base + "MB") return f.kb;
    }
    size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    // At most five digits keep stoi within int.
    if (digits == 0 || digits > 5) return std::nullopt;
    std::string unit = t.substr(digits);
    if (!unit.empty() && unit != "K" && unit != "KB") return std::nullopt;
    int kb = std::stoi(t.substr(0, digits));
    if (!capacityByKb(kb)) return std::nullopt;
    return kb;
}

bool driveSupports(int driveKb, int mediaKb) {
    // A 1200 drive takes the 40-track sizes but not 720; an unlisted drive size takes nothing.
    switch (driveKb) {
    case 360: return mediaKb == 160 || mediaKb == 180 || mediaKb == 320 || mediaKb == 360;
    case 720: return mediaKb == 720;
    case 1200: return mediaKb == 160 || mediaKb == 180 || mediaKb == 320 || mediaKb == 360 || mediaKb == 1200;
    case 1440: return mediaKb == 720 || mediaKb == 1440;
    case 2880: return mediaKb == 720 || mediaKb == 1440 || mediaKb == 2880;
    default: return false;
    }
}

}  // namespace hostdos
