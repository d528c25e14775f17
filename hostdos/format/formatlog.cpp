/*
 * Builds the tab-separated line of a FORMAT run and appends it to the log by two paths. A run that
 * ends normally goes through appendFormatLog, which formats and writes in one go. For a run cut
 * short, prepareInterruptedLog does the work that needs allocation beforehand and leaves an open
 * descriptor, the fixed middle of the line and the UTC offset in file-level variables;
 * logInterrupted then adds the rest with plain arithmetic. An interruptedSize of zero means the
 * handler has nothing to write.
 */
#include "hostdos/format/formatlog.hpp"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdos {

namespace {

// One field: lines joined, every control character (C1 in UTF-8 too) made visible.
std::string field(std::string_view text) {
    while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8, so the test needs both bytes; the ++i
        // below consumes the second, and C2 85 comes out as \x85. Other bytes from 0x80 up pass
        // unchanged.
        bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                  static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c == '\n') {
            out += ' ';
        } else if (c < ' ' || c == 0x7f || c1) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c1 ? static_cast<unsigned char>(text[++i]) : c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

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

// The log opened for a signal handler, and its line without time, code and reason.
int interruptedFd = -1;
char interruptedLine[2048];
size_t interruptedSize = 0;
long interruptedOffset = 0;  // seconds east of UTC when the line was prepared
LogEntry prepared;

int openLog() {
    const char* path = std::getenv("KELTRO_LOG");
    if (!path || path[0] != '/') return -1;
    // O_NONBLOCK keeps a FIFO without a reader from hanging the run. The checks that follow are
    // made on the descriptor, so they hold for the very file that is written.
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string middle(const LogEntry& e) {
    // Without a drive letter the field is empty but its tabs stay, so the later fields keep their
    // positions.
    std::string drive = e.drive ? std::string(1, e.drive) + ":" : std::string();
    return "\tFORMAT\t" + drive + "\t" + field(e.medium) + "\t" + field(switches(e.args)) + "\t";
}

// Digits of n, at least width of them, at out; returns the end.
char* digits(char* out, long long n, int width) {
    char buf[24];
    int len = 0;
    // The digits come out lowest first and are turned round at the end; do-while gives zero one
    // digit, and 8 at width 2 becomes 08.
    do {
        buf[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len < width) buf[len++] = '0';
    while (len > 0) *out++ = buf[--len];
    return out;
}

}  // namespace

std::string formatLogLine(const LogEntry& e, long long unixTime) {
    time_t t = time_t(unixTime);
    struct tm local {};
    localtime_r(&t, &local);
    char stamp[40];
    size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string when(stamp, n);
    if (when.size() >= 5) when.insert(when.size() - 2, ":");  // +0100 -> +01:00
    return when + middle(e) + std::to_string(e.code) + "\t" + (e.reason.empty() ? std::string("ok") : field(e.reason)) +
           "\n";
}

void appendFormatLog(const LogEntry& entry) {
    interruptedSize = 0;  // a signal from here on must not add a second line for this run
    int fd = openLog();
    if (fd < 0) return;
    std::string line = formatLogLine(entry, static_cast<long long>(std::time(nullptr)));
    ssize_t ignored = ::write(fd, line.data(), line.size());
    (void)ignored;
    ::close(fd);
}

void prepareInterruptedLog(const LogEntry& entry) {
    if (interruptedFd < 0) interruptedFd = openLog();
    prepared = entry;
    std::string m = middle(entry);
    // A handler must never see the line half copied.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    // A middle of 1024 bytes or more is not kept: size zero turns the handler's line off rather
    // than cutting it, and the limit leaves room in the handler's buffer for time, code and
    // reason.
    interruptedSize = m.size() < 1024 ? m.size() : 0;
    for (size_t i = 0; i < interruptedSize; ++i) interruptedLine[i] = m[i];
    time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // localtime_r is not async-signal-safe, so the handler takes the offset from here.
    interruptedOffset = local.tm_gmtoff;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void noteInterruptedMedium(const std::string& medium) {
    LogEntry e = prepared;
    e.medium = medium;
    prepareInterruptedLog(e);
}

void logInterrupted(int code, const char* reason) {
    if (interruptedFd < 0 || interruptedSize == 0) return;
    char line[2048 + 64];
    long long t = static_cast<long long>(::time(nullptr)) + interruptedOffset;
    long long days = t / 86400, secs = t % 86400;
    // Division rounds toward zero, so a time before 1970 needs a borrow: -1 becomes day -1, second
    // 86399.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // The civil date of a day count (days since 1970-01-01), in whole-number arithmetic.
    long long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    // Years here begin on 1 March, which puts the leap day last. Day 0 gives z 719468, era 4, doe
    // 135080, yoe 369, doy 306 and mp 10: day 1, month 1, and 1969 raised to 1970 because January
    // belongs to the next civil year.
    long long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char* p = digits(line, year, 4);
    *p++ = '-';
    p = digits(p, month, 2);
    *p++ = '-';
    p = digits(p, day, 2);
    *p++ = 'T';
    p = digits(p, secs / 3600, 2);
    *p++ = ':';
    p = digits(p, secs / 60 % 60, 2);
    *p++ = ':';
    p = digits(p, secs % 60, 2);
    long off = interruptedOffset < 0 ? -interruptedOffset : interruptedOffset;
    *p++ = interruptedOffset < 0 ? '-' : '+';
    p = digits(p, off / 3600, 2);
    *p++ = ':';
    p = digits(p, off / 60 % 60, 2);
    for (size_t i = 0; i < interruptedSize; ++i) *p++ = interruptedLine[i];
    p = digits(p, code, 1);
    *p++ = '\t';
    // The bound leaves room for the newline; a reason that would pass it is cut.
    for (const char* r = reason; *r && p < line + sizeof line - 2; ++r) *p++ = *r;
    *p++ = '\n';
    ssize_t ignored = ::write(interruptedFd, line, size_t(p - line));
    (void)ignored;
}

}  // namespace hostdos
