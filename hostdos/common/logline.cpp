#include "hostdos/common/logline.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdos::logline {

std::string field(std::string_view text) {
    while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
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

std::string join(std::initializer_list<std::string_view> fields) {
    std::string line;
    bool first = true;
    for (std::string_view f : fields) {
        if (!first) line += '\t';
        first = false;
        line += field(f);
    }
    return line + "\n";
}

size_t split(std::string_view line, std::string_view* fields, size_t room) {
    size_t count = 0;
    for (;;) {
        size_t end = line.find('\t');
        if (count < room) fields[count] = line.substr(0, end);
        ++count;
        if (end == std::string_view::npos) return count;
        line.remove_prefix(end + 1);
    }
}

char* digits(char* out, long long n, int width) {
    char buf[24];
    int len = 0;
    do {
        buf[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (len < width) buf[len++] = '0';
    while (len > 0) *out++ = buf[--len];
    return out;
}

namespace {

void say(const char* text) {
    ssize_t ignored = ::write(2, text, std::strlen(text));
    (void)ignored;
}

}  // namespace

void stamp(char* out, long long unixTime, long offsetSeconds) {
    long long t = unixTime + offsetSeconds;
    long long days = t / 86400, secs = t % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // The civil date of a day count (days since 1970-01-01), in whole-number arithmetic.
    long long z = days + 719468, era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097, yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    long long day = doy - (153 * mp + 2) / 5 + 1, month = mp < 10 ? mp + 3 : mp - 9;
    long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    char* p = digits(out, year % 10000, 4);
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
    long off = offsetSeconds < 0 ? -offsetSeconds : offsetSeconds;
    *p++ = offsetSeconds < 0 ? '-' : '+';
    p = digits(p, off / 3600 % 100, 2);
    *p++ = ':';
    digits(p, off / 60 % 60, 2);
}

long localOffset(long long unixTime) {
    time_t t = time_t(unixTime);
    struct tm local {};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

std::string now() {
    long long t = static_cast<long long>(std::time(nullptr));
    char out[stampSize];
    stamp(out, t, localOffset(t));
    return std::string(out, stampSize);
}

int openLog(int* error) {
    const char* path = std::getenv("KELTRO_LOG");
    if (!path || path[0] != '/') return -1;
    constexpr int flags = O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Read as well, for the last byte below; a record its owner made write-only is still written.
    int fd = ::open(path, O_RDWR | flags, 0600);
    if (fd < 0 && errno == EACCES) fd = ::open(path, O_WRONLY | flags, 0600);
    if (fd < 0) {
        // A link, a FIFO or a folder there is refused, not lost.
        if (error && errno != ELOOP && errno != ENXIO && errno != EISDIR) *error = errno;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    // A record that ends inside a line (cut by an editor, a copy, a disk that filled under
    // another program) would glue the next line to the part, and the reader would lose both.
    char last = '\n';
    if (st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') {
        ssize_t ignored = ::write(fd, "\n", 1);
        (void)ignored;
    }
    return fd;
}

namespace {

// Past a file size limit the kernel ends a writer with SIGXFSZ unless it is ignored; ignored,
// the write fails with EFBIG and the part written can be cut off again. Whatever the program
// does with the signal otherwise is put back afterwards.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &old_);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &old_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction old_ {};
};

}  // namespace

int appendWhole(int fd, const char* line, size_t size) {
    const FileSizeSignalIgnored quiet;
    ssize_t n;
    do n = ::write(fd, line, size);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(size)) return 0;
    if (n < 0) return errno;
    // A part was written. The rest is tried once: it either completes the line (a write cut
    // short by a signal) or fails with the reason (a full disk, a file size limit).
    ssize_t more;
    do more = ::write(fd, line + n, size - size_t(n));
    while (more < 0 && errno == EINTR);
    if (more == static_cast<ssize_t>(size) - n) return 0;
    int error = more < 0 ? errno : ENOSPC;
    // O_APPEND put the part at the end, so it ends where the descriptor now stands; it is cut
    // off unless another writer's line has followed it, which cutting would lose.
    off_t written = n + (more > 0 ? more : 0);
    off_t end = ::lseek(fd, 0, SEEK_CUR);
    struct stat st;
    if (end >= written && ::fstat(fd, &st) == 0 && st.st_size == end) {
        int ignored = ::ftruncate(fd, end - written);
        (void)ignored;
    }
    return error;
}

int append(std::string_view line) {
    int error = 0;
    int fd = openLog(&error);
    if (fd < 0) return error;
    error = appendWhole(fd, line.data(), line.size());
    ::close(fd);
    return error;
}

void tellNotWritten(const char* who, int error) {
    std::string text = std::string(who) + ": the record in KELTRO_LOG could not be written (" + std::strerror(error) +
                       "); this line is missing from it.\n";
    say(text.c_str());
}

void tellLost(const char* who) {
    say(who);
    say(": the record in KELTRO_LOG could not be written; this line is missing from it.\n");
}

}  // namespace hostdos::logline
