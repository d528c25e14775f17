#include "platform/dos/terminal.hpp"

#include "console/console.hpp"
#include "platform/dos/dos.hpp"

namespace dos {

namespace {

// The BIOS count goes back to 0 at midnight after this many ticks.
constexpr uint32_t ticksPerDay = 0x1800B0;
constexpr uint16_t hiddenCursor = 0x2000;
constexpr uint8_t monochromeMode = 7;
constexpr uint8_t normalColours = 0x07;
// The exit sequence's yellow on black, in which a program ends normally.
constexpr uint8_t exitColours = con::attribute(14, 0);

uint16_t cellOffset(int column, int row) { return static_cast<uint16_t>((row * con::columns + column) * 2); }

}  // namespace

DosTerminal::DosTerminal() {
    // 0Ch on a redirected standard input hangs some DOS versions (DOSBox among them), and the
    // console functions at the end of a file return garbage forever: a file is read with 3Fh
    // instead. NUL holds no keys at all (DOSBox's answers every read with a zero byte).
    const uint16_t device = deviceWord(stdinHandle);
    keysFromFile_ = (device & characterDevice) == 0;
    noKeys_ = (device & characterDevice) != 0 && (device & nulDevice) != 0;
    lastTicks_ = peek32(biosData, biosTicks);
}

bool DosTerminal::takeScreen() {
    if (!mode_.take()) {
        writeText(stderrHandle, "The screen cannot be switched to 80 columns by 25 rows.\r\n");
        return false;
    }
    readVideoMode();
    readCursorShape();
    return true;
}

void DosTerminal::readCursorShape() {
    Regs r;
    r.ax = 0x0300;
    int10(r);
    if ((r.cx & hiddenCursor) == 0) cursorShape_ = r.cx;
    else cursorShape_ = videoSegment_ == 0xB000 ? 0x0B0C : 0x0607;
}

void DosTerminal::leave(uint8_t attr) {
    if (!mode_.giveBack(attr)) showCursor(true);
}

void DosTerminal::readVideoMode() {
    videoSegment_ = peek8(biosData, biosVideoMode) == monochromeMode ? 0xB000 : 0xB800;
}

void DosTerminal::put(int column, int row, con::Cell cell) {
    poke16(videoSegment_, cellOffset(column, row), static_cast<uint16_t>(cell.ch | (cell.attr << 8)));
}

con::Cell DosTerminal::get(int column, int row) {
    const uint16_t v = peek16(videoSegment_, cellOffset(column, row));
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}

void DosTerminal::scrollUp(uint8_t attr) {
    constexpr uint16_t rowBytes = con::columns * 2;
    constexpr uint16_t moved = (con::rows - 1) * rowBytes;
    for (uint16_t off = 0; off < moved; off = static_cast<uint16_t>(off + 2))
        poke16(videoSegment_, off, peek16(videoSegment_, static_cast<uint16_t>(off + rowBytes)));
    const uint16_t blank = static_cast<uint16_t>(' ' | (attr << 8));
    for (uint16_t off = moved; off < moved + rowBytes; off = static_cast<uint16_t>(off + 2))
        poke16(videoSegment_, off, blank);
}

void DosTerminal::moveCursor(int column, int row) {
    Regs r;
    r.ax = 0x0200;
    r.dx = static_cast<uint16_t>((row << 8) | column);
    int10(r);
}

void DosTerminal::showCursor(bool visible) {
    cursorVisible_ = visible;
    Regs r;
    r.ax = 0x0100;
    r.cx = visible ? cursorShape_ : hiddenCursor;
    int10(r);
}

con::VideoState DosTerminal::videoState() {
    readVideoMode();
    const uint8_t lastRow = peek8(biosData, biosRowsMinusOne);
    Regs r;
    r.ax = 0x0300;
    int10(r);
    return {
        .columns = peek8(biosData, biosColumns),
        .rows = static_cast<uint8_t>(lastRow ? lastRow + 1 : con::rows),  // 0 before the EGA
        .monochrome = videoSegment_ == 0xB000,
        .cursorColumn = static_cast<uint8_t>(r.dx),
        .cursorRow = static_cast<uint8_t>(r.dx >> 8),
    };
}

// A child started now writes through DOS at the BIOS cursor, which the console keeps where
// its own cursor is; there is nothing to hand over.
void DosTerminal::systemOutput(bool on) { systemOutput_ = on; }

uint8_t DosTerminal::nextInputByte() {
    if (noKeys_) endOfInput();
    uint8_t byte;
    if (keysFromFile_) {
        if (readHandle(stdinHandle, &byte, 1) != 1) endOfInput();
        return byte;
    }
    // 08h rather than 07h: the same read without echo, but DOS's own break handling runs
    // when Ctrl-C or Ctrl-Break is pressed at it; the program installs no handler.
    Regs r;
    r.ax = 0x0800;
    int21(r);
    return static_cast<uint8_t>(r.ax);
}

// Ctrl-C and Ctrl-Break end the program at every key read, whether DOS looked at them or
// not: some DOSes (DOSBox's among them) do no break check at this read and hand them on as
// keys, and a key file may hold them too. As a key, a break would start FORMAT at an insert
// line or go into a count.
con::Key DosTerminal::readKey() {
    constexpr uint8_t ctrlC = 3;
    const uint8_t c = nextInputByte();
    if (c == ctrlC) endAtBreakKey();
    if (c != 0) return c;
    const uint8_t scanCode = nextInputByte();  // an extended key: 0, then its scan code
    if (scanCode == 0) endAtBreakKey();        // the word the BIOS stores for Ctrl-Break
    return static_cast<con::Key>(scanCode << 8);
}

void DosTerminal::discardKeys() {
    if (keysFromFile_) return;  // a key file holds no typed-ahead keys, only the next ones
    Regs r;
    r.ax = 0x0C00;
    int21(r);
}

uint32_t DosTerminal::ticks() {
    const uint32_t now = peek32(biosData, biosTicks);
    if (now < lastTicks_) tickBase_ += ticksPerDay;
    lastTicks_ = now;
    return tickBase_ + now;
}

void DosTerminal::waitTicks(uint32_t start, uint32_t count) {
    // hlt sleeps until the next interrupt, the timer's at the latest; DOS and emulators then
    // spend no time spinning here.
    while (ticks() - start < count) asm volatile("sti\n\thlt");
}

void DosTerminal::bell() { putChar('\a'); }

void DosTerminal::saveScreen(con::SavedScreen& into) { copyScreen(&into, true); }

void DosTerminal::restoreScreen(const con::SavedScreen& from) { copyScreen(&from, false); }

void DosTerminal::copyScreen(const void* block, bool save) {
    uint16_t fromSegment = videoSegment_, fromOffset = 0;
    uint16_t toSegment = segmentOf(block), toOffset = offsetOf(block);
    if (!save) {
        const uint16_t segment = fromSegment, offset = fromOffset;
        fromSegment = toSegment;
        fromOffset = toOffset;
        toSegment = segment;
        toOffset = offset;
    }
    farCopy(fromSegment, fromOffset, toSegment, toOffset, con::rows * con::columns);
}

void DosTerminal::endOfInput() {
    for (int row = 0; row < con::rows; ++row)
        for (int column = 0; column < con::columns; ++column) put(column, row, {' ', exitColours});
    moveCursor(0, 0);
    leave(exitColours);
    writeText(stderrHandle, "End of keyboard input.\r\n");
    exitProgram(1);
}

void DosTerminal::endAtBreakKey() {
    // As DOS ends a program at a break: its echo through the BIOS, the prompt made usable,
    // and the exit code DOS's termination at a break gives (0).
    for (const char* p = "^C\r\n"; *p; ++p)  // BH 0: page 0, the only one the program draws on
        asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                     :
                     : "a"(static_cast<uint16_t>(0x0E00 | static_cast<uint8_t>(*p))), "b"(0)
                     : "memory", "cc");
    endAtBreak();
    exitProgram(0);
}

void DosTerminal::endAtBreak() {
    // DOS has echoed ^C and a line end; its prompt follows at the cursor in the colours of
    // the cells there, which may be any of the program's (red on red in a menu's field):
    // from the cursor on, the screen is blank in the normal light grey on black.
    if (mode_.giveBack(normalColours)) return;
    const con::VideoState state = videoState();
    for (int at = state.cursorRow * con::columns + state.cursorColumn; at < con::rows * con::columns; ++at)
        put(at % con::columns, at / con::columns, {' ', normalColours});
    showCursor(true);
}

}  // namespace dos
