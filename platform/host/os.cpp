// HostOs: the environment, the runs of the interpreter and of programs, the console output,
// the one saved-screen buffer and the end of the program.
#include "platform/host/os.hpp"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "hosted/write.hpp"
#include "hostdos/common/logline.hpp"
#include "platform/host/drive.hpp"
#include "platform/host/spawn.hpp"
#include "platform/host/tty.hpp"
#include "system/text.hpp"

extern char** environ;

namespace host {

using hosted::writeAll;
using sys::text::upper;

const char* HostOs::environment(const char* name) {
    const char* value = nullptr;
    for (char** entry = environ; entry && *entry && !value; ++entry) {
        const char* e = *entry;
        const char* n = name;
        while (*n && *e && *e != '=' && upper(*e) == upper(*n)) ++e, ++n;
        if (!*n && *e == '=') value = e + 1;
    }
    if ((!value || !*value) && !toldNoComspec_ && sys::text::sameNoCase(name, sys::text::length(name), "COMSPEC")) {
        toldNoComspec_ = true;
        terminal_.noComspec();
    }
    return value;
}

// A child that may use the terminal: the terminal is handed over around it, whether or not
// it starts.
int HostOs::runChild(const char* const* argv) {
    lastIdDrive_ = 0;  // the child may change any diskette
    terminal_.beforeChild();
    SpawnOptions options;
    options.foreground = true;
    options.terminal = &terminal_;
    const int code = spawnAndWait(argv, options);
    terminal_.afterChild();
    return code;
}

int HostOs::runInterpreter(const char* path, const char* commandLine) {
    // "/C" and the line as one argument, unchanged: the interpreter does the redirection.
    const char* const argv[] = {path, "/C", commandLine, nullptr};
    return runChild(argv);
}

int HostOs::runFile(const char* path, const char* arguments) {
    std::vector<std::string> words;
    for (const char* p = arguments; *p;) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        if (p > start) words.emplace_back(start, p);
    }
    std::vector<const char*> argv{path};
    for (const auto& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    return runChild(argv.data());
}

void HostOs::print(const char* text) { writeAll(1, text, strlen(text)); }

void* HostOs::allocate(uint16_t bytes) {
    if (screenHeld_ || bytes > screenBytes) return nullptr;
    screenHeld_ = true;
    return screenBlock_;
}

void HostOs::release(void* block) {
    if (block == screenBlock_) screenHeld_ = false;
}

void HostOs::reportDiskette(const sys::DisketteReport& r) {
    namespace ll = hostdos::logline;
    static_assert(sizeof ll::verdictWords / sizeof ll::verdictWords[0] == size_t(sys::DisketteVerdict::Stopped) + 1,
                  "a verdict word for every verdict");
    const bool stopped = r.verdict == sys::DisketteVerdict::Stopped;
    const std::string typed = r.typedCount ? r.typedCount : "";
    const std::string number = std::to_string(r.diskNumber) + (typed.empty() ? "" : "/" + typed);
    const char drive[] = {upper(r.driveLetter), ':', 0};
    std::string verdict(ll::verdictWords[size_t(r.verdict)].word);
    if (stopped) verdict += " after " + std::to_string(r.diskNumber - 1) + " of " + typed;
    // What the diskette holds now, as the verdict read it: the operator can match the line to
    // the diskette's own.
    char serial[10] = "";
    const VolumeId id = !stopped && lastIdDrive_ == upper(r.driveLetter) ? lastId_ : VolumeId{false, 0, {}};
    if (id.present) snprintf(serial, sizeof serial, "%04X-%04X", unsigned(id.serial >> 16), unsigned(id.serial & 0xFFFF));
    const std::string line =
        ll::join({ll::now(), stopped ? ll::stoppedWord : ll::disketteWord, std::string_view(&r.jobLetter, 1), number, drive,
                  stopped ? std::string() : std::to_string(r.exitCode), verdict, serial, id.label});
    if (int error = ll::append(line); error != 0) {
        // Said once the terminal is back: a line written now would land in the menu.
        std::string note = std::string(program_invocation_short_name) +
                           ": the batch record in KELTRO_LOG could not be written (" + strerror(error) +
                           "); a diskette's line is missing from it";
        tty::setEndNote(note.c_str());
    }
}

void HostOs::terminate(uint8_t exitCode, const char* message) {
    terminal_.restore();
    if (message) {
        writeAll(2, message, strlen(message));
        writeAll(2, "\n", 1);
    }
    exit(exitCode);
}

}  // namespace host
