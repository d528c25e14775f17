// CMDRUN.COM: a command interpreter for COMSPEC that runs what the programs ask of one and
// passes the exit code on, which DOSBox's own COMMAND /C loses (it always gives 0). It takes
// "/C", a program name, its arguments and "< file" and "> file"; the program is looked for as
// written, or as NAME.COM and NAME.EXE, in the current directory and then along PATH.
// "DIR X:..." it lists itself, since DOSBox's DIR refuses /A. Exit code 1 when nothing runs.
#include "platform/dos/os.hpp"
#include "tests/e2e/dos/doubles/double.hpp"
#include "tests/e2e/dos/doubles/files.hpp"

extern "C" char __shrink_paras[];

using namespace dbl;

namespace {

char line[128];
char name[80];
char arguments[128];
char input[80];
char output[80];
char path[160];
char pathList[256];

bool blank(char c) { return c == ' ' || c == '\t'; }

// A word up to a blank or one of the stop characters, into `to`; the position after it.
int word(int i, char* to, int size, const char* stops) {
    int n = 0;
    while (line[i] && !blank(line[i])) {
        bool stop = false;
        for (const char* s = stops; *s; ++s) stop = stop || line[i] == *s;
        if (stop) break;
        if (n < size - 1) to[n++] = line[i];
        ++i;
    }
    to[n] = 0;
    return i;
}

// The value of PATH from our environment, or "".
void readPath() {
    const uint16_t env = dos::peek16(dos::psp(), 0x2C);
    pathList[0] = 0;
    for (uint16_t off = 0; env && dos::peek8(env, off) != 0 && off < 0x8000;) {
        const char* key = "PATH=";
        uint16_t i = 0;
        while (key[i] && (dos::peek8(env, static_cast<uint16_t>(off + i)) & 0xDF) == (key[i] & 0xDF)) ++i;
        if (!key[i]) {
            int n = 0;
            for (uint8_t c; (c = dos::peek8(env, static_cast<uint16_t>(off + i))) != 0 && n < 255; ++i) pathList[n++] = static_cast<char>(c);
            pathList[n] = 0;
            return;
        }
        while (dos::peek8(env, off) != 0) ++off;
        ++off;
    }
}

void redirect(const char* file, uint16_t handle, bool write) {
    if (!file[0]) return;
    const int h = write ? createFile(file) : openFile(file, 0);
    if (h < 0) return;
    Regs r;
    r.ax = 0x4600;
    r.bx = static_cast<uint16_t>(h);
    r.cx = handle;
    dos::int21(r);
    closeFile(h);
}

// Runs directory\name (with ending, when given); -1 when it cannot be run.
int tryRun(const char* directory, int length, const char* ending, const dos::CommandTail& tail) {
    int n = 0;
    for (int i = 0; i < length && n < 150; ++i) path[n++] = directory[i];
    if (n > 0 && path[n - 1] != '\\' && path[n - 1] != ':') path[n++] = '\\';
    for (const char* p = name; *p && n < 150; ++p) path[n++] = *p;
    for (const char* p = ending; *p && n < 155; ++p) path[n++] = *p;
    path[n] = 0;
    return dos::execute(path, tail);
}

int runIn(const char* directory, int length, const dos::CommandTail& tail) {
    bool hasEnding = false;
    for (const char* p = name; *p; ++p) hasEnding = *p == '.' || (hasEnding && *p != '\\');
    if (hasEnding) return tryRun(directory, length, "", tail);
    int code = tryRun(directory, length, ".COM", tail);
    return code >= 0 ? code : tryRun(directory, length, ".EXE", tail);
}

}  // namespace

extern "C" int main() {
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 :
                 : "a"(static_cast<uint16_t>(0x4A00)), "b"(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(__shrink_paras))),
                   "r"(dos::psp())
                 : "memory", "cc");
    const int n = tailLength() < 127 ? tailLength() : 127;
    for (int i = 0; i < n; ++i) line[i] = tailChar(i);
    line[n] = 0;
    int i = 0;
    while (blank(line[i])) ++i;
    if (line[i] != '/' || (line[i + 1] | 0x20) != 'c') return 1;
    i += 2;
    while (blank(line[i])) ++i;
    if ((line[i] | 0x20) == 'd' && (line[i + 1] | 0x20) == 'i' && (line[i + 2] | 0x20) == 'r' && blank(line[i + 3]))
        return listDirectory() ? 0 : 1;
    i = word(i, name, sizeof name, "/<>");
    int a = 0;
    while (line[i]) {
        if (line[i] == '<' || line[i] == '>') {
            char* to = line[i] == '<' ? input : output;
            ++i;
            while (blank(line[i])) ++i;
            i = word(i, to, sizeof input, "<>");
            continue;
        }
        if (a < 126) arguments[a++] = line[i];
        ++i;
    }
    while (a > 0 && blank(arguments[a - 1])) --a;
    arguments[a] = 0;
    if (!name[0]) return 1;
    static dos::CommandTail tail;
    if (!dos::makeTail(tail, "", arguments)) return 1;
    redirect(input, 0, false);
    redirect(output, 1, true);

    bool withPath = false;
    for (const char* p = name; *p; ++p) withPath = withPath || *p == '\\' || *p == ':';
    int code = runIn("", 0, tail);
    if (code < 0 && !withPath) {
        readPath();
        for (const char* p = pathList; code < 0 && *p;) {
            const char* end = p;
            while (*end && *end != ';') ++end;
            if (end > p) code = runIn(p, static_cast<int>(end - p), tail);
            p = *end ? end + 1 : end;
        }
    }
    if (code >= 0) return code;
    put(2, "Bad command or file name\r\n");
    return 1;
}
