// Runs an edition on the memory platform and writes the screens it showed, for the tests and
// the benchmark that hold a real terminal, DOSBox or another renderer against them. One run,
// three ways of writing it out:
//
//   memscreens screen EDITION KEYS N [CODES [DRIVES]]
//       the host end-to-end form: the screen at the N-th key read (1-based), or with N as pN
//       at the N-th wait on the clock (a pause; what stands while it lasts). CODES: the exit
//       codes of the commands in order, comma-separated ("0,4"), with COMSPEC set (without
//       it no command starts and every code is 1; "0n": 0 from a FORMAT that never ran, the
//       diskette's serial left as it was); DRIVES: the answers of the drive queries
//       in order, 1 ready and 0 not ("10"). Later commands give 0, later queries ready.
//       Prints the 25 rows as UTF-8, a line "--", 25 rows of 80 attributes as two hex digits
//       each, then "cursor COLUMN ROW VISIBLE" (1-based).
//
//   memscreens frames EDITION KEYFILE OUTDIR [--code N]... [--drive 0|1]... [--output TEXT]...
//                     [--typed TEXT]... [--comspec PATH] [--file NAME]... [--fail-allocation]
//                     [--no-serials]
//       the DOS form. --code (0n as in CODES above), --drive, --output and --typed (keys typed while it runs) are
//       consumed in order by the commands and drive queries of the run; --file names a
//       program findFile finds in the current directory; --no-serials: the DOS's serials prove
//       nothing (DOSBox), so FORMAT is looked for before the interpreter starts. COMSPEC is C:\CMDDBL.COM unless told,
//       PATH is Z:\. Writes OUTDIR/reads.bin (a frame at every key read, the failing read at
//       the end of the keys included), OUTDIR/commands.bin (a frame at every command),
//       OUTDIR/bells.bin (a frame at every bell, as the DOS dumper takes one at every bell
//       written through DOS), OUTDIR/runs.txt (one line per command: I or F, a tab, the path,
//       a tab, the line or arguments) and OUTDIR/exit.txt (the exit code, a line end, the
//       message the program ended with, if any). A frame is the DOS dump: 2000
//       character/attribute words, the BIOS cursor column and row (0-based), the cursor shape
//       word (bit 13 set: hidden; a visible cursor shows as DOSBox's 0607h).
//
//   memscreens all EDITION KEYS
//       the output benchmark's form: every moment the screen stands still (key reads,
//       commands, pauses, drive queries), then the last screen, with an interpreter and FORMAT
//       on PATH. Each screen: a line "screen COLUMN ROW VISIBLE" (the cursor, 1-based), then
//       25 lines of 80 cells, each cell four hex digits (character, attribute). Exit status 0
//       when the edition ended with 0.
//
// KEYS (and a KEYFILE) are bytes, one key each (ESC is byte 27); in a KEYFILE a 0 byte is
// followed by the scan code of an extended key.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "edition_list.hpp"
#include "editions/editions.hpp"
#include "engine/engine.hpp"
#include "platform/memory/os.hpp"
#include "platform/memory/terminal.hpp"
#include "system/services.hpp"

namespace {

const engine::Edition* byName(const std::string& name) {
    struct Entry {
        const char* name;
        const engine::Edition* edition;
    };
#define KELTRO_EDITION_ENTRY(name, dosName, table, kbA, kbB) {name, &editions::table},
    static const Entry entries[] = {KELTRO_EDITIONS(KELTRO_EDITION_ENTRY)};
#undef KELTRO_EDITION_ENTRY
    for (const Entry& e : entries)
        if (name == e.name) return e.edition;
    return nullptr;
}

// What the run meets: its keys, its environment and files, the answers of its commands and
// drive queries.
struct World {
    std::string keys;
    std::optional<std::string> comspec, path;
    std::vector<std::pair<std::string, std::string>> files;  // directory, name
    std::vector<int> codes;
    std::vector<bool> unformatted;  // per command: answered without touching the diskette
    bool serials = true;
    std::vector<std::string> outputs, typed;
    std::vector<bool> drives;
    bool failAllocation = false;
    bool watchBells = false;
};

struct Ending {
    int code;
    std::string message;
};

// The memory terminal with a snapshot at every bell; everything else passes through.
class BellWatcher final : public con::Terminal {
public:
    BellWatcher(mem::MemoryTerminal& t, bool watch) : t_(t), watch_(watch) {}
    BellWatcher(const BellWatcher&) = delete;
    BellWatcher& operator=(const BellWatcher&) = delete;
    void put(int column, int row, con::Cell cell) override { t_.put(column, row, cell); }
    con::Cell get(int column, int row) override { return t_.get(column, row); }
    void scrollUp(uint8_t attr) override { t_.scrollUp(attr); }
    void moveCursor(int column, int row) override { t_.moveCursor(column, row); }
    void showCursor(bool visible) override { t_.showCursor(visible); }
    con::VideoState videoState() override { return t_.videoState(); }
    void systemOutput(bool on) override { t_.systemOutput(on); }
    con::Key readKey() override { return t_.readKey(); }
    void discardKeys() override { t_.discardKeys(); }
    uint32_t ticks() override { return t_.ticks(); }
    void waitTicks(uint32_t start, uint32_t count) override { t_.waitTicks(start, count); }
    void bell() override {
        if (watch_) t_.snapshot(mem::Moment::Now, "bell");
        t_.bell();
    }

private:
    mem::MemoryTerminal& t_;
    bool watch_;
};

Ending run(const engine::Edition& edition, const World& world, mem::MemoryTerminal& terminal, mem::MemoryOs& os) {
    BellWatcher watcher(terminal, world.watchBells);
    con::Console console(world.watchBells ? static_cast<con::Terminal&>(watcher) : terminal);
    sys::Services services(os);
    for (size_t i = 0; i < world.codes.size() || i < world.outputs.size() || i < world.typed.size(); ++i) {
        if (i < world.unformatted.size() && world.unformatted[i]) {
            os.replyWithoutFormat(world.codes[i]);
            continue;
        }
        os.reply(i < world.codes.size() ? world.codes[i] : 0, i < world.outputs.size() ? world.outputs[i] : std::string(),
                 i < world.typed.size() ? world.typed[i] : std::string());
    }
    os.serialsProve(world.serials);
    for (bool ready : world.drives) os.driveAnswers({ready});
    if (world.comspec) os.setEnvironment("COMSPEC", *world.comspec);
    if (world.path) os.setEnvironment("PATH", *world.path);
    for (const auto& [directory, name] : world.files) os.addFile(directory, name);
    if (world.failAllocation) os.failAllocation();
    const std::string& keys = world.keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto byte = static_cast<uint8_t>(keys[i]);
        if (byte == 0 && i + 1 < keys.size()) terminal.key(static_cast<con::Key>(static_cast<uint8_t>(keys[++i]) << 8));
        else terminal.key(byte);
    }
    try {
        return {engine::runEdition(console, services, edition), {}};
    } catch (const mem::ProgramEnd& end) {
        return {end.exitCode, end.message};
    } catch (const mem::EndOfInput&) {
        return {1, {}};
    }
}

// ---- memscreens screen ------------------------------------------------------------------------

int screen(int argc, char** argv) {
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr, "usage: memscreens screen EDITION KEYS N [CODES [DRIVES]]\n");
        return 2;
    }
    const engine::Edition* edition = byName(argv[2]);
    const bool pause = argv[4][0] == 'p';
    const int n = std::atoi(argv[4] + (pause ? 1 : 0));
    if (edition == nullptr || n < 1) {
        std::fprintf(stderr, "memscreens: unknown edition or bad read number\n");
        return 2;
    }
    World world;
    world.keys = argv[3];
    if (argc > 5) {
        world.comspec = "C:\\COMMAND.COM";  // scripted codes need an interpreter
        for (const char* p = argv[5]; *p != '\0';) {
            char* end = nullptr;
            const long code = std::strtol(p, &end, 10);
            const bool unformatted = end != p && *end == 'n';
            if (unformatted) ++end;
            if (end == p || (*end != ',' && *end != '\0')) {
                std::fprintf(stderr, "memscreens: bad exit codes %s\n", argv[5]);
                return 2;
            }
            world.codes.push_back(static_cast<int>(code));
            world.unformatted.push_back(unformatted);
            p = *end == ',' ? end + 1 : end;
        }
    }
    if (argc > 6)
        for (const char* p = argv[6]; *p != '\0'; ++p) world.drives.push_back(*p == '1');
    mem::MemoryTerminal terminal;
    mem::MemoryOs os(terminal);
    run(*edition, world, terminal, os);
    const mem::Moment moment = pause ? mem::Moment::Pause : mem::Moment::Read;
    const int moments = terminal.count(moment);
    if (moments < n) {
        std::fprintf(stderr, "memscreens: only %d %s\n", moments, pause ? "pauses" : "key reads");
        return 1;
    }
    const mem::Screen& s = terminal.screenAt(moment, n);
    std::string out = s.text();
    out += "\n--\n";
    char hex[4];
    for (int row = 1; row <= con::rows; ++row) {
        for (int column = 1; column <= con::columns; ++column) {
            std::snprintf(hex, sizeof hex, "%02x", s.attrAt(column, row));
            out += hex;
        }
        out += '\n';
    }
    std::printf("%scursor %d %d %d\n", out.c_str(), s.cursorColumn, s.cursorRow, s.cursorVisible ? 1 : 0);
    return 0;
}

// ---- memscreens frames --------------------------------------------------------------------------

void writeFrame(std::ofstream& out, const mem::Screen& s) {
    for (const con::Cell& c : s.cells) {
        out.put(static_cast<char>(c.ch));
        out.put(static_cast<char>(c.attr));
    }
    out.put(static_cast<char>(s.cursorColumn - 1));
    out.put(static_cast<char>(s.cursorRow - 1));
    const uint16_t shape = s.cursorVisible ? 0x0607 : 0x2000;
    out.put(static_cast<char>(shape & 0xFF));
    out.put(static_cast<char>(shape >> 8));
}

int framesUsage() {
    std::fprintf(stderr,
                 "usage: memscreens frames EDITION KEYFILE OUTDIR [--code N] [--drive 0|1] "
                 "[--output TEXT] [--typed TEXT] [--comspec PATH] [--file NAME] [--fail-allocation] [--no-serials]\n");
    return 2;
}

int frames(int argc, char** argv) {
    if (argc < 5) return framesUsage();
    const engine::Edition* edition = byName(argv[2]);
    if (edition == nullptr) return framesUsage();
    World world;
    std::ifstream keyFile(argv[3], std::ios::binary);
    world.keys.assign(std::istreambuf_iterator<char>(keyFile), std::istreambuf_iterator<char>());
    const std::string outDir = argv[4];
    world.comspec = "C:\\CMDDBL.COM";
    world.path = "Z:\\";
    world.watchBells = true;
    for (int i = 5; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--code" && hasValue) {
            const char* code = argv[++i];
            world.codes.push_back(std::atoi(code));
            world.unformatted.resize(world.codes.size() - 1);
            world.unformatted.push_back(code[0] != 0 && code[std::strlen(code) - 1] == 'n');
        } else if (arg == "--drive" && hasValue) world.drives.push_back(std::atoi(argv[++i]) != 0);
        else if (arg == "--output" && hasValue) world.outputs.emplace_back(argv[++i]);
        else if (arg == "--typed" && hasValue) world.typed.emplace_back(argv[++i]);
        else if (arg == "--comspec" && hasValue) world.comspec = argv[++i];
        else if (arg == "--file" && hasValue) world.files.emplace_back("", argv[++i]);
        else if (arg == "--fail-allocation") world.failAllocation = true;
        else if (arg == "--no-serials") world.serials = false;
        else return framesUsage();
    }
    mem::MemoryTerminal terminal;
    mem::MemoryOs os(terminal);
    const Ending ending = run(*edition, world, terminal, os);

    std::ofstream reads(outDir + "/reads.bin", std::ios::binary);
    std::ofstream commands(outDir + "/commands.bin", std::ios::binary);
    std::ofstream bells(outDir + "/bells.bin", std::ios::binary);
    for (const mem::Screen& s : terminal.snapshots()) {
        if (s.moment == mem::Moment::Read) writeFrame(reads, s);
        if (s.moment == mem::Moment::Command) writeFrame(commands, s);
        if (s.moment == mem::Moment::Now && s.label == "bell") writeFrame(bells, s);
    }
    std::ofstream runs(outDir + "/runs.txt", std::ios::binary);
    for (const mem::CommandRun& r : os.runs())
        runs << (r.kind == mem::CommandRun::Kind::Interpreter ? 'I' : 'F') << '\t' << r.path << '\t' << r.text << '\n';
    std::ofstream(outDir + "/exit.txt", std::ios::binary) << ending.code << '\n'
                                                          << ending.message;
    return 0;
}

// ---- memscreens all -------------------------------------------------------------------------------

void dump(const mem::Screen& s) {
    std::printf("screen %d %d %d\n", s.cursorColumn, s.cursorRow, s.cursorVisible ? 1 : 0);
    for (int row = 1; row <= con::rows; ++row) {
        for (int column = 1; column <= con::columns; ++column)
            std::printf("%02x%02x", s.charAt(column, row), s.attrAt(column, row));
        std::printf("\n");
    }
}

int all(int argc, char** argv) {
    const engine::Edition* edition = argc == 4 ? byName(argv[2]) : nullptr;
    if (edition == nullptr) {
        std::fprintf(stderr, "usage: memscreens all EDITION KEYS\n");
        return 2;
    }
    World world;
    world.keys = argv[3];
    world.comspec = "C:\\COMMAND.COM";
    world.path = "C:\\DOS";
    world.files.emplace_back("C:\\DOS", "FORMAT.COM");
    mem::MemoryTerminal terminal;
    mem::MemoryOs os(terminal);
    const Ending ending = run(*edition, world, terminal, os);
    for (const mem::Screen& s : terminal.snapshots()) dump(s);
    dump(terminal.screen());
    std::fprintf(stderr, "%zu screens, exit code %d\n", terminal.snapshots().size() + 1, ending.code);
    return ending.code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string form = argc > 1 ? argv[1] : "";
    if (form == "screen") return screen(argc, argv);
    if (form == "frames") return frames(argc, argv);
    if (form == "all") return all(argc, argv);
    std::fprintf(stderr, "usage: memscreens screen|frames|all EDITION ...\n");
    return 2;
}
