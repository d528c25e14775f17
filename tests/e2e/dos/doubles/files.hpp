// Small file and screen helpers for the DOS test programs (not product code).
#pragma once
#include <stdint.h>

#include "platform/dos/dos.hpp"

namespace dbl {

using dos::Regs;

inline int openFile(const char* name, uint8_t mode) {
    Regs r;
    r.ax = static_cast<uint16_t>(0x3D00 | mode);
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    dos::int21(r);
    return r.carry ? -1 : r.ax;
}
inline int createFile(const char* name) {
    Regs r;
    r.ax = 0x3C00;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name));
    dos::int21(r);
    return r.carry ? -1 : r.ax;
}
inline void closeFile(int h) {
    Regs r;
    r.ax = 0x3E00;
    r.bx = static_cast<uint16_t>(h);
    dos::int21(r);
}
inline void seek(int h, uint8_t how, int32_t by) {
    Regs r;
    r.ax = static_cast<uint16_t>(0x4200 | how);
    r.bx = static_cast<uint16_t>(h);
    r.cx = static_cast<uint16_t>(static_cast<uint32_t>(by) >> 16);
    r.dx = static_cast<uint16_t>(by);
    dos::int21(r);
}
// Opens for writing at the end, creating the file when it does not exist.
inline int appendFile(const char* name) {
    int h = openFile(name, 1);
    if (h < 0) return createFile(name);
    seek(h, 2, 0);
    return h;
}
inline int duplicate(uint16_t handle) {
    Regs r;
    r.ax = 0x4500;
    r.bx = handle;
    dos::int21(r);
    return r.carry ? -1 : r.ax;
}
inline uint16_t deviceInfo(uint16_t handle) {
    Regs r;
    r.ax = 0x4400;
    r.bx = handle;
    dos::int21(r);
    return r.carry ? 0xFFFF : r.dx;
}

inline void put(int h, const char* s) { dos::writeText(static_cast<uint16_t>(h), s); }
inline void putHex(int h, uint32_t v, int digits) {
    char b[8];
    for (int i = digits - 1; i >= 0; --i, v >>= 4) b[i] = "0123456789ABCDEF"[v & 15];
    dos::writeHandle(static_cast<uint16_t>(h), b, static_cast<uint16_t>(digits));
}
inline void putDecimal(int h, uint16_t v) {
    char b[6];
    int i = 6;
    do {
        b[--i] = static_cast<char>('0' + v % 10);
        v = static_cast<uint16_t>(v / 10);
    } while (v);
    dos::writeHandle(static_cast<uint16_t>(h), b + i, static_cast<uint16_t>(6 - i));
}

// One frame: the 4000 bytes of the text page, then the cursor column and row and the cursor
// shape from the BIOS data area (the format the key-read dumper writes too).
inline void appendScreen(const char* name) {
    int h = appendFile(name);
    if (h < 0) return;
    const uint16_t segment = dos::peek8(dos::biosData, dos::biosVideoMode) == 7 ? 0xB000 : 0xB800;
    static uint16_t words[2000 + 2];
    for (uint16_t i = 0; i < 2000; ++i) words[i] = dos::peek16(segment, static_cast<uint16_t>(i * 2));
    words[2000] = dos::peek16(dos::biosData, 0x50);
    words[2001] = dos::peek16(dos::biosData, 0x60);
    dos::writeHandle(static_cast<uint16_t>(h), words, sizeof words);
    closeFile(h);
}

// The next number of a queue file ("4 0 4"), removed from it; fallback when there is none.
inline int takeQueued(const char* name, int fallback) {
    static char buf[256];
    int h = openFile(name, 0);
    if (h < 0) return fallback;
    int n = dos::readHandle(static_cast<uint16_t>(h), buf, sizeof buf - 1);
    closeFile(h);
    if (n < 0) n = 0;
    buf[n] = 0;
    int i = 0;
    while (buf[i] == ' ' || buf[i] == '\r' || buf[i] == '\n') ++i;
    if (buf[i] < '0' || buf[i] > '9') return fallback;
    int value = 0;
    while (buf[i] >= '0' && buf[i] <= '9') value = value * 10 + (buf[i++] - '0');
    h = createFile(name);
    if (h >= 0) {
        dos::writeText(static_cast<uint16_t>(h), buf + i);
        closeFile(h);
    }
    return value;
}

// The command tail of our own PSP.
inline uint8_t tailLength() { return dos::peek8(dos::psp(), 0x80); }
inline char tailChar(int i) { return static_cast<char>(dos::peek8(dos::psp(), static_cast<uint16_t>(0x81 + i))); }

}  // namespace dbl
