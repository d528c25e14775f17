// The six deliverables' tables. Each is defined in its own file and linked alone into its
// program; the tests link them all.
#pragma once
#include "engine/edition.hpp"

namespace editions {

extern const engine::Edition keltro;
extern const engine::Edition tolmera;
extern const engine::Edition varnisk;
extern const engine::Edition pyrdex;
extern const engine::Edition keltroClassicA35;
extern const engine::Edition keltroClassicA525;

}  // namespace editions
