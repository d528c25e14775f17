// FORMAT.COM of the tests: found along PATH by the programs and by DOSBox's shell.
#include "tests/e2e/dos/doubles/double.hpp"

extern "C" int main() {
    return runDouble({"C:\\FMTLOG.TXT", "C:\\FMTSCR.BIN", "C:\\FMTRC.TXT", "FORMAT double ran.\r\n", true, false});
}
