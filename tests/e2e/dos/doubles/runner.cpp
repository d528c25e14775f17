// RUNNER PROGRAM.COM [arguments]: runs the program directly (so its exit code survives, which
// DOSBox's shell loses behind COMMAND /C) and writes "code type" to C:\RC.TXT. The screen as
// the program found it and as it left it, before DOS's prompt comes back, is appended to
// C:\ENDS.BIN: two records of the video mode, columns, rows, cursor column and row, a zero,
// the cursor shape word, then the text page (rows x columns cells) in that mode.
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
                   "rm"(dos::psp())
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
    const int code = dos::execute(path, tail);
    dos::Regs regs;
    regs.ax = 0x4D00;
    dos::int21(regs);  // after a failed exec this is stale, but then code is -1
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
