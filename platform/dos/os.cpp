#include "platform/dos/os.hpp"

#include "platform/dos/dos.hpp"
#include "platform/dos/handlers.hpp"

extern "C" char __shrink_paras[];  // from the linker script: the value is the symbol's address

namespace dos {

namespace {

constexpr uint16_t pspEnvironment = 0x2C;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool dosAllocate(uint16_t paragraphs, uint16_t& segment) {
    Regs r;
    r.ax = 0x4800;
    r.bx = paragraphs;
    int21(r);
    segment = r.ax;
    return !r.carry;
}

void dosFree(uint16_t segment) {
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4900)), "r"(segment)
                 : "memory", "cc");
}

}  // namespace

const char* DosOs::environment(const char* name) {
    const uint16_t env = peek16(psp(), pspEnvironment);
    if (env == 0) return nullptr;
    uint16_t off = 0;
    // NAME=value strings, each ending in a NUL, the list ending in an empty one.
    while (peek8(env, off) != 0 && off < 0x8000) {
        uint16_t i = 0;
        while (name[i] && upper(static_cast<char>(peek8(env, static_cast<uint16_t>(off + i)))) == upper(name[i])) ++i;
        if (name[i] == 0 && peek8(env, static_cast<uint16_t>(off + i)) == '=') {
            char* value = values_[nextValue_];
            nextValue_ = static_cast<uint8_t>(nextValue_ ^ 1);
            uint16_t from = static_cast<uint16_t>(off + i + 1);
            size_t n = 0;
            for (uint8_t c; (c = peek8(env, from)) != 0 && n < sizeof values_[0] - 1; ++from) value[n++] = static_cast<char>(c);
            // A value cut short would name something else (a directory "C:\UT" for
            // "C:\UTILS"): keep only the whole entries of a list, else nothing.
            if (peek8(env, from) != 0) {
                while (n > 0 && value[n - 1] != ';') --n;
                if (n == 0) return nullptr;
            }
            value[n] = 0;
            return value;
        }
        while (peek8(env, off) != 0) ++off;
        ++off;
    }
    return nullptr;
}

bool DosOs::findFile(const char* directory, const char* file, char* path, int pathSize) {
    // 4Eh takes wildcards; a name from a command line must not turn into a pattern.
    for (const char* p = file; *p; ++p)
        if (*p == '*' || *p == '?') return false;
    char pattern[128];
    size_t n = 0;
    for (const char* p = directory; *p; ++p) {
        if (n >= sizeof pattern - 1) return false;
        pattern[n++] = *p;
    }
    size_t dirLength = n;
    if (n > 0 && pattern[n - 1] != '\\' && pattern[n - 1] != '/' && pattern[n - 1] != ':') {
        if (n >= sizeof pattern - 1) return false;
        pattern[n++] = '\\';
        dirLength = n;
    }
    for (const char* p = file; *p; ++p) {
        if (n >= sizeof pattern - 1) return false;
        pattern[n++] = *p;
    }
    pattern[n] = 0;

    // Our own transfer area, not the default one in the PSP.
    static uint8_t dta[43];
    Regs r;
    r.ax = 0x1A00;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(dta));
    int21(r);
    r = {};
    r.ax = 0x4E00;
    r.cx = 0;  // normal files only: no directories, volume labels, hidden or system files
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pattern));
    // A drive that fails (no diskette, an unformatted one) holds nothing to run.
    clearCriticalError();
    int21(r);
    if (r.carry || criticalErrorSince()) return false;

    const char* found = reinterpret_cast<const char*>(dta + 0x1E);
    const size_t foundLength = length(found);
    if (dirLength + foundLength + 1 > static_cast<size_t>(pathSize)) return false;
    for (size_t i = 0; i < dirLength; ++i) path[i] = pattern[i];
    for (size_t i = 0; i <= foundLength; ++i) path[dirLength + i] = found[i];
    return true;
}

int DosOs::runInterpreter(const char* path, const char* commandLine) {
    CommandTail tail;
    if (!makeTail(tail, " /C ", commandLine)) return -1;
    // As a shell that refuses the redirection ends the line: exit code 1.
    if (!dos_inputs_open(tail)) return 1;
    return runChild(path, tail);
}

int DosOs::runFile(const char* path, const char* arguments) {
    CommandTail tail;
    if (!makeTail(tail, "", arguments)) return -1;
    return runChild(path, tail);
}

// A child meets DOS's own prompts and break handling, as it would from the command prompt.
int DosOs::runChild(const char* path, const CommandTail& tail) {
    lendHandlersToChild();
    const int code = execute(path, tail);
    takeHandlersBack();
    terminal_.takeCursorBack();
    return code;
}

bool DosOs::freeSpace(char driveLetter) {
    Regs r;
    r.ax = 0x3600;
    r.dx = static_cast<uint16_t>(upper(driveLetter) - 'A' + 1);
    clearCriticalError();
    int21(r);
    // After an error answered with Ignore, DOS answers from whatever its buffers held.
    return r.ax != 0xFFFF && !criticalErrorSince();
}

[[gnu::noinline]] bool mediaSerial(char driveLetter, uint32_t& serial);

// Get Media ID (DOS 4 and later). A drive without a diskette, or with an unformatted one, is
// a critical error, which the program's handler fails: "none", without a prompt. Written
// without Regs: every byte of the program counts.
bool DosOs::volumeSerial(char driveLetter, uint32_t& serial) { return mediaSerial(driveLetter, serial); }

bool mediaSerial(char driveLetter, uint32_t& serial) {
    uint8_t id[25];  // info level, serial, label, file system type
    uint16_t ax = 0x440D;
    uint8_t carry;
    clearCriticalError();
    asm volatile("int $0x21\n\tsetc %1"
                 : "+a"(ax), "=qm"(carry)
                 : "b"(static_cast<uint16_t>(upper(driveLetter) - 'A' + 1)), "c"(0x0866), "d"(id)
                 : "memory", "cc");
    if (carry || criticalErrorSince()) return false;
    __builtin_memcpy(&serial, id + 2, sizeof serial);
    return true;
}

// A DOS before 4 has no serials; an emulator may answer one serial for every drive (DOSBox
// gives 1234h), which two different drives show at once: the drive asked for, and the
// current drive (or C: when that is the same one). Decided once two drives have answered.
bool DosOs::serialsProveFormat(char driveLetter) {
    if (realSerials_ < 0) {
        uint16_t version = 0x3000, current = 0x1900;
        asm volatile("int $0x21"
                     : "+a"(version)
                     :
                     : "bx", "cx", "cc");
        asm volatile("int $0x21"
                     : "+a"(current)
                     :
                     : "cc");
        // The tables name drives in capitals.
        char other = static_cast<char>('A' + static_cast<uint8_t>(current));
        if (other == driveLetter) other = 'C';
        uint32_t mine, theirs;
        if (static_cast<uint8_t>(version) < 4) realSerials_ = 0;
        else if (mediaSerial(driveLetter, mine) && mediaSerial(other, theirs)) realSerials_ = mine != theirs;
    }
    return realSerials_ != 0;
}

void DosOs::print(const char* text) { writeText(stdoutHandle, text); }

void DosOs::shrinkMemory() {
    // The answer is not examined: a program that could not shrink still runs, and the
    // commands it then cannot start come back as exit code 1.
    const uint16_t paragraphs = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__shrink_paras));
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4A00)), "b"(paragraphs), "r"(psp())
                 : "memory", "cc");
}

// Wherever DOS has the block: after a child that stayed resident, the free memory lies above
// it, beyond reach of a near pointer, and the terminal copies the screen there itself. So
// nullptr means that DOS has no block of this size at all.
void* DosOs::allocate(uint16_t bytes) {
    uint16_t segment;
    if (!dosAllocate(static_cast<uint16_t>((bytes + 15u) / 16u), segment)) return nullptr;
    return farPointer(segment);
}

void DosOs::release(void* block) { dosFree(segmentOf(block)); }

void DosOs::terminate(uint8_t exitCode, const char* message) {
    terminal_.leave(0x07);
    if (message) {
        print(message);
        print("\r\n");
    }
    exitProgram(exitCode);
}

}  // namespace dos
