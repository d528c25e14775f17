// Turns the bytes a terminal sends into the key codes a PC BIOS would give. Pure: it is fed
// bytes and told when the input went quiet; it never reads or waits itself, so every
// sequence can be tested as a string.
//
// What comes out:
// - a character key gives its code; Enter (CR, LF, or CR LF as one) gives 13; Backspace (DEL
//   or ^H) gives 8;
// - the xterm, VT and Linux-console sequences for F1-F12, the arrows, Home/End/PgUp/PgDn,
//   Ins and Del (CSI, SS3 and "ESC [ [ A".."E" forms) give the BIOS scan code times 256;
//   modifiers ("ESC [ 1 ; 5 A") are dropped, the key stays;
// - ESC alone gives 27 once the input has been quiet for a moment (the caller says when);
// - ESC and a letter or digit in one burst is Alt with that key: the BIOS Alt code (Alt-D
//   0x2000, Alt-1 0x7800), an extended key as on a PC; Alt with anything else is dropped;
// - NUL and a byte is that byte as a scan code (the key-file spelling of an extended key);
// - a UTF-8 character that code page 437 shows above 127 gives its CP437 code; any other
//   character is dropped (also the glyphs of the control codes, so a typed "◘" can never
//   act as Backspace);
// - an unknown or broken sequence is dropped whole; none of its bytes leaks as a letter.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <array>
#include <optional>

#include "console/terminal.hpp"

namespace host {

// The answer to a cursor-position request ("ESC [ row ; column R"), 1-based.
struct CursorReport {
    int row;
    int column;
};

class KeyDecoder {
public:
    void feed(const char* bytes, size_t count);
    // True while the bytes so far may still become a longer sequence.
    bool pending() const { return state_ != State::Ground; }
    // The input went quiet: a lone ESC becomes the ESC key, any other unfinished sequence
    // is dropped.
    void timeout();

    bool ready() const { return count_ > 0; }
    con::Key take();  // the oldest decoded key; 0 when none is ready
    size_t size() const { return count_; }

    // Drops every decoded key and any unfinished sequence.
    void clear();

    // While set, "ESC [ n ; m R" is a cursor report rather than a key (it collides with
    // xterm's modified F3); the terminal sets it around its request.
    void expectCursorReport(bool on) { expectReport_ = on; }
    std::optional<CursorReport> takeCursorReport();

    static constexpr size_t capacity = 256;

private:
    enum class State : uint8_t { Ground, Escape, Csi, LinuxFunction, Ss3, Nul, Utf8 };

    void byte(uint8_t b);
    void ground(uint8_t b);
    void escape(uint8_t b);
    void csi(uint8_t b);
    void csiFinal(uint8_t final);
    void ss3(uint8_t b);
    void utf8(uint8_t b);
    void push(con::Key key);
    void startCsi();

    State state_ = State::Ground;
    bool lastWasCr_ = false;
    bool expectReport_ = false;

    // The sequence being read: its numeric parameters and whether it holds anything that
    // no key sequence does (private markers, intermediates, too many parameters).
    static constexpr int maxParams = 4;
    int params_[maxParams] = {};
    int paramCount_ = 0;
    bool paramStarted_ = false;
    bool unusual_ = false;

    char32_t codePoint_ = 0;
    int utf8Left_ = 0;

    std::array<con::Key, capacity> keys_{};
    size_t head_ = 0;
    size_t count_ = 0;
    std::optional<CursorReport> report_;
};

}  // namespace host
