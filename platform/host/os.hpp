// The OS seam on Linux: the process environment, directory search without regard to case,
// real child processes (never through /bin/sh), and drive letters as mtools drives. The
// terminal is handed over around every child run, and restored at every end but the normal
// one.
#pragma once
#include <stdint.h>

#include "platform/host/drive.hpp"
#include "platform/host/terminal.hpp"
#include "system/os.hpp"

namespace host {

class HostOs final : public sys::Os {
public:
    explicit HostOs(ChildTerminal& terminal) : terminal_(terminal) {}

    const char* environment(const char* name) override;
    bool findFile(const char* directory, const char* file, char* path, int pathSize) override;
    int runInterpreter(const char* path, const char* commandLine) override;
    int runFile(const char* path, const char* arguments) override;
    bool freeSpace(char driveLetter) override;
    bool volumeSerial(char driveLetter, uint32_t& serial) override;
    // mtools reads the serial FORMAT wrote, and the host's FORMAT writes a new one every time.
    bool serialsProveFormat(char) override { return true; }
    // A line in the batch record (KELTRO_LOG) beside FORMAT's.
    void reportDiskette(const sys::DisketteReport& report) override;
    void print(const char* text) override;
    void shrinkMemory() override {}
    void* allocate(uint16_t bytes) override;
    void release(void* block) override;
    [[noreturn]] void terminate(uint8_t exitCode, const char* message) override;

    char pathListSeparator() const override { return ':'; }
    char directorySeparator() const override { return '/'; }
    bool bareProgramNames() const override { return true; }

private:
    int runChild(const char* const* argv);

    ChildTerminal& terminal_;
    bool toldNoComspec_ = false;
    // What the last volumeSerial read since the last child ran, for the record's line: the
    // record never asks a drive itself (a real one takes seconds to answer).
    VolumeId lastId_{false, 0, {}};
    char lastIdDrive_ = 0;
    // The saved screen is the program's only allocation: 80x25 cells of two bytes.
    static constexpr uint16_t screenBytes = 4000;
    alignas(16) unsigned char screenBlock_[screenBytes] = {};
    bool screenHeld_ = false;
};

}  // namespace host
