#include "platform/dos/dos.hpp"
#include "platform/dos/os.hpp"

extern "C" uint16_t dos_exec(const char* path, const void* parameterBlock);

namespace dos {

namespace {

struct ExecBlock {
    uint16_t environment;  // 0: a copy of ours
    FarPointer tail;
    FarPointer fcb1;
    FarPointer fcb2;
} __attribute__((packed));

// An unopened FCB: drive, name, extension and the rest that 29h does not fill.
struct Fcb {
    uint8_t bytes[37];
};

// int 21h 2901h: parse a file name from text into an FCB, skipping leading separators;
// returns where the parse stopped. Some programs look at the FCBs in their PSP (the drive
// byte in particular) rather than at the tail, so they are filled as COMMAND fills them.
const char* parseFcb(const char* text, Fcb& fcb) {
    Regs r;
    r.ax = 0x2901;
    r.si = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(text));
    r.di = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&fcb));
    int21(r);
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(r.si));
}

}  // namespace

bool makeTail(CommandTail& tail, const char* prefix, const char* text) {
    size_t n = 0;
    const char* parts[2] = {prefix, text};
    for (const char* p : parts) {
        for (; *p; ++p) {
            if (n >= sizeof tail.text - 1) return false;
            tail.text[n++] = *p;
        }
    }
    tail.length = static_cast<uint8_t>(n);
    tail.text[n] = '\r';
    return true;
}

int execute(const char* path, const CommandTail& tail) {
    static Fcb fcb1, fcb2;
    static ExecBlock block;
    fcb1 = {};
    fcb2 = {};
    const char* rest = parseFcb(tail.text, fcb1);
    parseFcb(rest, fcb2);
    const uint16_t ds = dataSegment();
    block = {
        .environment = 0,
        .tail = {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&tail)), ds},
        .fcb1 = {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&fcb1)), ds},
        .fcb2 = {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(&fcb2)), ds},
    };
    if (dos_exec(path, &block) != 0) return -1;
    Regs r;
    r.ax = 0x4D00;
    int21(r);
    return r.ax & 0xFF;
}

}  // namespace dos
