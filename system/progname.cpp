// How a command line names its program: the first word, and whether the command interpreter
// must see the line instead (its internal commands, a change of drive).
#include "system/text.hpp"
#include "system/services.hpp"

namespace sys {
namespace {

// Commands that exist only inside the interpreter; no file carries these names.
constexpr const char* internalCommands[] = {
    "break", "cd",    "chdir", "cls",  "copy", "date",   "del", "dir",  "erase", "md",     "mkdir",
    "path",  "pause", "rd",    "ren",  "rename", "set",  "time", "type", "ver",  "verify",
};

bool isInternal(const char* name, int length) {
    for (const char* command : internalCommands)
        if (text::sameNoCase(name, length, command)) return true;
    return false;
}

}  // namespace

ProgramName parseProgramName(const char* commandLine, char directorySeparator) {
    const char* name = commandLine;
    while (text::isBlank(*name)) ++name;

    // A slash starts a switch ("FORMAT/U"), unless this system writes its directories with it.
    const char* end = name;
    while (*end && !text::isBlank(*end) && (*end != '/' || directorySeparator == '/')) ++end;
    const int nameLength = static_cast<int>(end - name);

    const bool drivePrefix = nameLength >= 2 && text::isLetter(name[0]) && name[1] == ':';
    bool hasPath = drivePrefix;
    for (const char* p = name; p < end; ++p)
        if (*p == directorySeparator) hasPath = true;

    const bool bareDrive = nameLength == 2 && drivePrefix;
    const Route route = (bareDrive || isInternal(name, nameLength)) ? Route::Interpreter : Route::Search;
    return ProgramName{route, name, nameLength, end, hasPath};
}

}  // namespace sys
