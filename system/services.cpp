// The command and drive services over the OS seam: the interpreter from COMSPEC, the drive
// query, the program's one allocation and its end.
#include "system/services.hpp"

namespace sys {

uint8_t Services::runCommand(const char* commandLine) {
    // An interpreter that is not named cannot be started: the same answer as one that fails.
    const char* interpreter = os_.environment("COMSPEC");
    if (!interpreter || !*interpreter) return 1;
    const int code = os_.runInterpreter(interpreter, commandLine);
    return exitCodeOf(code);
}

bool Services::driveReady(char driveLetter) { return os_.freeSpace(driveLetter); }

void Services::shrinkMemory() { os_.shrinkMemory(); }

void* Services::allocateScreen(uint16_t bytes) { return os_.allocate(bytes); }

void Services::releaseScreen(void* block) { os_.release(block); }

// The seam promises not to return; the compiler cannot see through a virtual call.
void Services::fail(uint8_t exitCode, const char* message) {
    os_.terminate(exitCode, message);
    __builtin_unreachable();
}

}  // namespace sys
