#include "platform/host/terminal.hpp"

#include <errno.h>
#include <signal.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <optional>

#include "platform/host/clock.hpp"
#include "platform/host/tty.hpp"

namespace host {

namespace {

constexpr char smallNotice[] =
    "\x1b[0m\x1b[H\x1b[2JThe terminal must be at least 80 columns by 25 rows.";

void say(const char* name, const char* message) {
    char line[256];
    size_t n = 0;
    for (const char* p = name; *p != 0 && n < 64; ++p) line[n++] = *p;
    line[n++] = ':';
    line[n++] = ' ';
    for (const char* p = message; *p != 0 && n < sizeof line - 1; ++p) line[n++] = *p;
    line[n++] = '\n';
    const ssize_t ignored = ::write(STDERR_FILENO, line, n);
    (void)ignored;
}

int clampTo(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

HostTerminal::HostTerminal(const char* name) : name_(name) {}

bool HostTerminal::start() {
    const tty::Size size = tty::size();
    if (size.columns < tty::neededColumns || size.rows < tty::neededRows) {
        char message[128];
        snprintf(message, sizeof message, "the terminal is %dx%d; it needs at least 80 columns and 25 rows",
                 size.columns, size.rows);
        say(name_, message);
        return false;
    }
    inputIsTerminal_ = tty::inputIsTerminal();
    // Started in the background (`tolmera &`): nothing is set or drawn on the shell's
    // terminal; the job stops until `fg` gives it the terminal, as a shell's job does.
    tty::waitForForeground();
    // GNU screen erases in the default colours unless told otherwise; tmux, which may call
    // itself "screen" too, does not (it sets TMUX).
    const char* term = getenv("TERM");
    if (term != nullptr && strncmp(term, "screen", 6) == 0 && getenv("TMUX") == nullptr)
        screen_.setErasesInBackground(false);
    // REP only where the terminal is known to take it: inside tmux, which reads every byte
    // itself, and in xterm proper. Many a terminal that calls itself xterm does not, nor does
    // GNU screen (STY), even when it was started inside one of them.
    const bool knowsRepeat = getenv("TMUX") != nullptr || (term != nullptr && strncmp(term, "tmux", 4) == 0) ||
                             getenv("XTERM_VERSION") != nullptr;
    screen_.setRepeats(knowsRepeat && getenv("STY") == nullptr);
    tty::enter();
    owner_ = Owner::program;
    return true;
}

void HostTerminal::finish() {
    if (!taken()) return;
    owner_ = Owner::none;
    // The exit sequence's promise holds on the main screen too: blank in the colours the last
    // clear left, the cursor where the console put it. What the alternate screen still lacks
    // is not sent; it is about to go.
    const uint8_t attr = screen_.get(0, 0).attr;
    char sgr[16];
    snprintf(sgr, sizeof sgr, "%d;%d", sgrForeground(attr), sgrBackground(attr));
    tty::finish(sgr, screen_.cursorColumn() + 1, screen_.cursorRow() + 1, screen_.cursorVisible());
}

void HostTerminal::restore() { tty::restore(); }

void HostTerminal::noComspec() {
    // Started on its own, without the launcher: worth a word once the terminal is back.
    char line[200];
    snprintf(line, sizeof line,
             "%s: COMSPEC was not set; \"keltro-run %s\" starts the edition "
             "with its floppy world",
             name_, name_);
    tty::setEndNote(line);
}

void HostTerminal::beforeChild() {
    if (!taken()) return;
    if (!handedOff() && !small_ && !tty::inForeground()) handleEvents();
    if (!handedOff() && !small_) {
        // A child without the hand-off normally writes nothing here (FORMAT's output goes to
        // NUL), but one that does must be noticed: the cursor waits where the console has it,
        // and resync asks the terminal whether it is still there. What the engine drew and
        // the cursor go out in one write.
        screen_.render(out_);
        screen_.park(out_);
        tty::writeOut(out_.data(), out_.size());
        out_.clear();
        if (owner_ == Owner::program) owner_ = Owner::childBeside;
    }
    // As the operator knows the terminal: echo, line editing, Enter as a line end.
    tty::forChild();
}

void HostTerminal::afterChild() {
    if (!taken()) return;
    // Keys typed from now on are the program's again: no echo, no line editing.
    tty::raw();
    // Where the child left the cursor, asked before the modes are put back (setting the
    // scroll region sends it home).
    childCursor_ = std::nullopt;
    if (owner_ != Owner::program && owner_ != Owner::handedOffResynced) childCursor_ = askCursor();
    // The modes, and the cursor put back where the child left it, in one write.
    char back[128];
    unsigned long n = tty::handBack(back, sizeof back - 24);
    if (childCursor_)
        n += static_cast<unsigned long>(
            snprintf(back + n, 24, "\x1b[%d;%dH", childCursor_->row, childCursor_->column));
    tty::writeOut(back, n);
    screen_.lostModes();
}

void HostTerminal::childStopped() {
    if (!taken()) return;
    // The stop handler gives the terminal back and stops the program; it returns once the
    // program is continued. Then the terminal is taken again and the screen put back.
    raise(SIGTSTP);
    handleEvents();
    tty::putBackModes();
    tty::raw();  // the screen's bytes are sent as they are (a line feed must not return)
    if (handedOff()) {
        screen_.repaintAll();
        screen_.handOff(out_);
        tty::writeOut(out_.data(), out_.size());
        out_.clear();
    } else {
        flush();
    }
    tty::forChild();
}

void HostTerminal::flush() {
    // While a child has the terminal, the screen is its; the engine draws again afterwards.
    if (small_ || !taken() || handedOff()) return;
    // Nothing is drawn on a terminal that another job holds (the launcher was stopped from
    // outside and the shell took the terminal): once it is ours again, all of it is redrawn.
    if (!tty::inForeground()) handleEvents();
    screen_.render(out_);
    if (out_.empty()) return;
    tty::writeOut(out_.data(), out_.size());
    out_.clear();
}

void HostTerminal::handleEvents() {
    if (!taken()) return;
    tty::Events events = tty::takeEvents();
    if (events.continued || !tty::inForeground()) {
        // Continued, perhaps in the background: it is the terminal's foreground job again
        // before it touches the terminal; the continue that brought it there is this one.
        tty::waitForForeground();
        const tty::Events meanwhile = tty::takeEvents();
        events.resized = events.resized || meanwhile.resized;
        events.continued = true;
        tty::resume();
        screen_.repaintAll();
    }
    if (!events.resized && !events.continued) return;
    const tty::Size size = tty::size();
    const bool tooSmall = size.columns < tty::neededColumns || size.rows < tty::neededRows;
    if (tooSmall) {
        tty::writeOut(smallNotice, sizeof smallNotice - 1);
        small_ = true;
        decoder_.clear();  // keys meant for a screen that is no longer shown
        screen_.repaintAll();
    } else if (small_ || events.continued) {
        constexpr char clear[] = "\x1b[0m\x1b[1;25r\x1b[H\x1b[2J";
        tty::writeOut(clear, sizeof clear - 1);
        small_ = false;
        screen_.repaintAll();
    } else {
        // Still big enough: what is shown stays (a child's output included), but a resize
        // resets the scroll region.
        tty::setScrollRegion();
        screen_.lostCursor();
    }
}

bool HostTerminal::readInput() {
    char bytes[256];
    const size_t want = inputIsTerminal_ ? sizeof bytes : 1;
    const ssize_t n = ::read(STDIN_FILENO, bytes, want);
    if (n > 0) {
        decoder_.feed(bytes, static_cast<size_t>(n));
        return true;
    }
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

void HostTerminal::endOfInput() {
    tty::restore();
    say(name_, "the keyboard input has ended; stopped");
    _exit(1);
}

con::Key HostTerminal::readKey() {
    for (;;) {
        handleEvents();
        if (decoder_.ready() && !small_) return decoder_.take();
        if (inputEnded_) {
            if (!decoder_.pending()) endOfInput();
            decoder_.timeout();  // a last lone ESC is still a key
            continue;
        }
        flush();
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {tty::wakeDescriptor(), POLLIN, 0}};
        const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
        const int ready = poll(fds, count, decoder_.pending() ? escapeTimeoutMs : -1);
        if (ready < 0) {
            if (errno != EINTR) inputEnded_ = true;
            continue;
        }
        if (ready == 0) {
            decoder_.timeout();
            continue;
        }
        if (count == 2 && fds[1].revents != 0) continue;  // a resize or a continue: handled above
        if (fds[0].revents != 0) {
            if (!readInput()) inputEnded_ = true;
            // Keys typed while the screen cannot be shown would answer a menu nobody sees.
            if (small_) decoder_.clear();
        }
    }
}

void HostTerminal::discardKeys() {
    decoder_.clear();
    if (inputIsTerminal_) tcflush(STDIN_FILENO, TCIFLUSH);
}

uint32_t HostTerminal::ticks() { return static_cast<uint32_t>(clock::tickAt(clock::nowNanoseconds())); }

void HostTerminal::waitTicks(uint32_t start, uint32_t count) {
    for (;;) {
        handleEvents();
        const uint64_t now = clock::nowNanoseconds();
        const uint64_t tick = clock::tickAt(now);
        const uint32_t elapsed = static_cast<uint32_t>(tick) - start;
        if (elapsed >= count) return;
        flush();
        // Sleep to the first moment of the tick that ends the wait; keys typed meanwhile stay
        // unread in the terminal, typed ahead.
        const uint64_t deadline = clock::startOfTick(tick + (count - elapsed));
        const uint64_t rest = deadline > now ? deadline - now : 0;
        struct timespec timeout;
        timeout.tv_sec = static_cast<time_t>(rest / 1'000'000'000ull);
        timeout.tv_nsec = static_cast<long>(rest % 1'000'000'000ull);
        pollfd wake = {tty::wakeDescriptor(), POLLIN, 0};
        ppoll(&wake, wake.fd >= 0 ? 1 : 0, &timeout, nullptr);
    }
}

void HostTerminal::systemOutput(bool on) {
    if (!taken()) return;
    if (on) {
        if (small_) {
            screen_.forget();
        } else {
            screen_.handOff(out_);
            tty::writeOut(out_.data(), out_.size());
            out_.clear();
        }
        tty::cooked();
        owner_ = Owner::handedOff;
    } else if (handedOff()) {
        tty::raw();
        owner_ = owner_ == Owner::handedOff ? Owner::handedBack : Owner::program;
    }
}

con::VideoState HostTerminal::videoState() {
    if (owner_ == Owner::handedOff || owner_ == Owner::handedBack) {
        owner_ = owner_ == Owner::handedOff ? Owner::handedOffResynced : Owner::program;
        if (childCursor_) takeCursor(*childCursor_);
    } else if (owner_ == Owner::childBeside) {
        owner_ = Owner::program;
        const std::optional<CursorReport> at = childCursor_;
        if (at && (at->column - 1 != screen_.cursorColumn() || at->row - 1 != screen_.cursorRow())) {
            // It wrote to the screen: what the terminal shows is the child's now.
            screen_.forget();
            takeCursor(*at);
        }
    }
    childCursor_ = std::nullopt;
    return con::VideoState{
        .columns = con::columns,
        .rows = con::rows,
        .monochrome = false,
        .cursorColumn = static_cast<uint8_t>(screen_.cursorColumn()),
        .cursorRow = static_cast<uint8_t>(screen_.cursorRow()),
    };
}

// Asks the terminal where a child left the cursor. Without an answer in time (or a terminal
// to ask) the cursor is taken to be where the child got it.
std::optional<CursorReport> HostTerminal::askCursor() {
    if (!tty::canQuery()) return std::nullopt;
    tty::raw();  // the answer must neither echo nor wait for a line end
    constexpr char question[] = "\x1b[6n";
    tty::writeOut(question, sizeof question - 1);
    decoder_.expectCursorReport(true);
    const uint64_t deadline = clock::nowNanoseconds() + cursorReportTimeoutMs * 1'000'000ull;
    std::optional<CursorReport> report;
    while (!(report = decoder_.takeCursorReport())) {
        const uint64_t now = clock::nowNanoseconds();
        if (now >= deadline || inputEnded_) break;
        pollfd in = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&in, 1, static_cast<int>((deadline - now + 999'999) / 1'000'000));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        if (!readInput()) inputEnded_ = true;
    }
    decoder_.expectCursorReport(false);
    return report;
}

void HostTerminal::takeCursor(CursorReport at) {
    const int column = clampTo(at.column - 1, 0, con::columns - 1);
    const int row = clampTo(at.row - 1, 0, con::rows - 1);
    screen_.moveCursor(column, row);
    if (at.column <= con::columns && at.row <= con::rows) screen_.cursorAt(column, row);
}

}  // namespace host
