// The OS seam on DOS: the environment of the PSP, file search with 4Eh, exec, the free-space
// query, the memory block and its one allocation. Every disk access runs under the program's
// own critical-error handler (handlers.hpp), which marks an error for the caller to see.
#pragma once
#include <stdint.h>

#include "platform/dos/terminal.hpp"
#include "system/os.hpp"

namespace dos {

struct CommandTail;

class DosOs final : public sys::Os {
public:
    explicit DosOs(DosTerminal& terminal) : terminal_(terminal) {}

    const char* environment(const char* name) override;
    bool findFile(const char* directory, const char* file, char* path, int pathSize) override;
    int runInterpreter(const char* path, const char* commandLine) override;
    int runFile(const char* path, const char* arguments) override;
    bool freeSpace(char driveLetter) override;
    bool volumeSerial(char driveLetter, uint32_t& serial) override;
    bool serialsProveFormat(char driveLetter) override;
    void print(const char* text) override;
    void shrinkMemory() override;
    void* allocate(uint16_t bytes) override;
    void release(void* block) override;
    [[noreturn]] void terminate(uint8_t exitCode, const char* message) override;

    char pathListSeparator() const override { return ';'; }
    char directorySeparator() const override { return '\\'; }
    bool bareProgramNames() const override { return false; }

private:
    int runChild(const char* path, const CommandTail& tail);

    DosTerminal& terminal_;
    // Values handed out by environment(): the environment lies outside our segment, so each
    // value is copied; two buffers, since a caller may hold PATH while it asks for COMSPEC.
    char values_[2][256] = {};
    uint8_t nextValue_ = 0;
    // Whether this DOS's serials are real: unknown (-1) until two drives have answered.
    int8_t realSerials_ = -1;
};

// The command tail in the PSP's form: a length byte, at most 126 characters, a CR. The
// interpreter gets " /C " and the line, a program its arguments as given. False when the
// text does not fit (DOS cannot pass it on whole, and a cut line could do something else).
struct CommandTail {
    uint8_t length;
    char text[127];
};
bool makeTail(CommandTail& tail, const char* prefix, const char* text);

// Whether every file the command tail takes its input from (`<` and a name) opens for
// reading. DOSBox's COMMAND starts the command even when its input cannot be opened, with
// the program's own input in its place: FORMAT would then eat the operator's keys or wait
// for ever for answers. A command whose input fails is not started at all. (intr.S)
extern "C" bool dos_inputs_open(CommandTail& tail);

// int 21h 4B00h with the tail, the environment inherited and the two FCBs parsed from the
// tail as COMMAND would. The child's exit code (int 21h 4Dh), or -1 when it cannot be run.
int execute(const char* path, const CommandTail& tail);

}  // namespace dos
