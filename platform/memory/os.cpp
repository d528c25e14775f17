/*
 * Plays the operating system for a program under test, with answers the test queues beforehand.
 * Commands and drive checks take the next queued answer and fall back to a default once the queue
 * is empty, so set-up has to come before the run. Calls from the program are also recorded for the
 * test to inspect, and commands, drive checks and printed text are passed on to the memory
 * terminal. Diskette serials tie the two sides together: a successful command changes the serial
 * that a later read returns.
 */
#include "platform/memory/os.hpp"

#include <string.h>

#include <algorithm>
#include <stdexcept>

namespace mem {

namespace {

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The drive a command line works on: the first letter followed by a colon.
char driveOfLine(const std::string& line) {
    // Starts at 1 because a colon needs a letter before it. "FORMAT b: /S" gives 'B', but any word
    // ending in a letter and a colon counts too: "NOTE: A:" gives 'E'.
    for (size_t i = 1; i < line.size(); ++i)
        if (line[i] == ':' && fold(line[i - 1]) >= 'A' && fold(line[i - 1]) <= 'Z') return fold(line[i - 1]);
    // Zero means no drive was named, and run() then leaves all serials alone.
    return 0;
}

bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

}  // namespace

void PrintTo(const Report& r, std::ostream* os) {
    // Indexed by the verdict's numeric value, so the order must follow the enumerators of
    // sys::DisketteVerdict, and a new one needs a name here.
    static const char* const verdicts[] = {"Formatted", "FormatFailed", "NotReadyAfter", "SerialUnchanged",
                                           "SystemMade", "SystemNotMade", "Done", "Stopped"};
    *os << "{" << r.jobLetter << " #" << r.diskNumber << " of \"" << r.typedCount << "\" on " << r.driveLetter
        << ": code " << r.exitCode << ", " << verdicts[static_cast<int>(r.verdict)] << "}";
}

// Keeps a reference, so the terminal must outlive this object.
MemoryOs::MemoryOs(MemoryTerminal& terminal) : terminal_(terminal) {}

MemoryOs& MemoryOs::setEnvironment(const std::string& name, const std::string& value) {
    for (auto& entry : environment_)
        if (sameText(entry.first, name)) {
            // Replacing in place keeps one entry per name, whatever its case; the spelling first
            // given stays.
            entry.second = value;
            return *this;
        }
    environment_.emplace_back(name, value);
    return *this;
}

MemoryOs& MemoryOs::unsetEnvironment(const std::string& name) {
    std::erase_if(environment_, [&](const auto& entry) { return sameText(entry.first, name); });
    return *this;
}

MemoryOs& MemoryOs::addFile(const std::string& directory, const std::string& file) {
    files_.emplace_back(directory, file);
    return *this;
}

MemoryOs& MemoryOs::reply(int exitCode, std::string output, std::string typed) {
    replies_.push_back(Reply{exitCode, std::move(output), std::move(typed)});
    return *this;
}

MemoryOs& MemoryOs::replyWithoutFormat(int exitCode) {
    replies_.push_back(Reply{exitCode, {}, {}, false});
    return *this;
}

MemoryOs& MemoryOs::exitCodes(std::initializer_list<int> codes) {
    for (int code : codes) reply(code);
    return *this;
}

MemoryOs& MemoryOs::defaultCode(CommandRun::Kind kind, int exitCode) {
    (kind == CommandRun::Kind::Interpreter ? interpreterCode_ : fileCode_) = exitCode;
    return *this;
}

MemoryOs& MemoryOs::driveAnswers(std::initializer_list<bool> answers) {
    driveAnswers_.insert(driveAnswers_.end(), answers.begin(), answers.end());
    return *this;
}

std::vector<std::string> MemoryOs::commandLines() const {
    std::vector<std::string> lines;
    for (const CommandRun& r : runs_) lines.push_back(r.text);
    return lines;
}

std::vector<std::string> MemoryOs::interpreterLines() const {
    std::vector<std::string> lines;
    for (const CommandRun& r : runs_)
        if (r.kind == CommandRun::Kind::Interpreter) lines.push_back(r.text);
    return lines;
}

int MemoryOs::driveQueries(char letter) const {
    const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    return static_cast<int>(std::count_if(queried_.begin(), queried_.end(), [&](char c) { return fold(c) == fold(letter); }));
}

// The pointer leads into the stored string, so a later change to the environment can invalidate
// it. An empty value gives "", an unset name null.
const char* MemoryOs::environment(const char* name) {
    for (const auto& entry : environment_)
        if (sameText(entry.first, name)) return entry.second.c_str();
    return nullptr;
}

bool MemoryOs::findFile(const char* directory, const char* file, char* path, int pathSize) {
    probes_.push_back(std::string(directory) + "|" + file);
    for (const auto& [dir, name] : files_) {
        if (!sameText(dir, directory) || !sameText(name, file)) continue;
        std::string full = dir;
        // "C:\DOS" gets a separator before the name, while "A:" and the empty directory do not,
        // which keeps them relative to the current directory.
        if (!full.empty() && full.back() != directorySeparator_ && full.back() != ':') full += directorySeparator_;
        full += name;
        // The extra one is the terminating zero: "C:\DOS\FORMAT.COM" has 17 characters and needs a
        // pathSize of 18. A match that does not fit ends the search with path untouched.
        if (static_cast<int>(full.size()) + 1 > pathSize) return false;
        memcpy(path, full.c_str(), full.size() + 1);
        return true;
    }
    return false;
}

// Both kinds of command draw from the same reply queue; the kind matters only for the default
// code.
int MemoryOs::run(CommandRun::Kind kind, const char* path, const char* text) {
    Reply r{kind == CommandRun::Kind::Interpreter ? interpreterCode_ : fileCode_, {}, {}};
    if (!replies_.empty()) {
        r = std::move(replies_.front());
        replies_.pop_front();
    }
    runs_.push_back(CommandRun{kind, path, text, r.exitCode});
    // Any line naming a drive counts, not just a FORMAT. The first such success stores 0x1F2E0001,
    // the next 0x1F2E0002, so two runs on one drive differ.
    if (r.exitCode == 0 && r.formats)
        if (const char letter = driveOfLine(text)) serialOf(letter) = nextSerial_++;
    // A program that cannot be started writes nothing; keys typed meanwhile still arrive.
    terminal_.commandRuns(text, r.exitCode < 0 ? std::string_view{} : std::string_view{r.output}, r.typed);
    return r.exitCode;
}

int MemoryOs::runInterpreter(const char* path, const char* commandLine) {
    return run(CommandRun::Kind::Interpreter, path, commandLine);
}

int MemoryOs::runFile(const char* path, const char* arguments) {
    return run(CommandRun::Kind::File, path, arguments);
}

bool MemoryOs::freeSpace(char driveLetter) {
    queried_ += driveLetter;
    bool answer = true;
    if (!driveAnswers_.empty()) {
        answer = driveAnswers_.front();
        driveAnswers_.pop_front();
    }
    terminal_.queryRuns(std::string("drive ") + driveLetter + (answer ? " ready" : " not ready"));
    return answer;
}

// Creates the entry on first use, even for a read. An entry holding no serial counts as present,
// so a blank diskette stays blank until a command formats it.
std::optional<uint32_t>& MemoryOs::serialOf(char letter) {
    const char drive = fold(letter);
    const auto it = serials_.find(drive);
    if (it != serials_.end()) return it->second;
    // A diskette that was formatted before: a serial no FORMAT of the test gives.
    return serials_[drive] = 0x0A0B0000u + static_cast<uint8_t>(drive);
}

MemoryOs& MemoryOs::diskette(char letter, std::optional<uint32_t> serial) {
    serialOf(letter) = serial;
    return *this;
}

// Without a serial the result is false and the caller's variable keeps its value.
bool MemoryOs::volumeSerial(char driveLetter, uint32_t& serial) {
    serialReads_ += driveLetter;
    const std::optional<uint32_t> held = serialOf(driveLetter);
    if (held) serial = *held;
    return held.has_value();
}

void MemoryOs::reportDiskette(const sys::DisketteReport& report) {
    // The count is copied into a string, so the record does not depend on the caller's buffer
    // afterwards.
    reports_.push_back(Report{report.jobLetter, report.diskNumber, report.typedCount ? report.typedCount : "(null)",
                              report.driveLetter, report.exitCode, report.verdict});
}

void MemoryOs::print(const char* text) {
    printed_.emplace_back(text);
    terminal_.ttyWrite(text);
}

void* MemoryOs::allocate(uint16_t bytes) {
    ++allocations_;
    sizes_.push_back(bytes);
    if (failAllocation_) return nullptr;
    // The block is zero-filled. A request for 0 bytes gets a one-byte block, though sizes_ records
    // 0.
    blocks_.push_back(std::make_unique<unsigned char[]>(bytes == 0 ? 1 : bytes));
    return blocks_.back().get();
}

// Null, a foreign pointer or a second release matches no held block and throws, after being
// counted.
void MemoryOs::release(void* block) {
    ++releases_;
    const auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const auto& b) { return b.get() == block; });
    if (it == blocks_.end()) throw std::logic_error("release of a block that was not allocated");
    blocks_.erase(it);
}

// Throwing keeps the promise not to return and unwinds the program's stack back to the test.
void MemoryOs::terminate(uint8_t exitCode, const char* message) { throw ProgramEnd(exitCode, message); }

}  // namespace mem
