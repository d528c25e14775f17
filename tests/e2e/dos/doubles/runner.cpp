// RUNNER PROGRAM.COM [arguments]: runs the program directly (so its exit code survives, which
// DOSBox's shell loses behind COMMAND /C) and writes "code type" to C:\RC.TXT. The screen as
// the program found it and as it left it, before DOS's prompt comes back, is appended to
// C:\ENDS.BIN: two records of the video mode, columns, rows, cursor column and row, a zero,
// the cursor shape word, then the text page (rows x columns cells) in that mode.
//
// Before the program is loaded, the start of the free memory it will be loaded into is
// painted with a pattern; after it ended, that memory (freed, but as the program left it) is
// written to C:\CHILD.MEM, where the harness finds the program's image and reads how deep its
// stack went: the lowest stack byte that lost the pattern.
#include "platform/dos/os.hpp"
#include "tests/e2e/dos/doubles/files.hpp"

extern "C" char __shrink_paras[];

using namespace dbl;

namespace {

void appendState(int h) {
    const uint8_t mode = dos::peek8(dos::biosData, dos::biosVideoMode);
    const uint8_t columns = dos::peek8(dos::biosData, dos::biosColumns);
    const uint8_t lastRow = dos::peek8(dos::biosData, dos::biosRowsMinusOne);
    const uint8_t rows = static_cast<uint8_t>(lastRow ? lastRow + 1 : 25);
    const uint16_t cursor = dos::peek16(dos::biosData, 0x50);
    const uint16_t shape = dos::peek16(dos::biosData, 0x60);
    const uint8_t head[8] = {mode, columns, rows, static_cast<uint8_t>(cursor), static_cast<uint8_t>(cursor >> 8), 0,
                             static_cast<uint8_t>(shape), static_cast<uint8_t>(shape >> 8)};
    dos::writeHandle(static_cast<uint16_t>(h), head, sizeof head);
    const uint16_t segment = mode == 7 ? 0xB000 : 0xB800;
    static uint16_t cells[1000];
    const uint16_t total = static_cast<uint16_t>(rows * columns);
    for (uint16_t done = 0; done < total;) {
        uint16_t n = 0;
        for (; n < 1000 && done + n < total; ++n) cells[n] = dos::peek16(segment, static_cast<uint16_t>((done + n) * 2));
        dos::writeHandle(static_cast<uint16_t>(h), cells, static_cast<uint16_t>(n * 2));
        done = static_cast<uint16_t>(done + n);
    }
}

constexpr uint16_t paintPattern = 0xA5A5;
constexpr uint16_t paintLimit = 0x2000;  // paragraphs: 128 KiB hold the environment copy and the program

void freeBlock(uint16_t segment) {
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4900)), "r"(segment)
                 : "memory", "cc");
}

// Paints the first paragraphs of the largest free block, where DOS loads the program; returns
// how many (0 if none could be had) and their first segment.
uint16_t paintFreeMemory(uint16_t& segment) {
    dos::Regs r;
    r.ax = 0x4800;
    r.bx = 0xFFFF;  // never there: the answer is the largest block
    dos::int21(r);
    const uint16_t paras = r.bx < paintLimit ? r.bx : paintLimit;
    r.ax = 0x4800;
    r.bx = paras;
    dos::int21(r);
    if (r.carry || paras == 0) return 0;
    segment = r.ax;
    for (uint16_t p = 0; p < paras; ++p)
        for (uint16_t offset = 0; offset < 16; offset = static_cast<uint16_t>(offset + 2))
            dos::poke16(static_cast<uint16_t>(segment + p), offset, paintPattern);
    freeBlock(segment);
    return paras;
}

void recordMemory(uint16_t segment, uint16_t paras) {
    const int h = createFile("C:\\CHILD.MEM");
    if (h < 0) return;
    static uint16_t words[1024];  // 128 paragraphs
    for (uint16_t p = 0; p < paras;) {
        uint16_t n = 0;
        for (; n < 128 && p + n < paras; ++n)
            for (uint16_t w = 0; w < 8; ++w) words[n * 8 + w] = dos::peek16(static_cast<uint16_t>(segment + p + n), w * 2);
        dos::writeHandle(static_cast<uint16_t>(h), words, static_cast<uint16_t>(n * 16));
        p = static_cast<uint16_t>(p + n);
    }
    closeFile(h);
}

void recordState() {
    const int h = appendFile("C:\\ENDS.BIN");
    if (h < 0) return;
    appendState(h);
    closeFile(h);
}

}  // namespace

extern "C" int main() {
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4A00)), "b"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__shrink_paras))),
                   "r"(dos::psp())
                 : "memory", "cc");
    static char path[128];
    static dos::CommandTail tail;
    int i = 0, n = tailLength();
    while (i < n && tailChar(i) == ' ') ++i;
    int p = 0;
    while (i < n && tailChar(i) != ' ' && p < 127) path[p++] = tailChar(i++);
    path[p] = 0;
    static char rest[128];
    int r = 0;
    while (i < n && r < 127) rest[r++] = tailChar(i++);
    rest[r] = 0;
    dos::makeTail(tail, "", rest);
    recordState();
    uint16_t painted = 0;
    const uint16_t paras = paintFreeMemory(painted);
    const int code = dos::execute(path, tail);
    dos::Regs regs;
    regs.ax = 0x4D00;
    dos::int21(regs);  // after a failed exec this is stale, but then code is -1
    recordMemory(painted, paras);
    recordState();
    const int h = createFile("C:\\RC.TXT");
    if (h >= 0) {
        if (code < 0) put(h, "-1 -1");
        else {
            putDecimal(h, static_cast<uint16_t>(code));
            put(h, " ");
            putDecimal(h, static_cast<uint16_t>(regs.ax >> 8));
        }
        put(h, "\r\n");
        closeFile(h);
    }
    return 0;
}
