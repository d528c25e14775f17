// The format log: one line per FORMAT run, appended to the file KELTRO_LOG names, so that a
// batch whose messages went to NUL still tells afterwards which diskette failed and why.
//
//   2026-12-20T18:30:05+01:00<TAB>FORMAT<TAB>B:<TAB>/home/u/work/b.img<TAB>/U/F:720<TAB>4<TAB>Write protect error
//
// Fields: local time, FORMAT, the drive, the medium (image or device), the switches as given,
// the exit status, and "ok" or FORMAT's message for the failure. Each field is one line of
// printable text; tabs and other control characters in it are shown as \xNN.
#pragma once
#include <string>
#include <vector>

namespace hostdos {

struct LogEntry {
    char drive = 0;
    std::string medium;
    std::vector<std::string> args;  // FORMAT's arguments, the switches are taken from them
    int code = 0;
    std::string reason;  // empty: ok
};

std::string formatLogLine(const LogEntry& entry, long long unixTime);

// Appends the line in one write with O_APPEND, so concurrent runs never interleave. Only an
// absolute path, never through a symbolic link, and only into a regular file of this user.
// A log that cannot be written is left alone: the format itself is not affected.
void appendFormatLog(const LogEntry& entry);

// A run ended by a break or a signal is logged from its handler, which may not build a line:
// prepareInterruptedLog keeps the line ready (code and reason aside), logInterrupted adds the
// time, the code and the reason and writes it. logInterrupted is async-signal-safe.
void prepareInterruptedLog(const LogEntry& entry);
void noteInterruptedMedium(const std::string& medium);  // once the drive map has named it
void logInterrupted(int code, const char* reason);

}  // namespace hostdos
