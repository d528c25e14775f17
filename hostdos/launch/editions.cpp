#include "hostdos/launch/editions.hpp"

#include "hostdos/common/text.hpp"

namespace launch {
namespace {

// keltro, tolmera and keltro-classic-a525 have a 5.25" A: and a 3.5" B:, varnisk and
// keltro-classic-a35 the other way round, pyrdex one 3.5" drive.
constexpr EditionDrives editions[] = {
    {"keltro", "KELTRO", 1200, 1440},
    {"tolmera", "TOLMERA", 1200, 1440},
    {"varnisk", "VARNISK", 1440, 1200},
    {"pyrdex", "PYRDEX", 1440, 0},
    {"keltro-classic-a35", "KELTA35", 1440, 1200},
    {"keltro-classic-a525", "KELT525", 1200, 1440},
};

}  // namespace

const EditionDrives* findEdition(std::string_view typed) {
    std::string_view bare = typed;
    if (bare.size() > 4 && hostdos::equalNoCase(bare.substr(bare.size() - 4), ".com")) bare.remove_suffix(4);
    for (const EditionDrives& e : editions) {
        if (hostdos::equalNoCase(typed, e.name) || hostdos::equalNoCase(bare, e.dosName)) return &e;
    }
    return nullptr;
}

std::string editionNames() {
    std::string names;
    for (const EditionDrives& e : editions) {
        if (!names.empty()) names += ", ";
        names += e.name;
    }
    return names;
}

}  // namespace launch
