#include "hostdos/format/formatlog.hpp"

#include <csignal>
#include <ctime>

#include "hostdos/common/logline.hpp"

namespace hostdos {

namespace {

// "/U/F:720" from "B:/U/F:720", "/q /u" from "A:" "/q" "/u": the switches as they were typed.
std::string switches(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) {
        size_t slash = a.find('/');
        std::string_view sw = slash == std::string::npos ? std::string_view() : std::string_view(a).substr(slash);
        if (slash == std::string::npos && !(a.size() == 2 && a[1] == ':')) sw = a;  // a stray word
        if (sw.empty()) continue;
        if (!out.empty()) out += ' ';
        out += sw;
    }
    return out;
}

// The log opened for a signal handler, and its line from the drive to the code's field.
int interruptedFd = -1;
char interruptedLine[2048];
size_t interruptedSize = 0;
long interruptedOffset = 0;  // seconds east of UTC when the line was prepared
LogEntry prepared;

// The line without its time, from the tab after it to the tab before the code.
std::string middle(const LogEntry& e) {
    std::string drive = e.drive ? std::string(1, e.drive) + ":" : std::string();
    std::string line = logline::join({"", logline::formatWord, drive, e.medium, switches(e.args), ""});
    line.pop_back();  // the newline
    return line;
}

}  // namespace

std::string formatLogLine(const LogEntry& e, long long unixTime) {
    char when[logline::stampSize];
    logline::stamp(when, unixTime, logline::localOffset(unixTime));
    std::string outcome = e.reason.empty() ? std::string(logline::okOutcome) : e.reason;
    return std::string(when, sizeof when) + middle(e) + logline::join({std::to_string(e.code), outcome});
}

void appendFormatLog(const LogEntry& entry) {
    interruptedSize = 0;  // a signal from here on must not add a second line for this run
    std::string line = formatLogLine(entry, static_cast<long long>(std::time(nullptr)));
    if (int error = logline::append(line); error != 0) logline::tellNotWritten("FORMAT", error);
}

void prepareInterruptedLog(const LogEntry& entry) {
    if (interruptedFd < 0) interruptedFd = logline::openLog();
    prepared = entry;
    std::string m = middle(entry);
    // A handler must never see the line half copied.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    interruptedSize = m.size() < 1024 ? m.size() : 0;
    for (size_t i = 0; i < interruptedSize; ++i) interruptedLine[i] = m[i];
    interruptedOffset = logline::localOffset(static_cast<long long>(std::time(nullptr)));
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void noteInterruptedMedium(const std::string& medium) {
    LogEntry e = prepared;
    e.medium = medium;
    prepareInterruptedLog(e);
}

void logInterrupted(int code, const char* reason) {
    if (interruptedFd < 0 || interruptedSize == 0) return;
    char line[logline::stampSize + sizeof interruptedLine + 64];
    logline::stamp(line, static_cast<long long>(::time(nullptr)), interruptedOffset);
    char* p = line + logline::stampSize;
    for (size_t i = 0; i < interruptedSize; ++i) *p++ = interruptedLine[i];
    p = logline::digits(p, code);
    *p++ = '\t';
    // The reasons come from FORMAT itself: printable, tab-free text.
    for (const char* r = reason; *r && p < line + sizeof line - 2; ++r) *p++ = *r;
    *p++ = '\n';
    if (logline::appendWhole(interruptedFd, line, size_t(p - line)) != 0) logline::tellLost("FORMAT");
}

}  // namespace hostdos
