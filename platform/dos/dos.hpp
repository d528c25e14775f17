// Thin access to DOS and the BIOS for code built with g++ -m16: the software interrupts, and
// memory outside our own segment (video memory, the BIOS data area, the PSP, the
// environment) through FS, since GCC's named address spaces are C only.
//
// GCC assumes ES == DS everywhere (it emits rep movs/stos), so anything that needs ES for a
// DOS call saves and restores it around the call. The operands such a call reads after its
// push are registers: the frame pointer is omitted, and a memory operand addressed through
// ESP would be read from the wrong place once the push has moved ESP. FS is set again before every far access:
// a child program may have left anything in it.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace dos {

struct Regs {
    uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    bool carry = false;
};

inline void int21(Regs& r) {
    uint16_t flags;
    asm volatile("int $0x21\n\tpushfw\n\tpopw %w[fl]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di), [fl] "=r"(flags)
                 :
                 : "memory", "cc");
    r.carry = (flags & 1) != 0;
}

// Some BIOSes destroy BP in the scroll and write functions; keep it.
inline void int10(Regs& r) {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
                 :
                 : "memory", "cc");
}

inline uint16_t dataSegment() {
    uint16_t s;
    asm volatile("movw %%ds, %0" : "=rm"(s));
    return s;
}

inline uint8_t peek8(uint16_t segment, uint16_t offset) {
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%k2), %0" : "=q"(v) : "rm"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return v;
}
inline uint16_t peek16(uint16_t segment, uint16_t offset) {
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%k2), %0" : "=r"(v) : "rm"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return v;
}
// One instruction, so the timer interrupt cannot update the count halfway through the read.
inline uint32_t peek32(uint16_t segment, uint16_t offset) {
    uint32_t v;
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:(%k2), %0" : "=r"(v) : "rm"(segment), "r"(static_cast<uint32_t>(offset)) : "memory");
    return v;
}
inline void poke16(uint16_t segment, uint16_t offset, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %w1, %%fs:(%k2)" : : "rm"(segment), "r"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}

// A place anywhere in the first megabyte as a pointer of the program's: its distance from
// DS in bytes, modulo 2^32. Within 64 KB above DS it is the near pointer itself; any other
// only the platform can reach, through a segment register (farCopy).
inline void* farPointer(uint16_t segment, uint16_t offset = 0) {
    return reinterpret_cast<void*>((static_cast<uintptr_t>(static_cast<uint16_t>(segment - dataSegment())) << 4) + offset);
}
inline uint16_t segmentOf(const void* p) { return static_cast<uint16_t>(dataSegment() + (reinterpret_cast<uintptr_t>(p) >> 4)); }
inline uint16_t offsetOf(const void* p) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(p) & 15); }

// Copies words between two far places with DS and ES switched for the one instruction.
inline void farCopy(uint16_t fromSegment, uint16_t fromOffset, uint16_t toSegment, uint16_t toOffset, uint16_t words) {
    uint32_t from = fromOffset, to = toOffset, count = words;
    asm volatile("pushw %%ds\n\tpushw %%es\n\tmovw %w3, %%ds\n\tmovw %w4, %%es\n\trep movsw\n\tpopw %%es\n\tpopw %%ds"
                 : "+S"(from), "+D"(to), "+c"(count)
                 : "a"(fromSegment), "b"(toSegment)
                 : "memory");
}

// The program segment prefix, as the start-up code found it (in a .COM our own segment).
extern "C" uint16_t dos_psp_segment;
inline uint16_t psp() { return dos_psp_segment; }

// BIOS data area.
inline constexpr uint16_t biosData = 0x40;
inline constexpr uint16_t biosVideoMode = 0x49;
inline constexpr uint16_t biosColumns = 0x4A;
inline constexpr uint16_t biosTicks = 0x6C;
inline constexpr uint16_t biosRowsMinusOne = 0x84;

// Handles.
inline constexpr uint16_t stdinHandle = 0;
inline constexpr uint16_t stdoutHandle = 1;
inline constexpr uint16_t stderrHandle = 2;

inline size_t length(const char* s) {
    size_t n = 0;
    while (s[n]) ++n;
    return n;
}

inline void writeHandle(uint16_t handle, const void* data, uint16_t count) {
    Regs r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = count;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data));
    int21(r);
}
inline void writeText(uint16_t handle, const char* text) {
    writeHandle(handle, text, static_cast<uint16_t>(length(text)));
}

// Bytes read, 0 at the end of a file, -1 on an error.
inline int readHandle(uint16_t handle, void* data, uint16_t count) {
    Regs r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(data));
    int21(r);
    return r.carry ? -1 : r.ax;
}

// IOCTL 4400h: the device information word of a handle (bit 7: a character device; bit 2
// of a device: NUL); 0 when the handle is not open.
inline uint16_t deviceWord(uint16_t handle) {
    Regs r;
    r.ax = 0x4400;
    r.bx = handle;
    int21(r);
    return r.carry ? 0 : r.dx;
}
inline constexpr uint16_t characterDevice = 0x80;
inline constexpr uint16_t nulDevice = 0x04;

inline void putChar(char c) {
    Regs r;
    r.ax = 0x0200;
    r.dx = static_cast<uint8_t>(c);
    int21(r);
}

[[noreturn]] inline void exitProgram(uint8_t code) {
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x4C00 | code)));
    __builtin_unreachable();
}

// int 21h 30h: the DOS version as major * 100 + minor (3.10 gives 310).
inline uint16_t version() {
    Regs r;
    r.ax = 0x3000;
    int21(r);
    return static_cast<uint16_t>((r.ax & 0xFF) * 100 + (r.ax >> 8));
}

// An interrupt vector as segment:offset.
struct FarPointer {
    uint16_t offset;
    uint16_t segment;
};

inline FarPointer getVector(uint8_t number) {
    uint16_t segment, offset;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w0\n\tpopw %%es"
                 : "=r"(segment), "=b"(offset)
                 : "a"(static_cast<uint16_t>(0x3500 | number))
                 : "memory", "cc");
    return {offset, segment};
}

inline void setVector(uint8_t number, FarPointer handler) {
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(static_cast<uint16_t>(0x2500 | number)), "r"(handler.segment), "d"(handler.offset)
                 : "memory", "cc");
}

inline uint16_t codeSegment() {
    uint16_t s;
    asm volatile("movw %%cs, %0" : "=rm"(s));
    return s;
}

}  // namespace dos
