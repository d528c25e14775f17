// Runs an edition on the memory platform with the keys of a DOS key file and writes what the
// operator saw, in the frame format of the DOS screen dumps, so a DOSBox run can be compared
// with it byte for byte (characters, colours, cursor).
//
//   dos_memscreens EDITION KEYFILE OUTDIR [--code N]... [--drive 0|1]... [--output TEXT]...
//                  [--typed TEXT]... [--comspec PATH] [--file NAME]... [--fail-allocation]
//
// --code, --drive, --output and --typed (keys typed while it runs) are consumed in order by
// the commands and drive queries of the run; --file names a program findFile finds in the
// current directory.
// Writes OUTDIR/reads.bin (a frame at every key read, the failing read at the end of the
// keys included), OUTDIR/commands.bin (a frame at every command), OUTDIR/bells.bin (a frame
// at every bell, as the DOS dumper takes one at every bell written through DOS),
// OUTDIR/runs.txt (one line per command: I or F, a tab, the path, a tab, the line or
// arguments) and OUTDIR/exit.txt (the exit code, a line end, the message the program ended
// with, if any).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "editions/editions.hpp"
#include "engine/engine.hpp"
#include "platform/memory/os.hpp"
#include "platform/memory/terminal.hpp"
#include "system/services.hpp"

namespace {

const std::map<std::string, const engine::Edition*> editionsByName = {
    {"keltro", &editions::keltro},
    {"tolmera", &editions::tolmera},
    {"varnisk", &editions::varnisk},
    {"pyrdex", &editions::pyrdex},
    {"keltro-classic-a35", &editions::keltroClassicA35},
    {"keltro-classic-a525", &editions::keltroClassicA525},
};

// The DOS dump: 2000 character/attribute words, the BIOS cursor column and row (0-based),
// the cursor shape word (bit 13 set: hidden; a visible cursor shows as DOSBox's 0607h).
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

// The memory terminal with a snapshot at every bell; everything else passes through.
class BellWatcher final : public con::Terminal {
public:
    explicit BellWatcher(mem::MemoryTerminal& t) : t_(t) {}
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
        t_.snapshot(mem::Moment::Now, "bell");
        t_.bell();
    }

private:
    mem::MemoryTerminal& t_;
};

int usage() {
    std::fprintf(stderr, "usage: dos_memscreens EDITION KEYFILE OUTDIR [--code N] [--drive 0|1] "
                         "[--output TEXT] [--typed TEXT] [--comspec PATH] [--file NAME] [--fail-allocation]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return usage();
    const auto found = editionsByName.find(argv[1]);
    if (found == editionsByName.end()) return usage();
    std::ifstream keyFile(argv[2], std::ios::binary);
    const std::string keys((std::istreambuf_iterator<char>(keyFile)), std::istreambuf_iterator<char>());
    const std::string outDir = argv[3];

    mem::MemoryTerminal terminal;
    mem::MemoryOs os(terminal);
    BellWatcher watcher(terminal);
    con::Console console(watcher);
    sys::Services services(os);
    std::vector<int> codes;
    std::vector<std::string> outputs, typed;
    std::string comspec = "C:\\CMDDBL.COM";
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--code" && hasValue) codes.push_back(std::atoi(argv[++i]));
        else if (arg == "--drive" && hasValue) os.driveAnswers({std::atoi(argv[++i]) != 0});
        else if (arg == "--output" && hasValue) outputs.emplace_back(argv[++i]);
        else if (arg == "--typed" && hasValue) typed.emplace_back(argv[++i]);
        else if (arg == "--comspec" && hasValue) comspec = argv[++i];
        else if (arg == "--file" && hasValue) os.addFile("", argv[++i]);
        else if (arg == "--fail-allocation") os.failAllocation();
        else return usage();
    }
    for (size_t i = 0; i < codes.size() || i < outputs.size() || i < typed.size(); ++i)
        os.reply(i < codes.size() ? codes[i] : 0, i < outputs.size() ? outputs[i] : std::string(),
                 i < typed.size() ? typed[i] : std::string());
    os.setEnvironment("COMSPEC", comspec);
    os.setEnvironment("PATH", "Z:\\");

    // A key file holds a byte per key, and 0 followed by the scan code for an extended key.
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto byte = static_cast<uint8_t>(keys[i]);
        if (byte == 0 && i + 1 < keys.size()) terminal.key(static_cast<con::Key>(static_cast<uint8_t>(keys[++i]) << 8));
        else terminal.key(byte);
    }

    const engine::Edition& edition = *found->second;
    int code;
    std::string message;
    try {
        code = engine::runEdition(console, services, edition);
    } catch (const mem::ProgramEnd& end) {
        code = end.exitCode;
        message = end.message;
    } catch (const mem::EndOfInput&) {
        code = 1;
    }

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
    std::ofstream(outDir + "/exit.txt", std::ios::binary) << code << '\n' << message;
    return 0;
}
