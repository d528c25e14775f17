// Prints the screen the memory platform shows for an edition and a key script, so the host
// end-to-end tests can compare a real terminal with it.
//
//   memscreen EDITION KEYS N [CODES [DRIVES]]
//       the screen at the N-th key read (1-based) after KEYS, or with N as pN at the N-th
//       wait on the clock (a pause; what stands while it lasts); CODES: the exit codes of the
//       commands in order, comma-separated ("0,4"); DRIVES: the answers of the drive-ready
//       queries in order, 1 ready and 0 not ("10"). Later commands give 0, later queries ready.
//       With CODES, COMSPEC is set (without it no command starts and every code is 1).
//
// KEYS are bytes, one key each (ESC is byte 27). Output: the 25 rows as UTF-8, then a line
// "--", then 25 rows of 80 attributes as two hex digits each, then the cursor as
// "cursor COLUMN ROW VISIBLE" (1-based).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "editions/editions.hpp"
#include "engine/engine.hpp"
#include "platform/memory/rig.hpp"

namespace {

const engine::Edition* byName(const char* name) {
    struct Entry {
        const char* name;
        const engine::Edition* edition;
    };
    static const Entry entries[] = {
        {"keltro", &editions::keltro},
        {"tolmera", &editions::tolmera},
        {"varnisk", &editions::varnisk},
        {"pyrdex", &editions::pyrdex},
        {"keltro-classic-a35", &editions::keltroClassicA35},
        {"keltro-classic-a525", &editions::keltroClassicA525},
    };
    for (const Entry& e : entries)
        if (strcmp(e.name, name) == 0) return e.edition;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        fprintf(stderr, "usage: memscreen EDITION KEYS N [CODES [DRIVES]]\n");
        return 2;
    }
    const engine::Edition* edition = byName(argv[1]);
    const bool pause = argv[3][0] == 'p';
    const int n = atoi(argv[3] + (pause ? 1 : 0));
    if (edition == nullptr || n < 1) {
        fprintf(stderr, "memscreen: unknown edition or bad read number\n");
        return 2;
    }
    mem::MemoryRig rig;
    rig.keys(argv[2]);
    if (argc > 4) {
        rig.os().setEnvironment("COMSPEC", "C:\\COMMAND.COM");  // scripted codes need an interpreter
        for (const char* p = argv[4]; *p != '\0';) {
            char* end = nullptr;
            const long code = strtol(p, &end, 10);
            if (end == p || (*end != ',' && *end != '\0')) {
                fprintf(stderr, "memscreen: bad exit codes %s\n", argv[4]);
                return 2;
            }
            rig.os().reply(static_cast<int>(code));
            p = *end == ',' ? end + 1 : end;
        }
    }
    if (argc > 5)
        for (const char* p = argv[5]; *p != '\0'; ++p) rig.os().driveAnswers({*p == '1'});
    rig.run([&](con::Console& c, sys::Services& s) { return engine::runEdition(c, s, *edition); });
    const mem::Moment moment = pause ? mem::Moment::Pause : mem::Moment::Read;
    const int moments = rig.terminal().count(moment);
    if (moments < n) {
        fprintf(stderr, "memscreen: only %d %s\n", moments, pause ? "pauses" : "key reads");
        return 1;
    }
    const mem::Screen& screen = rig.terminal().screenAt(moment, n);
    std::string out = screen.text();
    out += "\n--\n";
    char hex[4];
    for (int row = 1; row <= con::rows; ++row) {
        for (int column = 1; column <= con::columns; ++column) {
            snprintf(hex, sizeof hex, "%02x", screen.attrAt(column, row));
            out += hex;
        }
        out += '\n';
    }
    printf("%scursor %d %d %d\n", out.c_str(), screen.cursorColumn, screen.cursorRow, screen.cursorVisible ? 1 : 0);
    return 0;
}
