// FORMAT's line in the batch record (KELTRO_LOG): one per run, so that a batch whose messages
// went to NUL still tells afterwards which diskette failed and why. The layout is the
// record's (hostdos/common/logline.hpp):
//
//   2026-12-20T18:30:05+01:00<TAB>FORMAT<TAB>B:<TAB>/home/u/work/b.img<TAB>/U/F:720<TAB>4<TAB>Write protect error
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

// Appends the line whole or not at all (the record's rules for which file it may write); a
// line that could not be written is said on standard error, and the format is not affected.
void appendFormatLog(const LogEntry& entry);

// A run ended by a break or a signal is logged from its handler, which may not build a line:
// prepareInterruptedLog keeps the line ready (code and reason aside), logInterrupted adds the
// time, the code and the reason and writes it. logInterrupted is async-signal-safe.
void prepareInterruptedLog(const LogEntry& entry);
void noteInterruptedMedium(const std::string& medium);  // once the drive map has named it
void logInterrupted(int code, const char* reason);

}  // namespace hostdos
