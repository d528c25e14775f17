// What each deliverable's main calls: the platform glue of the target being built (host or
// DOS) sets up its terminal and operating system, runs the edition and ends the program.
#pragma once
#include "engine/edition.hpp"

int startEdition(const engine::Edition& edition);
