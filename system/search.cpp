// runProgram: the program search of the command interpreter, done here so that a program can
// be started directly, with the screen and keyboard left to the operator.
#include "system/chars.hpp"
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

// The names tried in one directory, in order, and the first file found among them.
class Lookup {
public:
    Lookup(Os& os, const char* file, bool asWrittenFirst)
        : os_(os), file_(file), fileLength_(text::length(file)), asWrittenFirst_(asWrittenFirst) {}

    bool in(const char* directory) {
        if (asWrittenFirst_ && find(directory, nullptr)) return true;
        for (const char* ending : endings)
            if (find(directory, ending)) return true;
        // Where programs need no ending (the host), the bare name comes last, so that a
        // FORMAT.COM of the project's own wins over a file FORMAT beside it.
        return os_.bareProgramNames() && !asWrittenFirst_ && find(directory, nullptr);
    }

    const char* found() const { return found_; }

private:
    bool find(const char* directory, const char* ending) {
        char candidate[maxName + 5];
        if (!copyText(candidate, sizeof candidate, file_, fileLength_)) return false;
        if (ending && !copyText(candidate + fileLength_, sizeof candidate - fileLength_, ending, 4)) return false;
        return os_.findFile(directory, candidate, found_, sizeof found_);
    }

    Os& os_;
    const char* file_;
    int fileLength_;
    bool asWrittenFirst_;
    char found_[maxPath] = {};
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

// Runs what the search found. A batch file needs the interpreter, which finds it again
// under the same name.
uint8_t runFound(Services& services, const char* path, const char* commandLine, const char* arguments) {
    if (text::endsWithNoCase(path, ".BAT")) return services.runCommand(commandLine);
    const int code = services.os().runFile(path, arguments);
    return static_cast<uint8_t>(code < 0 || code > 255 ? 1 : code);
}

}  // namespace

uint8_t Services::runProgram(const char* commandLine) {
    const ProgramName program = parseProgramName(commandLine, os_.directorySeparator());
    if (program.route == Route::Interpreter) return runCommand(commandLine);

    char name[maxName + 1];
    char directory[maxPath];
    if (program.nameLength > 0 && copyText(name, sizeof name, program.name, program.nameLength)) {
        if (program.hasPath) {
            const char* file = nullptr;
            if (splitPath(name, os_.directorySeparator(), directory, sizeof directory, &file)) {
                Lookup lookup(os_, file, true);
                if (lookup.in(directory)) return runFound(*this, lookup.found(), commandLine, program.arguments);
            }
        } else {
            // A name that already ends in .COM, .EXE or .BAT is a file name as it stands.
            Lookup lookup(os_, name, hasProgramEnding(name));
            if (lookup.in("")) return runFound(*this, lookup.found(), commandLine, program.arguments);
            const char* path = os_.environment("PATH");
            for (const char* entry = path; entry && *entry;) {
                const char* end = entry;
                while (*end && *end != os_.pathListSeparator()) ++end;
                // Empty entries are skipped; one too long for any directory cannot be searched.
                if (end > entry && copyText(directory, sizeof directory, entry, static_cast<int>(end - entry)) &&
                    lookup.in(directory))
                    return runFound(*this, lookup.found(), commandLine, program.arguments);
                entry = *end ? end + 1 : end;
            }
        }
    }
    if (!os_.environment("PATH")) os_.print("Path not found.\r\n");
    os_.print("Unable to run ");
    os_.print(commandLine);
    os_.print("\r\n");
    return 1;
}

}  // namespace sys
