// The screens of the output benchmark's scenario as the memory platform shows them, in order:
// every moment the screen stands still (key reads, commands, pauses, drive queries), then the
// last screen. The ncurses side of the benchmark draws exactly these.
//
//   bench_scrdump EDITION KEYS
//
// Each screen: a line "screen COLUMN ROW VISIBLE" (the cursor, 1-based), then 25 lines of
// 80 cells, each cell four hex digits (character, attribute).
#include <stdio.h>
#include <string.h>

#include "editions/editions.hpp"
#include "engine/engine.hpp"
#include "platform/memory/rig.hpp"

namespace {

const engine::Edition* byName(const char* name) {
    if (strcmp(name, "tolmera") == 0) return &editions::tolmera;
    if (strcmp(name, "keltro") == 0) return &editions::keltro;
    if (strcmp(name, "varnisk") == 0) return &editions::varnisk;
    if (strcmp(name, "pyrdex") == 0) return &editions::pyrdex;
    return nullptr;
}

void dump(const mem::Screen& s) {
    printf("screen %d %d %d\n", s.cursorColumn, s.cursorRow, s.cursorVisible ? 1 : 0);
    for (int row = 1; row <= con::rows; ++row) {
        for (int column = 1; column <= con::columns; ++column) printf("%02x%02x", s.charAt(column, row), s.attrAt(column, row));
        printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const engine::Edition* edition = argc == 3 ? byName(argv[1]) : nullptr;
    if (!edition) {
        fprintf(stderr, "usage: bench_scrdump tolmera|keltro|varnisk|pyrdex KEYS\n");
        return 2;
    }
    mem::MemoryRig rig;
    rig.os().setEnvironment("COMSPEC", "C:\\COMMAND.COM").setEnvironment("PATH", "C:\\DOS");
    rig.os().addFile("C:\\DOS", "FORMAT.COM");
    rig.keys(argv[2]);
    const int code = rig.run([&](con::Console& c, sys::Services& s) { return engine::runEdition(c, s, *edition); });
    for (const mem::Screen& s : rig.terminal().snapshots()) dump(s);
    dump(rig.screen());
    fprintf(stderr, "%zu screens, exit code %d\n", rig.terminal().snapshots().size() + 1, code);
    return code == 0 ? 0 : 1;
}
