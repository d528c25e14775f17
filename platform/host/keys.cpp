#include "platform/host/keys.hpp"

#include "console/cp437.hpp"

namespace host {

namespace {

constexpr uint8_t esc = 0x1B;
constexpr uint8_t del = 0x7F;
constexpr con::Key keyShiftTab = 0x0F00;

constexpr con::Key scan(uint8_t code) { return static_cast<con::Key>(code << 8); }

// The BIOS Alt codes: Alt with a letter gives the scan code of that letter's key.
constexpr uint8_t letterScanCodes[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};

// "ESC [ n ~": the VT220 editing keys and the function keys (xterm, Linux console, rxvt's
// 7 and 8 for Home and End).
con::Key tildeKey(int n) {
    switch (n) {
    case 1: case 7: return con::keyHome;
    case 2: return con::keyIns;
    case 3: return con::keyDel;
    case 4: case 8: return con::keyEnd;
    case 5: return con::keyPgUp;
    case 6: return con::keyPgDn;
    case 11: case 12: case 13: case 14: case 15: return scan(static_cast<uint8_t>(0x3B + n - 11));
    case 17: case 18: case 19: case 20: case 21: return scan(static_cast<uint8_t>(0x40 + n - 17));
    case 23: return con::keyF11;
    case 24: return con::keyF12;
    default: return 0;
    }
}

// The final letter shared by the CSI and SS3 forms of the cursor and PF keys.
con::Key letterKey(uint8_t final) {
    switch (final) {
    case 'A': return con::keyUp;
    case 'B': return con::keyDown;
    case 'C': return con::keyRight;
    case 'D': return con::keyLeft;
    case 'H': return con::keyHome;
    case 'F': return con::keyEnd;
    case 'P': return con::keyF1;
    case 'Q': return scan(0x3C);
    case 'R': return scan(0x3D);
    case 'S': return scan(0x3E);
    default: return 0;
    }
}

// The CP437 byte (128..255) that shows this character, or 0.
uint8_t upperCp437(char32_t c) {
    for (const cp437::Mapping& m : cp437::table)
        if (m.unicode == c && m.byte >= 0x80) return m.byte;
    return 0;
}

}  // namespace

void KeyDecoder::feed(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) byte(static_cast<uint8_t>(bytes[i]));
}

void KeyDecoder::byte(uint8_t b) {
    switch (state_) {
    case State::Ground: ground(b); break;
    case State::Escape: escape(b); break;
    case State::Csi: csi(b); break;
    case State::LinuxFunction:
        state_ = State::Ground;
        if (b >= 'A' && b <= 'E')
            push(scan(static_cast<uint8_t>(0x3B + b - 'A')));
        else if (b < 0x40 || b > 0x7E)
            ground(b);  // not a final byte: the broken sequence ends before it
        break;
    case State::Ss3: ss3(b); break;
    case State::Nul:
        state_ = State::Ground;
        push(scan(b));
        break;
    case State::Utf8: utf8(b); break;
    }
}

void KeyDecoder::ground(uint8_t b) {
    const bool afterCr = lastWasCr_;
    lastWasCr_ = false;
    if (b == esc) {
        state_ = State::Escape;
    } else if (b == 0) {
        state_ = State::Nul;
    } else if (b == '\r') {
        lastWasCr_ = true;
        push(con::keyEnter);
    } else if (b == '\n') {
        if (!afterCr) push(con::keyEnter);  // CR LF is one Enter
    } else if (b == del) {
        push(con::keyBackspace);
    } else if (b < 0x80) {
        push(b);
    } else if (b >= 0xC2 && b <= 0xF4) {
        utf8Left_ = b < 0xE0 ? 1 : (b < 0xF0 ? 2 : 3);
        codePoint_ = b & (b < 0xE0 ? 0x1Fu : (b < 0xF0 ? 0x0Fu : 0x07u));
        state_ = State::Utf8;
    }
    // A stray continuation byte or an invalid lead is dropped.
}

void KeyDecoder::escape(uint8_t b) {
    state_ = State::Ground;
    if (b == '[') {
        startCsi();
    } else if (b == 'O') {
        startCsi();
        state_ = State::Ss3;
    } else if (b == esc) {
        push(con::keyEsc);  // the first of two: a key of its own
        state_ = State::Escape;
    } else if (b >= 'a' && b <= 'z') {
        push(scan(letterScanCodes[b - 'a']));
    } else if (b >= 'A' && b <= 'Z') {
        push(scan(letterScanCodes[b - 'A']));
    } else if (b >= '1' && b <= '9') {
        push(scan(static_cast<uint8_t>(0x78 + b - '1')));
    } else if (b == '0') {
        push(scan(0x81));
    } else if (b < 0x20 || b >= del) {
        // A control byte cannot be part of an Alt key: the ESC stood alone.
        push(con::keyEsc);
        ground(b);
    }
    // Alt with punctuation has no PC meaning here: dropped.
}

void KeyDecoder::startCsi() {
    state_ = State::Csi;
    paramCount_ = 0;
    paramStarted_ = false;
    unusual_ = false;
    for (int& p : params_) p = 0;
}

void KeyDecoder::csi(uint8_t b) {
    const bool first = paramCount_ == 0 && !paramStarted_ && !unusual_;
    if (b >= '0' && b <= '9') {
        if (paramCount_ >= maxParams) {
            unusual_ = true;
            return;
        }
        int& p = params_[paramCount_];
        if (p < 10000) p = p * 10 + (b - '0');
        paramStarted_ = true;
    } else if (b == ';') {
        if (++paramCount_ >= maxParams) unusual_ = true;
        paramStarted_ = false;
    } else if (b == '[' && first) {
        state_ = State::LinuxFunction;
    } else if (b >= 0x20 && b <= 0x3F) {
        unusual_ = true;  // private markers (<=>?:) and intermediates: no key uses them
    } else if (b >= 0x40 && b <= 0x7E) {
        if (paramStarted_ || paramCount_ > 0) ++paramCount_;
        state_ = State::Ground;
        if (!unusual_) csiFinal(b);
    } else {
        // A control byte or a non-ASCII byte breaks the sequence off; it is read afresh.
        state_ = State::Ground;
        ground(b);
    }
}

void KeyDecoder::csiFinal(uint8_t final) {
    const int count = paramCount_;
    const int first = count > 0 ? params_[0] : 0;
    if (final == 'R' && expectReport_ && count == 2) {
        report_ = CursorReport{params_[0], params_[1]};
        return;
    }
    if (final == '~') {
        if (count >= 1 && count <= 2) push(tildeKey(first));
        return;
    }
    if (final == 'Z') {
        if (count == 0) push(keyShiftTab);
        return;
    }
    // "ESC [ A" or "ESC [ 1 ; 5 A": a cursor or PF key, its modifiers dropped.
    if (count == 0 || ((first == 1 || first == 0) && count <= 2)) push(letterKey(final));
}

void KeyDecoder::ss3(uint8_t b) {
    if (b >= '0' && b <= '9') return;  // an old terminal's modifier digit: the key follows
    state_ = State::Ground;
    if (b == 'M') {
        push(con::keyEnter);  // the keypad's Enter in application mode
    } else if (b >= 'j' && b <= 'y') {
        push(static_cast<con::Key>("*+,-./0123456789"[b - 'j']));
    } else if (b >= 0x40 && b <= 0x7E) {
        push(letterKey(b));
    } else {
        ground(b);
    }
}

void KeyDecoder::utf8(uint8_t b) {
    if ((b & 0xC0) != 0x80) {
        state_ = State::Ground;  // the character broke off: drop it, read this byte afresh
        ground(b);
        return;
    }
    codePoint_ = (codePoint_ << 6) | (b & 0x3Fu);
    if (--utf8Left_ > 0) return;
    state_ = State::Ground;
    if (const uint8_t code = upperCp437(codePoint_)) push(code);
}

void KeyDecoder::timeout() {
    if (state_ == State::Escape) push(con::keyEsc);
    state_ = State::Ground;
}

void KeyDecoder::push(con::Key key) {
    if (key == 0 || count_ == capacity) return;  // unknown key, or the buffer is full (as a PC's)
    keys_[(head_ + count_) % capacity] = key;
    ++count_;
}

con::Key KeyDecoder::take() {
    if (count_ == 0) return 0;
    const con::Key key = keys_[head_];
    head_ = (head_ + 1) % capacity;
    --count_;
    return key;
}

void KeyDecoder::clear() {
    head_ = count_ = 0;
    state_ = State::Ground;
    lastWasCr_ = false;
}

std::optional<CursorReport> KeyDecoder::takeCursorReport() {
    std::optional<CursorReport> r = report_;
    report_.reset();
    return r;
}

}  // namespace host
