#include "platform/host/tty.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace host::tty {

namespace {

// Entering: the alternate screen, then the scroll region that keeps a scroll inside the
// program's 25 rows on a taller terminal.
constexpr char enterBytes[] = "\x1b[?1049h\x1b[1;25r";
// Leaving as found: attributes, scroll region, cursor, then the main screen (whose own saved
// cursor and attributes come back), attributes reset once more for what follows.
constexpr char restoreBytes[] = "\x1b[0m\x1b[r\x1b[?25h\x1b[?1049l\x1b[0m";

// Up to two terminals: standard input's and standard output's, when they differ.
struct Saved {
    int fd = -1;
    struct termios modes;
};
Saved saved[2];
int savedCount = 0;

// The terminal's modes: as found, raw, or raw for a child (see childModes).
enum Mode : int { Found = 0, Raw = 1, Child = 2 };

// 1 while the terminal is taken over (raw or handed to a child); the restore runs once.
volatile sig_atomic_t active = 0;
volatile sig_atomic_t modeNow = Found;
volatile sig_atomic_t resizedFlag = 0;
volatile sig_atomic_t continuedFlag = 0;
int wakePipe[2] = {-1, -1};

constexpr int fatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
                                SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the terminal is gone (hang-up): nothing more to do for it
        }
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

void setModes(int mode) {
    for (int i = 0; i < savedCount; ++i) {
        struct termios t = saved[i].modes;
        if (mode != Found) {
            t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
            t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
            t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
            t.c_cflag |= CS8;
            t.c_cc[VMIN] = 1;
            t.c_cc[VTIME] = 0;
        }
        if (mode == Child) {
            // Still no echo and no line editing, so keys typed meanwhile stay unseen and
            // typed ahead; but Enter ends a line and a line feed starts one, as a child that
            // asks something expects.
            t.c_iflag |= ICRNL;
            t.c_oflag |= OPOST;
        }
        tcsetattr(saved[i].fd, TCSANOW, &t);
    }
}

void wake() {
    if (wakePipe[1] >= 0) {
        const char b = 0;
        const ssize_t ignored = ::write(wakePipe[1], &b, 1);  // full pipe: a wake is pending anyway
        (void)ignored;
    }
}

void onFatal(int signal) {
    const int saved_errno = errno;
    restore();
    errno = saved_errno;
    // SA_RESETHAND put the default action back and SA_NODEFER left the signal unblocked.
    raise(signal);
}

void onStop(int) {
    const int saved_errno = errno;
    restore();
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(SIGTSTP);
    // Continued: the handler comes back, the main loop takes the terminal again.
    struct sigaction again {};
    again.sa_handler = onStop;
    sigemptyset(&again.sa_mask);
    again.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &again, nullptr);
    continuedFlag = 1;
    wake();
    errno = saved_errno;
}

void onContinue(int) {
    const int saved_errno = errno;
    continuedFlag = 1;
    wake();
    errno = saved_errno;
}

void onResize(int) {
    const int saved_errno = errno;
    resizedFlag = 1;
    wake();
    errno = saved_errno;
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(signal, &sa, nullptr);
}

bool sameDevice(int a, int b) {
    struct stat sa, sb;
    return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

}  // namespace

Size size() {
    struct winsize ws {};
    if (!isatty(STDOUT_FILENO)) return {neededColumns, neededRows};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0)
        return {neededColumns, neededRows};  // a terminal that does not say: take it as big enough
    return {ws.ws_col, ws.ws_row};
}

bool canQuery() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && sameDevice(STDIN_FILENO, STDOUT_FILENO);
}

bool inputIsTerminal() { return isatty(STDIN_FILENO); }

void enter() {
    savedCount = 0;
    constexpr int ends[] = {STDIN_FILENO, STDOUT_FILENO};
    for (int fd : ends) {
        if (!isatty(fd)) continue;
        if (savedCount == 1 && sameDevice(saved[0].fd, fd)) continue;
        if (tcgetattr(fd, &saved[savedCount].modes) != 0) continue;
        saved[savedCount].fd = fd;
        ++savedCount;
    }
    if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;

    for (int signal : fatalSignals) install(signal, onFatal, SA_RESETHAND | SA_NODEFER);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);

    modeNow = Raw;
    setModes(Raw);
    writeAll(STDOUT_FILENO, enterBytes, sizeof enterBytes - 1);
    active = 1;
}

void restore() {
    if (!active) return;
    active = 0;
    writeAll(STDOUT_FILENO, restoreBytes, sizeof restoreBytes - 1);
    setModes(Found);
}

void finish(const char* sgr, int column, int row, bool cursorVisible) {
    if (!active) return;
    active = 0;
    char bytes[96];
    size_t n = 0;
    auto add = [&](const char* s) {
        while (*s != 0 && n < sizeof bytes) bytes[n++] = *s++;
    };
    auto addNumber = [&](int value) {
        char digits[8];
        int length = 0;
        do {
            digits[length++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && length < 8);
        while (length > 0 && n < sizeof bytes) bytes[n++] = digits[--length];
    };
    add("\x1b[0m\x1b[r\x1b[?1049l\x1b[0;");
    add(sgr);
    add("m\x1b[2J\x1b[");
    addNumber(row);
    add(";");
    addNumber(column);
    add("H");
    add(cursorVisible ? "\x1b[?25h" : "\x1b[?25l");
    add("\x1b[0m");
    writeAll(STDOUT_FILENO, bytes, n);
    setModes(Found);
}

void cooked() {
    modeNow = Found;
    setModes(Found);
}

void raw() {
    modeNow = Raw;
    setModes(Raw);
}

void childModes() {
    modeNow = Child;
    setModes(Child);
}

void resume() {
    // The shell may have set its own modes while the program was stopped, and a stop by
    // Ctrl-Z left the alternate screen: take both back; the caller repaints.
    setModes(modeNow);
    writeAll(STDOUT_FILENO, enterBytes, sizeof enterBytes - 1);
    active = 1;
}

void writeOut(const char* bytes, unsigned long count) { writeAll(STDOUT_FILENO, bytes, count); }

void setScrollRegion() {
    constexpr char region[] = "\x1b[1;25r";
    writeAll(STDOUT_FILENO, region, sizeof region - 1);
}

int wakeDescriptor() { return wakePipe[0]; }

Events takeEvents() {
    char drain[64];
    if (wakePipe[0] >= 0)
        while (::read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    Events e{resizedFlag != 0, continuedFlag != 0};
    resizedFlag = 0;
    continuedFlag = 0;
    return e;
}

}  // namespace host::tty
