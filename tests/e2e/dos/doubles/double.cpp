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
    const int code = takeQueued(files.codes, 0);
    put(log, " rc=");
    putDecimal(log, static_cast<uint16_t>(code));
    put(log, "\r\n");
    closeFile(log);
    dos::writeText(dos::stdoutHandle, files.says);
    return code;
}
