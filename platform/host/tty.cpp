#include "platform/host/tty.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "hosted/child.hpp"
#include "hosted/termreset.hpp"
#include "hosted/write.hpp"

namespace host::tty {

namespace {

// Entering: the alternate screen, then the scroll region that keeps a scroll inside the
// program's 25 rows on a taller terminal.
constexpr char enterBytes[] = "\x1b[?1049h\x1b[1;25r";
// Leaving as found and the modes a child may have changed: one definition with the launcher,
// which writes them for an edition killed before it could.
using hosted::termreset::modeBytes;
using hosted::termreset::restoreBytes;
// The same after each child, less what is inert while the program runs: the mouse report
// encodings (1005, 1006, 1015) once no mouse tracking is on, and G1 once G0 is selected. The
// ends above put those back too, for whatever runs after the program.
constexpr char handBackBytes[] = "\x1b[4l\x1b[?7h\x1b[?1;6;9;1000;1001;1002;1003;1004;2004l\x1b>\x1b(B\x0f";

// Up to two terminals: standard input's and standard output's, when they differ.
struct Saved {
    int fd = -1;
    struct termios modes;
};
Saved saved[2];
int savedCount = 0;

// The terminal's modes: as found (also a child's), or raw.
enum Mode : int { Found = 0, Raw = 1 };

// 1 while the terminal is taken over (raw or handed to a child); the restore runs once.
volatile sig_atomic_t active = 0;
volatile sig_atomic_t modeNow = Found;
volatile sig_atomic_t resizedFlag = 0;
volatile sig_atomic_t continuedFlag = 0;
// A child has had the terminal: every way out puts back the modes it may have changed.
volatile sig_atomic_t childTouched = 0;
int wakePipe[2] = {-1, -1};
bool (*childHook)(int) = nullptr;

// A line for standard error after the terminal is restored, at any end.
char endNote[256];
volatile sig_atomic_t endNoteLength = 0;

// Every signal whose default action ends the program: each of them must give the terminal
// back first. The faults of the program itself come last; they are caught even where the
// parent ignored them, as the kernel does not honour that for a fault anyway.
constexpr int endingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM,
                                 SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPOLL, SIGPWR, SIGSTKFLT};
constexpr int faultSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// Async-signal-safe; a terminal that is gone (hang-up) takes nothing more and is let be.
using hosted::writeAll;

// Writes to the terminal's way out that cannot be stopped by a closed reader: a pipe whose
// reader has gone gets EPIPE instead of SIGPIPE. Async-signal-safe.
void writeQuietly(int fd, const char* bytes, size_t count) {
    struct sigaction ignore {}, old {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old);
    writeAll(fd, bytes, count);
    sigaction(SIGPIPE, &old, nullptr);
}

void setModes(int mode) {
    // From a background job (a child had the terminal) tcsetattr raises SIGTTOU unless it is
    // blocked; the modes must be set all the same.
    sigset_t ttou, oldMask;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &oldMask);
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
        tcsetattr(saved[i].fd, TCSANOW, &t);
    }
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
}

// The terminal as found, for an end or a stop.
void giveBack() {
    if (!active) return;
    active = 0;
    if (childTouched) writeQuietly(STDOUT_FILENO, modeBytes, sizeof modeBytes - 1);
    writeQuietly(STDOUT_FILENO, restoreBytes, sizeof restoreBytes - 1);
    setModes(Found);
}

void writeEndNote() {
    const sig_atomic_t n = endNoteLength;
    endNoteLength = 0;
    if (n > 0) writeQuietly(STDERR_FILENO, endNote, static_cast<size_t>(n));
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
    // A running child takes an ending signal on, and the program ends once it has.
    if (childHook != nullptr && childHook(signal)) {
        errno = saved_errno;
        return;
    }
    restore();
    hosted::toDefault(signal);
    errno = saved_errno;
    raise(signal);
}

void onStop(int) {
    const int saved_errno = errno;
    giveBack();
    hosted::toDefault(SIGTSTP);
    // The whole job stops, the launcher with it: the shell sees only the job's leader, and
    // takes the terminal back (and offers `fg`) only when that stops.
    kill(0, SIGTSTP);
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

// One call where the signal was not ignored (the common case, and some forty signals at
// every start); an ignored one is put back as it was at once. The caller holds every signal
// back meanwhile, so none arrives at the handler in between.
void installUnlessIgnored(int signal) {
    struct sigaction sa {}, before {};
    sa.sa_handler = onFatal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_NODEFER;
    if (sigaction(signal, &sa, &before) == 0 && before.sa_handler == SIG_IGN) sigaction(signal, &before, nullptr);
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

    // A signal the program was started with ignored (nohup's SIGHUP) cannot end it and stays
    // ignored; the real-time signals end a program by default too.
    sigset_t every, before;
    sigfillset(&every);
    sigprocmask(SIG_BLOCK, &every, &before);
    for (int signal : endingSignals) installUnlessIgnored(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) installUnlessIgnored(signal);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    for (int signal : faultSignals) install(signal, onFatal, SA_NODEFER);
    install(SIGTSTP, onStop, SA_RESTART);
    // Not restarted: a read of the terminal from the background stops the program in the
    // middle of the call, and the read must not go on blocking once it is continued, in
    // modes the shell may have left cooked: it returns, and the main loop takes the terminal.
    install(SIGCONT, onContinue, 0);
    install(SIGWINCH, onResize, SA_RESTART);

    modeNow = Raw;
    setModes(Raw);
    writeAll(STDOUT_FILENO, enterBytes, sizeof enterBytes - 1);
    active = 1;
}

void restore() {
    giveBack();
    writeEndNote();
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
    if (childTouched) writeQuietly(STDOUT_FILENO, modeBytes, sizeof modeBytes - 1);
    writeQuietly(STDOUT_FILENO, bytes, n);
    setModes(Found);
    writeEndNote();
}

void cooked() {
    modeNow = Found;
    setModes(Found);
}

void raw() {
    modeNow = Raw;
    setModes(Raw);
}

void forChild() {
    childTouched = 1;
    cooked();
}

unsigned long handBack(char* bytes, unsigned long room) {
    unsigned long n = 0;
    auto add = [&](const char* text, unsigned long count) {
        for (unsigned long i = 0; i < count && n < room; ++i) bytes[n++] = text[i];
    };
    add(handBackBytes, sizeof handBackBytes - 1);
    char region[16];
    add(region, scrollRegion(region));
    return n;
}

void putBackModes() {
    char bytes[96];
    writeAll(STDOUT_FILENO, bytes, handBack(bytes, sizeof bytes));
}

void setChildHook(bool (*hook)(int signal)) { childHook = hook; }

void setEndNote(const char* line) {
    size_t n = 0;
    for (const char* p = line; *p != 0 && n < sizeof endNote - 1; ++p) endNote[n++] = *p;
    endNote[n++] = '\n';
    endNoteLength = static_cast<sig_atomic_t>(n);
}

void resume() {
    // The shell may have set its own modes while the program was stopped, and a stop by
    // Ctrl-Z left the alternate screen: take both back; the caller repaints.
    setModes(modeNow);
    writeAll(STDOUT_FILENO, enterBytes, sizeof enterBytes - 1);
    active = 1;
}

bool inForeground() {
    // Before the terminal is taken, the standard ones it would take.
    constexpr int ends[] = {STDIN_FILENO, STDOUT_FILENO};
    const int count = savedCount > 0 ? savedCount : 2;
    for (int i = 0; i < count; ++i) {
        const pid_t group = tcgetpgrp(savedCount > 0 ? saved[i].fd : ends[i]);
        if (group > 0 && group != getpgrp()) return false;
    }
    return true;  // no terminal, or one that is gone: nothing to wait for
}

void waitForForeground() {
    while (!inForeground()) {
        // As a shell's job that needs its terminal: the whole job stops with SIGTTIN, so that
        // the shell sees it stopped and its `fg` continues it.
        kill(0, SIGTTIN);
        if (inForeground()) return;
        // Not stopped (an orphaned group, or SIGTTIN ignored by whoever started the program):
        // look again in a while, without taking a terminal that is someone else's.
        struct timespec pause = {0, 200'000'000};
        nanosleep(&pause, nullptr);
    }
}

void writeOut(const char* bytes, unsigned long count) { writeAll(STDOUT_FILENO, bytes, count); }

unsigned long scrollRegion(char* bytes) {
    // On a terminal of exactly 25 rows the full screen is the program's 25 rows.
    constexpr char full[] = "\x1b[r";
    constexpr char rows25[] = "\x1b[1;25r";
    const bool exact = size().rows == neededRows;
    const char* text = exact ? full : rows25;
    const unsigned long count = exact ? sizeof full - 1 : sizeof rows25 - 1;
    for (unsigned long i = 0; i < count; ++i) bytes[i] = text[i];
    return count;
}

void setScrollRegion() {
    char region[16];
    writeAll(STDOUT_FILENO, region, scrollRegion(region));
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
