// A stand-in for FORMAT or for the command interpreter: records its command tail, what its
// standard handles are and, as FORMAT, the answers it reads; appends the screen as it found
// it; prints a line; exits with the next code of its queue.
#include "tests/e2e/dos/doubles/double.hpp"

#include "tests/e2e/dos/doubles/files.hpp"

using namespace dbl;

namespace {

// Reads the answers the way FORMAT takes them: line by line, up to and including the line
// that answers "Format another (Y/N)?", or to the end of the input. When standard input is
// the key file of the program that started us, the rest stays for that program. A duplicate
// handle keeps the key-read dumper (which watches 1-byte reads of handle 0) out of it.
void logAnswers(int log) {
    const int in = duplicate(0);
    if (in < 0) return;
    bool lineStart = true, lastLine = false;
    int count = 0;
    uint8_t c;
    while (count < 200 && dos::readHandle(static_cast<uint16_t>(in), &c, 1) == 1) {
        if (count++) put(log, " ");
        putHex(log, c, 2);
        if (lineStart && (c == 'N' || c == 'n' || c == 'Y' || c == 'y')) lastLine = true;
        lineStart = c == '\r' || c == '\n';
        if (c == '\r' && lastLine) {
            if (dos::readHandle(static_cast<uint16_t>(in), &c, 1) == 1) {
                if (c == '\n') put(log, " 0A");
                else seek(in, 1, -1);
            }
            break;
        }
    }
    closeFile(in);
}

}  // namespace

// "DIR X:..." in the tail (after " /C "): the names of every file on drive X, hidden and
// system ones included, five to a line as DIR /W writes them.
bool listDirectory() {
    static char tail[128];
    int n = tailLength();
    for (int i = 0; i < n && i < 127; ++i) tail[i] = tailChar(i);
    tail[n < 127 ? n : 127] = 0;
    const char* p = tail;
    while (*p == ' ') ++p;
    if (p[0] != '/') return false;
    if ((p[1] | 0x20) != 'c') return false;
    p += 2;
    while (*p == ' ') ++p;
    if ((p[0] | 0x20) != 'd' || (p[1] | 0x20) != 'i' || (p[2] | 0x20) != 'r' || p[3] != ' ') return false;
    p += 4;
    static char pattern[] = "?:\\*.*";
    pattern[0] = p[0];
    static uint8_t dta[43];
    Regs r;
    r.ax = 0x1A00;
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(dta));
    dos::int21(r);
    r = {};
    r.ax = 0x4E00;
    r.cx = 0x07;  // read-only, hidden, system
    r.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pattern));
    dos::int21(r);
    int column = 0;
    while (!r.carry) {
        const char* name = reinterpret_cast<const char*>(dta + 0x1E);
        put(1, name);
        for (size_t k = dos::length(name); k < 16; ++k) put(1, " ");
        if (++column == 5) {
            put(1, "\r\n");
            column = 0;
        }
        r = {};
        r.ax = 0x4F00;
        dos::int21(r);
    }
    if (column) put(1, "\r\n");
    return true;
}

int runDouble(const DoubleFiles& files) {
    const int log = appendFile(files.log);
    if (log < 0) return 99;
    put(log, "tail=[");
    for (int i = 0; i < tailLength(); ++i) {
        char c = tailChar(i);
        dos::writeHandle(static_cast<uint16_t>(log), &c, 1);
    }
    put(log, "] in=");
    putHex(log, deviceInfo(0), 4);
    put(log, " out=");
    putHex(log, deviceInfo(1), 4);
    if (files.readsAnswers) {
        put(log, " stdin=[");
        if (deviceInfo(0) & 0x80) put(log, "device");
        else logAnswers(log);
        put(log, "]");
    }
    appendScreen(files.screens);
    if (files.runsDir) listDirectory();
    const int code = takeQueued(files.codes, 0);
    put(log, " rc=");
    putDecimal(log, static_cast<uint16_t>(code));
    put(log, "\r\n");
    closeFile(log);
    if (files.says[0]) dos::writeText(dos::stdoutHandle, files.says);
    return code;
}
