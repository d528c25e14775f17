// The in-process operating system of the tests: environment, a set of files to find, scripted
// command results and drive answers, one allocation, termination as an exception.
#pragma once
#include <stdint.h>

#include <deque>
#include <exception>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory/terminal.hpp"
#include "system/os.hpp"

namespace mem {

// Thrown by terminate(): the program ends with this exit code.
struct ProgramEnd : std::exception {
    int exitCode = 0;
    std::string message;
    bool hasMessage = false;
    ProgramEnd(int code, const char* text) : exitCode(code), message(text ? text : ""), hasMessage(text != nullptr) {}
    const char* what() const noexcept override { return "the program ended"; }
};

// One command the program started.
struct CommandRun {
    enum class Kind : uint8_t { Interpreter, File };
    Kind kind;
    std::string path;  // the interpreter or the program
    std::string text;  // the command line (Interpreter) or the arguments (File)
    int exitCode;      // what the script answered
};

// What the next command does: its exit code (-1: it cannot be started), the text it writes
// at the cursor (CP437 bytes, tty-style) and the keys the operator types while it runs.
// formats: a run that ends with code 0 gives the diskette in the drive its line names (the
// first "X:") a new serial, as a FORMAT that ran does; false for an interpreter that answered
// 0 without running anything.
struct Reply {
    int exitCode = 0;
    std::string output;
    std::string typed;
    bool formats = true;
};

// One diskette's report as the engine gave it, its count copied.
struct Report {
    char jobLetter;
    int diskNumber;
    std::string typedCount;
    char driveLetter;
    int exitCode;
    sys::DisketteVerdict verdict;
    bool operator==(const Report&) const = default;
};
void PrintTo(const Report& report, std::ostream* os);

class MemoryOs final : public sys::Os {
public:
    explicit MemoryOs(MemoryTerminal& terminal);

    // ---- set-up ---------------------------------------------------------------------------------
    MemoryOs& setEnvironment(const std::string& name, const std::string& value);
    MemoryOs& unsetEnvironment(const std::string& name);
    // A runnable file that findFile finds ("" is the current directory); names in any case.
    MemoryOs& addFile(const std::string& directory, const std::string& file);
    // Replies to the next commands, in order; once they are used up every command gives the
    // code of its kind (0 unless set).
    MemoryOs& reply(int exitCode, std::string output = {}, std::string typed = {});
    MemoryOs& exitCodes(std::initializer_list<int> codes);
    // The next command answers this code without touching any diskette (an interpreter that
    // lost the code of a FORMAT it never ran).
    MemoryOs& replyWithoutFormat(int exitCode = 0);
    MemoryOs& defaultCode(CommandRun::Kind kind, int exitCode);
    // Answers of the next drive-ready queries, in order; then true.
    MemoryOs& driveAnswers(std::initializer_list<bool> answers);
    // The diskette in a drive (either case): its serial, or none (blank, or no diskette).
    // Every drive holds a formatted diskette with a serial of its own unless told otherwise.
    MemoryOs& diskette(char letter, std::optional<uint32_t> serial);
    // Whether serials prove a FORMAT ran (true unless set; false: a DOS that fakes them).
    MemoryOs& serialsProve(bool on) { serialsProve_ = on; return *this; }
    MemoryOs& failAllocation(bool fail = true) { failAllocation_ = fail; return *this; }
    MemoryOs& setPathListSeparator(char c) { pathListSeparator_ = c; return *this; }
    MemoryOs& setDirectorySeparator(char c) { directorySeparator_ = c; return *this; }
    MemoryOs& setBareProgramNames(bool on) { bareProgramNames_ = on; return *this; }

    // ---- what happened ---------------------------------------------------------------------------
    const std::vector<CommandRun>& runs() const { return runs_; }
    std::vector<std::string> commandLines() const;  // the text of every run, in order
    std::vector<std::string> interpreterLines() const;  // only the lines the interpreter got
    size_t unusedReplies() const { return replies_.size(); }
    int driveQueries(char letter) const;            // either case
    const std::string& queriedDrives() const { return queried_; }  // "BBA": the letters in order
    size_t unusedDriveAnswers() const { return driveAnswers_.size(); }
    const std::vector<std::string>& printed() const { return printed_; }
    // "B" for every serial read, in order, as queriedDrives does for the drive check.
    const std::string& serialReads() const { return serialReads_; }
    const std::vector<Report>& reports() const { return reports_; }
    // Every findFile asked, as "directory|file", in order.
    const std::vector<std::string>& probes() const { return probes_; }
    int shrinks() const { return shrinks_; }
    int allocations() const { return allocations_; }  // requests, failed ones included
    int releases() const { return releases_; }
    size_t blocksHeld() const { return blocks_.size(); }
    std::vector<uint16_t> allocationSizes() const { return sizes_; }

    // ---- sys::Os -----------------------------------------------------------------------------------
    const char* environment(const char* name) override;
    bool findFile(const char* directory, const char* file, char* path, int pathSize) override;
    int runInterpreter(const char* path, const char* commandLine) override;
    int runFile(const char* path, const char* arguments) override;
    bool freeSpace(char driveLetter) override;
    bool volumeSerial(char driveLetter, uint32_t& serial) override;
    bool serialsProveFormat(char) override { return serialsProve_; }
    void reportDiskette(const sys::DisketteReport& report) override;
    void print(const char* text) override;
    void shrinkMemory() override { ++shrinks_; }
    void* allocate(uint16_t bytes) override;
    void release(void* block) override;
    [[noreturn]] void terminate(uint8_t exitCode, const char* message) override;
    char pathListSeparator() const override { return pathListSeparator_; }
    char directorySeparator() const override { return directorySeparator_; }
    bool bareProgramNames() const override { return bareProgramNames_; }

private:
    int run(CommandRun::Kind kind, const char* path, const char* text);
    std::optional<uint32_t>& serialOf(char letter);

    MemoryTerminal& terminal_;
    std::vector<std::pair<std::string, std::string>> environment_;
    std::vector<std::pair<std::string, std::string>> files_;
    std::deque<Reply> replies_;
    std::vector<CommandRun> runs_;
    std::deque<bool> driveAnswers_;
    std::string queried_;
    std::vector<std::string> printed_;
    std::map<char, std::optional<uint32_t>> serials_;
    uint32_t nextSerial_ = 0x1F2E0001;
    bool serialsProve_ = true;
    std::string serialReads_;
    std::vector<Report> reports_;
    std::vector<std::string> probes_;
    int interpreterCode_ = 0;
    int fileCode_ = 0;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    std::vector<uint16_t> sizes_;
    bool failAllocation_ = false;
    int allocations_ = 0;
    int releases_ = 0;
    int shrinks_ = 0;
    char pathListSeparator_ = ';';
    char directorySeparator_ = '\\';
    bool bareProgramNames_ = false;
};

}  // namespace mem
