// runProgram: the program search of the command interpreter, done here so that a program can
// be started directly, with the screen and keyboard left to the operator.
#include "system/text.hpp"
#include "system/services.hpp"

namespace sys {
namespace {

constexpr int maxName = 127;   // the longest program name looked for
constexpr int maxPath = 260;   // a directory, or a directory with a file name

constexpr const char* endings[] = {".COM", ".EXE", ".BAT"};

// Copies `n` characters and a NUL; false when they do not fit in `size` bytes.
bool copyText(char* to, int size, const char* from, int n) {
    if (n < 0 || n + 1 > size) return false;
    for (int i = 0; i < n; ++i) to[i] = from[i];
    to[n] = 0;
    return true;
}

bool hasProgramEnding(const char* file) {
    for (const char* ending : endings)
        if (text::endsWithNoCase(file, ending)) return true;
    return false;
}

// The names tried in one directory, in order; the first file found is written to `found`
// (maxPath bytes).
class Lookup {
public:
    Lookup(Os& os, const char* file, bool asWrittenFirst, char* found)
        : os_(os), file_(file), fileLength_(text::length(file)), asWrittenFirst_(asWrittenFirst), found_(found) {}

    bool in(const char* directory) {
        if (asWrittenFirst_ && find(directory, nullptr)) return true;
        for (const char* ending : endings)
            if (find(directory, ending)) return true;
        // Where programs need no ending (the host), the bare name comes last, so that a
        // FORMAT.COM of the project's own wins over a file FORMAT beside it.
        return os_.bareProgramNames() && !asWrittenFirst_ && find(directory, nullptr);
    }

private:
    bool find(const char* directory, const char* ending) {
        char candidate[maxName + 5];
        if (!copyText(candidate, sizeof candidate, file_, fileLength_)) return false;
        if (ending && !copyText(candidate + fileLength_, sizeof candidate - fileLength_, ending, 4)) return false;
        return os_.findFile(directory, candidate, found_, maxPath);
    }

    Os& os_;
    const char* file_;
    int fileLength_;
    bool asWrittenFirst_;
    char* found_;
};

// Splits a name with a path into its directory and its file part. The root keeps its
// separator ("/", "C:\"): without it the directory would become the current one.
bool splitPath(const char* name, char separator, char* directory, int directorySize, const char** file) {
    const int n = text::length(name);
    int last = -1;
    for (int i = 0; i < n; ++i)
        if (name[i] == separator) last = i;
    const bool drive = n >= 2 && name[1] == ':';
    int directoryLength;
    if (last < 0) {
        directoryLength = 2;  // "C:FORMAT": the current directory of drive C:
        *file = name + 2;
    } else {
        const bool root = last == 0 || (drive && last == 2);
        directoryLength = root ? last + 1 : last;
        *file = name + last + 1;
    }
    return **file != 0 && copyText(directory, directorySize, name, directoryLength);
}

// The program a command line names, looked for the way the interpreter would; its path is
// written to `found` (maxPath bytes).
bool locate(Os& os, const ProgramName& program, char* found) {
    char name[maxName + 1];
    if (program.nameLength == 0 || !copyText(name, sizeof name, program.name, program.nameLength)) return false;
    char directory[maxPath];
    if (program.hasPath) {
        const char* file = nullptr;
        return splitPath(name, os.directorySeparator(), directory, sizeof directory, &file) &&
               Lookup(os, file, true, found).in(directory);
    }
    // A name that already ends in .COM, .EXE or .BAT is a file name as it stands.
    Lookup lookup(os, name, hasProgramEnding(name), found);
    if (lookup.in("")) return true;
    for (const char* entry = os.environment("PATH"); entry && *entry;) {
        const char* end = entry;
        while (*end && *end != os.pathListSeparator()) ++end;
        // Empty entries are skipped; one too long for any directory cannot be searched.
        if (end > entry && copyText(directory, sizeof directory, entry, static_cast<int>(end - entry)) &&
            lookup.in(directory))
            return true;
        entry = *end ? end + 1 : end;
    }
    return false;
}

}  // namespace

bool Services::findsProgram(const char* commandLine) {
    const ProgramName program = parseProgramName(commandLine, os_.directorySeparator());
    char found[maxPath];
    return program.route == Route::Interpreter || locate(os_, program, found);
}

uint8_t Services::runProgram(const char* commandLine) {
    const ProgramName program = parseProgramName(commandLine, os_.directorySeparator());
    if (program.route == Route::Interpreter) return runCommand(commandLine);

    char found[maxPath];
    if (locate(os_, program, found)) {
        // A batch file needs the interpreter, which finds it again under the same name.
        if (text::endsWithNoCase(found, ".BAT")) return runCommand(commandLine);
        const int code = os_.runFile(found, program.arguments);
        return exitCodeOf(code);
    }
    if (!os_.environment("PATH")) os_.print("Path not found.\r\n");
    os_.print("Unable to run ");
    os_.print(commandLine);
    os_.print("\r\n");
    return 1;
}

}  // namespace sys
