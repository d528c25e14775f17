// The editions as the launcher knows them (from cmake/editions.cmake): the name of the
// program, its DOS file name and the capacities of its drives.
#pragma once
#include <string>
#include <string_view>

namespace launch {

struct EditionDrives {
    const char* name;     // the program's name on Linux
    const char* dosName;  // its file name on DOS, without .COM
    unsigned kbA;         // drive A: in KB
    unsigned kbB;         // drive B: in KB; 0 for a one-drive edition
};

// The edition a user typed: its Linux or its DOS name, in any case, the DOS name with or
// without ".COM". Null when it is none of them.
const EditionDrives* findEdition(std::string_view typed);

// "keltro, tolmera, ... keltro-classic-a525", for messages.
std::string editionNames();

}  // namespace launch
