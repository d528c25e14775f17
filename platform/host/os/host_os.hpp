// The OS seam on Linux: the process environment, directory search without regard to case,
// real child processes (never through /bin/sh), and drive letters as mtools drives.
#pragma once
#include <stdint.h>

#include "system/os.hpp"

namespace host {

class HostOs final : public sys::Os {
public:
    const char* environment(const char* name) override;
    bool findFile(const char* directory, const char* file, char* path, int pathSize) override;
    int runInterpreter(const char* path, const char* commandLine) override;
    int runFile(const char* path, const char* arguments) override;
    bool freeSpace(char driveLetter) override;
    void print(const char* text) override;
    void shrinkMemory() override {}
    void* allocate(uint16_t bytes) override;
    void release(void* block) override;
    [[noreturn]] void terminate(uint8_t exitCode, const char* message) override;

    char pathListSeparator() const override { return ':'; }
    char directorySeparator() const override { return '/'; }
    bool bareProgramNames() const override { return true; }
};

// Hooks of the terminal glue. The terminate hook restores the terminal before the program
// ends; the child hooks bracket every runInterpreter and runFile (flush the screen and hand
// the terminal over, then take it back). The drive query's minfo is not bracketed: it never
// touches the terminal, but the screen must be shown before it (the check lines stand there
// while the drive is asked): the query hook does that. nullptr removes a hook; none is set at
// start.
void setTerminateHook(void (*hook)());
void setBeforeQueryHook(void (*hook)());
void beforeDriveQuery();  // for the drive query itself
void setBeforeChildHook(void (*hook)());
void setAfterChildHook(void (*hook)());
// A child that has the terminal was stopped (Ctrl-Z): the hook stops the program too and
// returns once it is continued, with the screen put back; the child is then continued.
void setChildStoppedHook(void (*hook)());
// Called once, the first time a command needs COMSPEC and finds it unset.
void setNoComspecHook(void (*hook)());

// For the child runs (spawn.cpp).
void childStopped();
// The end by a signal that was passed on to a child: the terminate hook, then the signal's
// default action.
[[noreturn]] void endBySignal(int signal);

}  // namespace host
