// Command and drive services for the engine: run a command line through the interpreter,
// run a program directly, ask whether a drive holds a readable diskette, end the program with
// a message (an edition's normal end is the return of its run).
#pragma once
#include <stdint.h>

#include "system/os.hpp"

namespace sys {

class Services {
public:
    explicit Services(Os& os) : os_(os) {}

    // COMSPEC (name in any case) with " /C " and the line; 0..255, or 1 when it cannot start.
    uint8_t runCommand(const char* commandLine);
    // The first word names the program (up to a blank, tab or slash); internal commands and a
    // bare drive go to runCommand; otherwise NAME.COM, NAME.EXE, NAME.BAT in the current
    // directory and then along PATH; a .BAT goes to runCommand. Not found: the messages
    // "Path not found." (PATH unset) and "Unable to run " with the line, and exit code 1.
    uint8_t runProgram(const char* commandLine);
    bool driveReady(char driveLetter);
    // Whether the program a command line names is found the way runProgram and the
    // interpreter look for it (an internal command always is): where an interpreter may lose
    // the code of a program it could not find, the program looks first.
    bool findsProgram(const char* commandLine);
    bool volumeSerial(char driveLetter, uint32_t& serial) { return os_.volumeSerial(driveLetter, serial); }
    bool serialsProveFormat(char driveLetter) { return os_.serialsProveFormat(driveLetter); }
    // One diskette's verdict for the platform's record. The DOS programs keep none, and every
    // byte of them counts: their build, the only freestanding one, drops the reports before
    // they are even made.
#if __STDC_HOSTED__
    void reportDiskette(const DisketteReport& report) { os_.reportDiskette(report); }
#else
    void reportDiskette(const DisketteReport&) {}
#endif
    void shrinkMemory();
    void* allocateScreen(uint16_t bytes);
    void releaseScreen(void* block);
    [[noreturn]] void fail(uint8_t exitCode, const char* message);

private:
    Os& os_;
};

// A child's status as the services return it: 0..255 as it stands; anything else (it could
// not start, it timed out) counts as a failure, 1.
constexpr uint8_t exitCodeOf(int status) { return static_cast<uint8_t>(status < 0 || status > 255 ? 1 : status); }

// How runProgram reads a command line; portable and pure, so tests can table it.
enum class Route : uint8_t {
    Interpreter,  // internal command or bare drive: the whole line goes to runCommand
    Search,       // a program name to look for (with or without a path)
};

struct ProgramName {
    Route route;
    const char* name;      // start of the name in the line
    int nameLength;
    const char* arguments; // the rest of the line after the name, exactly as written
    bool hasPath;          // the name holds a drive or directory part
};

ProgramName parseProgramName(const char* commandLine, char directorySeparator);

}  // namespace sys
