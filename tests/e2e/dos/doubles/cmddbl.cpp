// CMDDBL.COM: a command interpreter for COMSPEC that runs nothing and returns scripted codes,
// for the exit-code paths that DOSBox's own COMMAND loses. It prints nothing: the lines
// it stands in for send their output to NUL. One internal command it does run: DIR, in the
// wide form with every file shown, since DOSBox's own DIR refuses /A.
//
// C:\CMDDO.TXT, when it exists, makes it a child that leaves something behind, as resident
// helpers and careless programs do: "cursor" shows the cursor as a block, "resident" stays
// resident with 64 KB (the exit code then comes with 31h).
#include "tests/e2e/dos/doubles/double.hpp"
#include "tests/e2e/dos/doubles/files.hpp"

namespace {

bool asked(const char* text, const char* word) {
    for (const char* p = text; *p; ++p) {
        int i = 0;
        while (word[i] && p[i] == word[i]) ++i;
        if (!word[i]) return true;
    }
    return false;
}

}  // namespace

extern "C" int main() {
    const int code = runDouble({"C:\\CMDLOG.TXT", "C:\\CMDSCR.BIN", "C:\\CMDRC.TXT", "", false, true});
    static char what[64];
    const int h = dbl::openFile("C:\\CMDDO.TXT", 0);
    if (h >= 0) {
        const int n = dos::readHandle(static_cast<uint16_t>(h), what, sizeof what - 1);
        dbl::closeFile(h);
        what[n > 0 ? n : 0] = 0;
    }
    if (asked(what, "cursor")) {
        dos::Regs r;
        r.ax = 0x0100;
        r.cx = 0x000F;
        dos::int10(r);
    }
    if (asked(what, "resident")) {
        const uint16_t keep = 0x1000;  // paragraphs: 64 KB
        asm volatile("int $0x21"
                     :
                     : "a"(static_cast<uint16_t>(0x3100 | (code & 0xFF))), "d"(keep));
    }
    return code;
}
