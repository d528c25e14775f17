// EATMEM N: takes every free block of memory and stays resident, leaving one free block of
// N paragraphs, so that the next programs get exactly that much.
#include "tests/e2e/dos/doubles/files.hpp"

extern "C" char __shrink_paras[];

namespace {

uint16_t largestFree() {
    dos::Regs r;
    r.ax = 0x4800;
    r.bx = 0xFFFF;
    dos::int21(r);
    return r.bx;
}

bool take(uint16_t paragraphs, uint16_t& segment) {
    dos::Regs r;
    r.ax = 0x4800;
    r.bx = paragraphs;
    dos::int21(r);
    segment = r.ax;
    return !r.carry;
}

void give(uint16_t segment) {
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es" : : "a"(static_cast<uint16_t>(0x4900)), "r"(segment) : "memory", "cc");
}

}  // namespace

extern "C" int main() {
    const uint16_t keep = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__shrink_paras));
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4A00)), "b"(keep), "r"(dos::psp())
                 : "memory", "cc");
    uint16_t leave = 0;
    for (int i = 0, n = dbl::tailLength(); i < n; ++i) {
        const char c = dbl::tailChar(i);
        if (c >= '0' && c <= '9') leave = static_cast<uint16_t>(leave * 10 + (c - '0'));
    }
    // The largest block is cut so that N paragraphs stay free behind the part taken (the
    // remainder needs one paragraph for its arena header); that remainder is held while every
    // other free block, down to the smallest hole, is taken whole; then it is given back.
    uint16_t segment = 0, leftover = 0;
    const uint16_t size = largestFree();
    if (size > leave + 1) take(static_cast<uint16_t>(size - leave - 1), segment);
    const bool held = take(leave, leftover);
    for (uint16_t s; largestFree() > 0 && take(largestFree(), s);) {}
    if (held) give(leftover);
    dos::writeText(dos::stdoutHandle, "Memory taken.\r\n");
    asm volatile("int $0x21" : : "a"(static_cast<uint16_t>(0x3100)), "d"(keep));
    return 0;
}
