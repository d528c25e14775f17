// runProgram's reading of a command line and its program search, over a scripted OS whose
// environment (COMSPEC, PATH) and files come from the input: the name is a slice of the line
// with the arguments right after it, every search gets NUL-terminated texts and a buffer of
// the size it claims, the interpreter gets the line unchanged, and a program started directly
// gets exactly the arguments as written.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz.hpp"
#include "system/services.hpp"

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

struct ScriptedOs final : sys::Os {
    std::string comspec, path;
    bool hasComspec = false, hasPath = false;
    std::vector<std::string> files;  // directory + separator + name, as findFile reports them
    char listSeparator = ';', dirSeparator = '\\';
    bool bare = false;
    int code = 0;
    std::vector<std::string> interpreted, started, arguments;
    int prints = 0;

    const char* environment(const char* name) override {
        FUZZ_CHECK(name != nullptr);
        if (upper(name) == "COMSPEC") return hasComspec ? comspec.c_str() : nullptr;
        if (upper(name) == "PATH") return hasPath ? path.c_str() : nullptr;
        return nullptr;
    }
    bool findFile(const char* directory, const char* file, char* out, int outSize) override {
        FUZZ_CHECK(outSize > 0);
        FUZZ_CHECK(std::strlen(file) > 0, "an empty file name was searched");
        std::memset(out, '#', static_cast<size_t>(outSize));  // the whole buffer must be real
        std::string want = directory;
        if (!want.empty() && want.back() != dirSeparator && want.back() != ':') want += dirSeparator;
        want += file;
        for (const std::string& f : files) {
            if (upper(f) != upper(want) || static_cast<int>(f.size()) + 1 > outSize) continue;
            std::memcpy(out, f.c_str(), f.size() + 1);
            return true;
        }
        return false;
    }
    int runInterpreter(const char* p, const char* line) override {
        FUZZ_CHECK(p == comspec.c_str() || std::string(p) == comspec);
        interpreted.emplace_back(line);
        return code;
    }
    int runFile(const char* p, const char* args) override {
        started.emplace_back(p);
        arguments.emplace_back(args);
        return code;
    }
    bool freeSpace(char) override { return true; }
    void print(const char* text) override {
        FUZZ_CHECK(text != nullptr);
        ++prints;
    }
    void shrinkMemory() override {}
    void* allocate(uint16_t) override { return nullptr; }
    void release(void*) override {}
    [[noreturn]] void terminate(uint8_t, const char*) override { fuzz::fail("terminate from runProgram"); }
    char pathListSeparator() const override { return listSeparator; }
    char directorySeparator() const override { return dirSeparator; }
    bool bareProgramNames() const override { return bare; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    ScriptedOs os;
    const uint8_t flags = in.byte();
    if (flags & 1) {  // the host's spelling
        os.listSeparator = ':';
        os.dirSeparator = '/';
        os.bare = true;
    }
    os.hasComspec = flags & 2;
    os.hasPath = flags & 4;
    os.code = static_cast<int>(in.byte()) - 1;  // -1: cannot be started
    const std::string line = in.text(600);
    os.comspec = in.text(300);
    os.path = in.text(1200);
    while (!in.empty() && os.files.size() < 16) os.files.push_back(in.text(400));

    const sys::ProgramName p = sys::parseProgramName(line.c_str(), os.dirSeparator);
    const char* begin = line.c_str();
    FUZZ_CHECK(p.name >= begin && p.name <= begin + line.size());
    FUZZ_CHECK(p.nameLength >= 0 && p.name + p.nameLength == p.arguments);
    FUZZ_CHECK(p.arguments <= begin + line.size());
    for (const char* c = begin; c < p.name; ++c) FUZZ_CHECK(*c == ' ' || *c == '\t');
    for (int i = 0; i < p.nameLength; ++i) FUZZ_CHECK(p.name[i] != ' ' && p.name[i] != '\t');

    sys::Services services(os);
    const uint8_t code = services.runProgram(line.c_str());
    const size_t runs = os.interpreted.size() + os.started.size();
    FUZZ_CHECK(runs <= 1, "more than one program for one line");
    for (const std::string& l : os.interpreted) FUZZ_CHECK(l == line, "the interpreter got another line");
    for (const std::string& a : os.arguments) FUZZ_CHECK(a == std::string(p.arguments), "arguments changed");
    if (p.route == sys::Route::Interpreter) FUZZ_CHECK(os.started.empty());
    if (runs == 0 && !(p.route == sys::Route::Interpreter || !os.interpreted.empty())) {
        // Nothing ran: either the interpreter was asked for and is missing, or the messages.
        FUZZ_CHECK(code == 1);
    }
    if (os.started.size() == 1) FUZZ_CHECK(code == (os.code < 0 ? 1 : os.code));
    return 0;
}
