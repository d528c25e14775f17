// Every edition on the memory platform under any keys (typed at prompts, during commands and
// during pauses), any exit codes, any drive answers, with and without memory for the saved
// screen. The run ends when its keys end; it ends only with 0, 1 (keys used up) or 8 (no
// memory, and only then); the cursor is on the screen at every moment; the saved screen is
// given back on every way out of the reformat menu, which puts back exactly the screen it
// found, whatever that screen held.
#include <string>
#include <vector>

#include "editions/editions.hpp"
#include "engine/engine.hpp"
#include "fuzz.hpp"
#include "platform/memory/rig.hpp"

namespace {

#define KELTRO_EDITION_TABLE(name, dosName, table, kbA, kbB) &editions::table,
const engine::Edition* const allEditions[] = {KELTRO_EDITIONS(KELTRO_EDITION_TABLE)};
#undef KELTRO_EDITION_TABLE
constexpr size_t editionCount = sizeof allEditions / sizeof allEditions[0];
// Three bits of the first byte choose the edition, so that the inputs found so far keep
// theirs; a ninth edition needs one more bit.
static_assert(editionCount <= 8, "three bits choose the edition");

// Keys biased towards what the menus and prompts answer to, with anything else now and then.
void script(fuzz::Input& in, mem::MemoryRig& rig, const engine::Edition& edition) {
    size_t items = 0;
    while (!in.empty() && items++ < 300) {
        const uint8_t b = in.byte();
        if (b < 10) {
            rig.key(static_cast<con::Key>('0' + b));
        } else if (b < 30) {
            const auto& entries = edition.menuEntries;
            rig.key(static_cast<con::Key>(entries.count ? entries[b % entries.count].letter : 'A'));
        } else if (b < 34) {
            rig.key(static_cast<con::Key>("\r\x1b\b\r"[b - 30]));
        } else if (b < 38) {
            rig.os().reply(in.byte() & 7 ? static_cast<int>(in.byte() % 6) : 4);
        } else if (b < 42) {
            rig.os().driveAnswers({(in.byte() & 3) != 0});
        } else if (b == 42) {
            rig.typedDuringCommand(std::string(1, static_cast<char>(in.byte())));
        } else if (b == 43) {
            rig.typedDuringPause(std::string(1, static_cast<char>(in.byte())));
        } else if (b == 44) {
            rig.key(in.word());
        } else if (b == 45 && edition.reformatMenu) {
            const auto& entries = edition.reformatMenu->entries;
            rig.key(static_cast<con::Key>(entries.count ? entries[in.byte() % entries.count].letter : 'A'));
        } else {
            rig.key(b);
        }
    }
}

void checkCursors(const mem::MemoryRig& rig) {
    for (const mem::Screen& s : rig.terminal().snapshots())
        FUZZ_CHECK(s.cursorColumn >= 1 && s.cursorColumn <= 80 && s.cursorRow >= 1 && s.cursorRow <= 25, s.label);
    const auto& t = rig.terminal();
    FUZZ_CHECK(t.cursorColumn() >= 1 && t.cursorColumn() <= 80 && t.cursorRow() >= 1 && t.cursorRow() <= 25);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t setup = in.byte();
    const engine::Edition& edition = *allEditions[(setup & 7) % editionCount];
    const bool noMemory = (setup & 0x08) && (setup & 0x10);
    const bool reformatAlone = (setup & 0x20) && edition.reformatMenu;

    mem::MemoryRig rig;
    if (!(setup & 0x40)) rig.os().setEnvironment("COMSPEC", "C:\\COMMAND.COM");
    if (!(setup & 0x80)) rig.os().setEnvironment("PATH", "C:\\DOS");
    rig.os().addFile("C:\\DOS", "FORMAT.COM");
    rig.os().failAllocation(noMemory);

    if (reformatAlone) {
        // Any screen at all, with the cursor anywhere: the menu must give it back cell for cell.
        uint32_t noise = in.word() * 2654435761u + 1;
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                noise = noise * 1664525u + 1013904223u;
                rig.terminal().poke(column, row, con::Cell{static_cast<uint8_t>(noise >> 24), static_cast<uint8_t>(noise >> 16)});
            }
        rig.perform([&](con::Console& c) { c.locate(1 + in.byte() % 80, 1 + in.byte() % 25); });
        script(in, rig, edition);
        const mem::Screen before = rig.screen();
        rig.perform([&](con::Console& c, sys::Services& s) { engine::runReformatMenu(c, s, edition); });
        checkCursors(rig);
        if (rig.outcome() == mem::Outcome::Returned) {
            FUZZ_CHECK(!noMemory);
            FUZZ_CHECK(rig.screen().cells == before.cells, "the reformat menu left another screen");
            FUZZ_CHECK(rig.os().blocksHeld() == 0 && rig.os().allocations() == rig.os().releases());
        } else if (rig.outcome() == mem::Outcome::Terminated) {
            FUZZ_CHECK(noMemory && rig.exitCode() == 8, std::to_string(rig.exitCode()));
        } else {
            FUZZ_CHECK(rig.outcome() == mem::Outcome::EndOfInput);
        }
        return 0;
    }

    script(in, rig, edition);
    const int code = rig.run([&](con::Console& c, sys::Services& s) { return engine::runEdition(c, s, edition); });
    checkCursors(rig);
    FUZZ_CHECK(code == 0 || code == 1 || code == 8, std::to_string(code));
    if (code == 8) FUZZ_CHECK(noMemory && edition.reformatMenu != nullptr);
    if (code == 1) FUZZ_CHECK(rig.outcome() == mem::Outcome::EndOfInput);
    if (rig.outcome() != mem::Outcome::EndOfInput && code != 8) FUZZ_CHECK(rig.os().blocksHeld() == 0);
    return 0;
}
