#include "platform/dos/os.hpp"

#include "platform/dos/dos.hpp"
#include "platform/dos/handlers.hpp"

extern "C" char __shrink_paras[];  // from the linker script: the value is the symbol's address

namespace dos {

namespace {

constexpr uint16_t pspEnvironment = 0x2C;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Paragraphs from the start of our segment to a block, when it lies within reach of a near
// pointer; the console reaches the saved screen through DS.
bool nearBlock(uint16_t segment, uint16_t bytes, uint16_t& offset) {
    const uint16_t ds = dataSegment();
    if (segment < ds || segment - ds >= 0x1000) return false;
    const uint32_t start = static_cast<uint32_t>(segment - ds) << 4;
    if (start + bytes > 0x10000) return false;
    offset = static_cast<uint16_t>(start);
    return true;
}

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

void* DosOs::allocate(uint16_t bytes) {
    const uint16_t paragraphs = static_cast<uint16_t>((bytes + 15u) / 16u);
    // DOS allocates first fit, and the first free block may lie below our segment (an
    // environment freed by a resident program): hold such blocks until one within reach of a
    // near pointer comes, then give the others back.
    uint16_t held[8];
    int heldCount = 0;
    void* result = nullptr;
    while (heldCount < 8) {
        uint16_t segment, offset;
        if (!dosAllocate(paragraphs, segment)) break;
        if (nearBlock(segment, bytes, offset)) {
            result = reinterpret_cast<void*>(static_cast<uintptr_t>(offset));
            break;
        }
        held[heldCount++] = segment;
    }
    while (heldCount > 0) dosFree(held[--heldCount]);
    return result;
}

void DosOs::release(void* block) {
    const auto offset = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(block));
    dosFree(static_cast<uint16_t>(dataSegment() + (offset >> 4)));
}

void DosOs::terminate(uint8_t exitCode, const char* message) {
    terminal_.leave(0x07);
    if (message) {
        print(message);
        print("\r\n");
    }
    exitProgram(exitCode);
}

}  // namespace dos
