// Every deliverable's table, declared from the build's list of editions (cmake/editions.cmake,
// through the generated edition_list.hpp), so that a new edition needs no line here. Each is
// defined in its own file and linked alone into its program; the tests link them all.
#pragma once
#include "edition_list.hpp"
#include "engine/edition.hpp"

namespace editions {

#define KELTRO_DECLARE_TABLE(name, dosName, table, kbA, kbB) extern const engine::Edition table;
KELTRO_EDITIONS(KELTRO_DECLARE_TABLE)
#undef KELTRO_DECLARE_TABLE

}  // namespace editions
