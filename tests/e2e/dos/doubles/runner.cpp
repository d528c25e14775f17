// RUNNER PROGRAM.COM [arguments]: runs the program directly (so its exit code survives, which
// DOSBox's shell loses behind COMMAND /C) and writes "code type" to C:\RC.TXT.
#include "platform/dos/os.hpp"
#include "tests/e2e/dos/doubles/files.hpp"

extern "C" char __shrink_paras[];

using namespace dbl;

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
    const int code = dos::execute(path, tail);
    dos::Regs regs;
    regs.ax = 0x4D00;
    dos::int21(regs);  // after a failed exec this is stale, but then code is -1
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
