// HostOs: the environment, the runs of the interpreter and of programs, the console output,
// the one saved-screen buffer and the end of the program.
#include "platform/host/os/host_os.hpp"

#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host/os/spawn.hpp"

extern char** environ;

namespace host {
namespace {

void (*terminateHook)() = nullptr;
void (*beforeChildHook)() = nullptr;
void (*afterChildHook)() = nullptr;
void (*beforeQueryHook)() = nullptr;
void (*childStoppedHook)() = nullptr;
void (*noComspecHook)() = nullptr;

// The saved screen is the program's only allocation: 80x25 cells of two bytes.
constexpr uint16_t screenBytes = 4000;
alignas(16) unsigned char screenBlock[screenBytes];
bool screenHeld = false;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool sameNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (upper(*a) != upper(*b)) return false;
    return *a == *b;
}

void writeAll(int fd, const char* text, size_t length) {
    while (length > 0) {
        const ssize_t n = write(fd, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<size_t>(n);
    }
}

// A child that may use the terminal: the glue hands the terminal over around it, whether or
// not it starts.
int runChild(const std::vector<const char*>& argv) {
    if (beforeChildHook) beforeChildHook();
    SpawnOptions options;
    options.terminal = true;
    const int code = spawnAndWait(argv.data(), options);
    if (afterChildHook) afterChildHook();
    return code;
}

}  // namespace

void setTerminateHook(void (*hook)()) { terminateHook = hook; }
void setBeforeChildHook(void (*hook)()) { beforeChildHook = hook; }
void setAfterChildHook(void (*hook)()) { afterChildHook = hook; }
void setBeforeQueryHook(void (*hook)()) { beforeQueryHook = hook; }
void setChildStoppedHook(void (*hook)()) { childStoppedHook = hook; }
void setNoComspecHook(void (*hook)()) { noComspecHook = hook; }
void beforeDriveQuery() {
    if (beforeQueryHook) beforeQueryHook();
}

void childStopped() {
    if (childStoppedHook) childStoppedHook();
}

void endBySignal(int signal) {
    if (terminateHook) terminateHook();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    _exit(128 + signal);
}

const char* HostOs::environment(const char* name) {
    const char* value = nullptr;
    for (char** entry = environ; entry && *entry && !value; ++entry) {
        const char* e = *entry;
        const char* n = name;
        while (*n && *e && *e != '=' && upper(*e) == upper(*n)) ++e, ++n;
        if (!*n && *e == '=') value = e + 1;
    }
    // Started on its own, without the launcher: worth a word once the terminal is back.
    static bool told = false;
    if ((!value || !*value) && !told && noComspecHook && sameNoCase(name, "COMSPEC")) {
        told = true;
        noComspecHook();
    }
    return value;
}

int HostOs::runInterpreter(const char* path, const char* commandLine) {
    // "/C" and the line as one argument, unchanged: the interpreter does the redirection.
    return runChild({path, "/C", commandLine, nullptr});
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
    return runChild(argv);
}

void HostOs::print(const char* text) { writeAll(1, text, strlen(text)); }

void* HostOs::allocate(uint16_t bytes) {
    if (screenHeld || bytes > screenBytes) return nullptr;
    screenHeld = true;
    return screenBlock;
}

void HostOs::release(void* block) {
    if (block == screenBlock) screenHeld = false;
}

void HostOs::terminate(uint8_t exitCode, const char* message) {
    if (terminateHook) terminateHook();
    if (message) {
        writeAll(2, message, strlen(message));
        writeAll(2, "\n", 1);
    }
    exit(exitCode);
}

}  // namespace host
