// The engine: one procedure per phase of the program, each over the console and the command
// and drive services, reading everything that differs between deliverables from the Edition.
#pragma once
#include <stdint.h>

#include "console/console.hpp"
#include "engine/edition.hpp"
#include "system/services.hpp"

namespace engine {

// The whole program: start-up, opening notice, main menu, jobs, exit sequence. Returns the
// exit code (0); ends the program itself with 8 when the reformat menu cannot get its memory.
uint8_t runEdition(con::Console& con, sys::Services& sys, const Edition& edition);

void runNewDisksJob(con::Console& con, sys::Services& sys, const Edition& edition, const FormatJob& job);
void runSystemDiskJob(con::Console& con, sys::Services& sys, const Edition& edition, const FormatJob& job);
void runReformatMenu(con::Console& con, sys::Services& sys, const Edition& edition);
void runReformatJob(con::Console& con, sys::Services& sys, const Edition& edition, const ReformatJob& job);
void checkDrive(con::Console& con, sys::Services& sys, char drive);
// true when the diskette was found ready.
bool checkDiskette(con::Console& con, sys::Services& sys, char drive);

}  // namespace engine
