// Must not compile: ☺ is byte 1 of code page 437, which a coded text uses for a fragment.
#include "console/cp437.hpp"

const char* smile = u8"Have a nice day ☺"_cp;
