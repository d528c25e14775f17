// CMDDBL.COM: a command interpreter for COMSPEC that runs nothing and returns scripted codes,
// for the exit-code paths that DOSBox's own COMMAND loses. It prints nothing: the lines
// it stands in for send their output to NUL. One internal command it does run: DIR, in the
// wide form with every file shown, since DOSBox's own DIR refuses /A.
#include "tests/e2e/dos/doubles/double.hpp"

extern "C" int main() {
    return runDouble({"C:\\CMDLOG.TXT", "C:\\CMDSCR.BIN", "C:\\CMDRC.TXT", "", false, true});
}
