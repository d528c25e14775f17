// The seam between the command and drive services and a platform's operating system.
// The portable part of system/ (program-name resolution, COMSPEC, the failure messages) is
// written once over these calls.
#pragma once
#include <stdint.h>

namespace sys {

// What the engine decided for one diskette of a counted run or of the system job.
enum class DisketteVerdict : uint8_t {
    Formatted,        // exit code 0, proven new, and (where the job checks) ready afterwards
    FormatFailed,     // FORMAT (or the interpreter) gave a nonzero exit code
    NotReadyAfter,    // exit code 0, but the drive check after FORMAT found no readable diskette
    SerialUnchanged,  // exit code 0, but the diskette's serial is the one it had before (or none)
    SystemMade,       // the system job: the new diskette lists
    SystemNotMade,    // the system job: FORMAT /S failed
    Done,             // the classic editions, which never judge: their DONE line
    Stopped,          // ESC at the insert line: `diskNumber` is the one not fed
};

struct DisketteReport {
    char jobLetter;
    int16_t diskNumber;      // 1-based
    const char* typedCount;  // the count as typed ("" for the system job); valid during the call
    char driveLetter;
    uint8_t exitCode;
    DisketteVerdict verdict;
};

class Os {
public:
    // The value of an environment variable, its name matched in any case; nullptr if unset.
    virtual const char* environment(const char* name) = 0;
    // Looks for a regular, runnable file called `file` in `directory` ("" is the current
    // directory), its name compared as the platform compares names. On success writes the
    // full path (at most pathSize bytes with the NUL) and returns true.
    virtual bool findFile(const char* directory, const char* file, char* path, int pathSize) = 0;
    // Starts the interpreter at `path` with "/C" and the command line, waits for it.
    // Returns the exit code 0..255, or -1 when it cannot be started.
    virtual int runInterpreter(const char* path, const char* commandLine) = 0;
    // Starts the program at `path` with `arguments` (the rest of the command line after the
    // program name, exactly as written), waits for it. Exit code 0..255, or -1.
    virtual int runFile(const char* path, const char* arguments) = 0;
    // The free-space query of a drive: true when it answers.
    virtual bool freeSpace(char driveLetter) = 0;
    // Writes a message through the operating system's console output (the screen is handed
    // over to it while a program runs directly).
    virtual void print(const char* text) = 0;
    // Shrinks the program's own memory so that children can be loaded (a no-op where the
    // system has no such need).
    virtual void shrinkMemory() = 0;
    // The one allocation of the program: the saved screen. nullptr when it cannot be had.
    virtual void* allocate(uint16_t bytes) = 0;
    virtual void release(void* block) = 0;
    // Ends the program with this exit code; message, when not null, is a one-line reason
    // shown where the user will see it after the end.
    [[noreturn]] virtual void terminate(uint8_t exitCode, const char* message) = 0;

    // The volume serial number of the diskette in a drive: true with `serial` set, false when
    // there is none to be had (no diskette, unreadable, no file system, a DOS 3 diskette). A
    // FORMAT that really ran leaves a serial the diskette did not have before, so the engine
    // takes a serial that did not change as a FORMAT that never ran, whatever the interpreter
    // answered.
    virtual bool volumeSerial(char driveLetter, uint32_t& serial) {
        (void)driveLetter;
        (void)serial;
        return false;
    }
    // Whether this system's serials for the drive prove anything at all: some DOS emulators
    // answer one fixed serial for every drive, and a DOS before 4 has no serials. Where they
    // do not, the engine falls back to the checks it can make before the interpreter starts.
    virtual bool serialsProveFormat(char driveLetter) {
        (void)driveLetter;
        return false;
    }
    // One diskette's verdict as the operator was shown it, right after it was shown (an ESC
    // at the insert line as well); recorded where the platform keeps a record of the batch
    // (the host's log), nothing elsewhere.
    virtual void reportDiskette(const DisketteReport& report) { (void)report; }

    // How this system spells paths: the separator of PATH entries and of directories, and
    // whether a program may have no extension at all (the host) or not (DOS).
    virtual char pathListSeparator() const = 0;
    virtual char directorySeparator() const = 0;
    virtual bool bareProgramNames() const = 0;

protected:
    ~Os() = default;
};

}  // namespace sys
