/*
 * Looks editions up in a table fixed at compile time. KELTRO_EDITIONS applies the macro to its
 * entries, whose braces must follow the field order of EditionDrives. findEdition returns a
 * pointer into that table, so it stays valid for the whole run and is not to be freed.
 */
#include "hostdos/launch/editions.hpp"

#include "edition_list.hpp"
#include "hostdos/common/text.hpp"

namespace launch {
namespace {

#define KELTRO_EDITION_DRIVES(name, dosName, table, kbA, kbB) {name, dosName, kbA, kbB},
constexpr EditionDrives editions[] = {KELTRO_EDITIONS(KELTRO_EDITION_DRIVES)};
#undef KELTRO_EDITION_DRIVES

}  // namespace

const EditionDrives* findEdition(std::string_view typed) {
    std::string_view bare = typed;
    // More than 4 characters: ".com" alone is not cut down to an empty name.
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
