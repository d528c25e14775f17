// CMDDBL.COM: a command interpreter for COMSPEC that runs nothing and returns scripted codes,
// for the exit-code paths that DOSBox's own COMMAND loses.
#include "tests/e2e/dos/doubles/double.hpp"

extern "C" int main() {
    return runDouble({"C:\\CMDLOG.TXT", "C:\\CMDSCR.BIN", "C:\\CMDRC.TXT", "COMSPEC double ran.\r\n", false});
}
