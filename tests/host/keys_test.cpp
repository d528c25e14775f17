// The key decoder as a table: the bytes a terminal sends, and the key codes they must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/keys.hpp"

namespace {

using con::Key;
using Keys = std::vector<Key>;

constexpr Key F(int n) { return static_cast<Key>(n <= 10 ? (0x3A + n) << 8 : (0x85 + n - 11) << 8); }

// Each piece is fed as one read; quietAfter: the input then went quiet (the ESC timeout).
struct Case {
    const char* what;
    std::vector<std::string> pieces;
    bool quietAfter;
    Keys keys;
};

Keys decode(const Case& c, host::KeyDecoder& d) {
    for (const std::string& piece : c.pieces) d.feed(piece.data(), piece.size());
    if (c.quietAfter) d.timeout();
    Keys out;
    while (d.ready()) out.push_back(d.take());
    return out;
}

std::string s(const char* bytes, size_t n) { return std::string(bytes, n); }

const std::vector<Case> cases = {
    // plain keys
    {"letters and digits", {"aZ5"}, false, {'a', 'Z', '5'}},
    {"Enter as CR", {"\r"}, false, {13}},
    {"Enter as LF", {"\n"}, false, {13}},
    {"CR LF is one Enter", {"\r\n"}, false, {13}},
    {"CR LF across reads", {"\r", "\n"}, false, {13}},
    {"two Enters", {"\r\r"}, false, {13, 13}},
    {"LF LF is two Enters", {"\n\n"}, false, {13, 13}},
    {"Backspace as DEL", {"\x7f"}, false, {8}},
    {"Backspace as ^H", {"\b"}, false, {8}},
    {"Tab", {"\t"}, false, {9}},
    // xterm and VT cursor keys, CSI and SS3
    {"CSI arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, false, {con::keyUp, con::keyDown, con::keyRight, con::keyLeft}},
    {"SS3 arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, false, {con::keyUp, con::keyDown, con::keyRight, con::keyLeft}},
    {"CSI Home End", {"\x1b[H\x1b[F"}, false, {con::keyHome, con::keyEnd}},
    {"SS3 Home End", {"\x1bOH\x1bOF"}, false, {con::keyHome, con::keyEnd}},
    {"SS3 F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, false, {F(1), F(2), F(3), F(4)}},
    {"CSI F1-F4", {"\x1b[P\x1b[Q\x1b[R\x1b[S"}, false, {F(1), F(2), F(3), F(4)}},
    {"modified arrow", {"\x1b[1;5A"}, false, {con::keyUp}},
    {"modified F1", {"\x1b[1;2P"}, false, {F(1)}},
    {"modified F3, no report asked", {"\x1b[1;2R"}, false, {F(3)}},
    {"modified PgUp", {"\x1b[5;5~"}, false, {con::keyPgUp}},
    {"modified F5", {"\x1b[15;2~"}, false, {F(5)}},
    {"SS3 with a modifier digit", {"\x1bO5A"}, false, {con::keyUp}},
    // the editing keys and function keys as "ESC [ n ~"
    {"editing keys", {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"}, false,
     {con::keyHome, con::keyIns, con::keyDel, con::keyEnd, con::keyPgUp, con::keyPgDn}},
    {"rxvt Home End", {"\x1b[7~\x1b[8~"}, false, {con::keyHome, con::keyEnd}},
    {"F1-F5 as 11~-15~", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, false, {F(1), F(2), F(3), F(4), F(5)}},
    {"F6-F10 as 17~-21~", {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, false, {F(6), F(7), F(8), F(9), F(10)}},
    {"F11 F12", {"\x1b[23~\x1b[24~"}, false, {con::keyF11, con::keyF12}},
    // the Linux console
    {"Linux console F1-F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, false, {F(1), F(2), F(3), F(4), F(5)}},
    {"Linux console, unknown letter", {"\x1b[[Zx"}, false, {'x'}},
    // ESC alone, decided by the quiet that follows it
    {"lone ESC after the timeout", {"\x1b"}, true, {27}},
    {"ESC ESC", {"\x1b\x1b"}, true, {27, 27}},
    {"ESC then Enter", {"\x1b\r"}, false, {27, 13}},
    {"ESC then DEL", {"\x1b\x7f"}, false, {27, 8}},
    // Alt with a letter or digit: the BIOS Alt codes; with anything else: dropped
    {"Alt-d", {"\x1b" "d"}, false, {0x2000}},
    {"Alt-D", {"\x1b" "D"}, false, {0x2000}},
    {"Alt-q Alt-m", {"\x1bq\x1bm"}, false, {0x1000, 0x3200}},
    {"Alt-a Alt-y Alt-Z, the ends of the letter row", {"\x1b" "a\x1b" "y\x1b" "Z"}, false, {0x1E00, 0x1500, 0x2C00}},
    {"Alt-1 Alt-0", {"\x1b" "1\x1b" "0"}, false, {0x7800, 0x8100}},
    {"Alt-comma dropped", {"\x1b,x"}, false, {'x'}},
    // unknown sequences are swallowed whole
    {"unknown tilde code", {"\x1b[99~x"}, false, {'x'}},
    {"device attributes answer", {"\x1b[?1;2cx"}, false, {'x'}},
    {"unknown final", {"\x1b[5Mx"}, false, {'x'}},
    {"arrow with a count", {"\x1b[2Ax"}, false, {'x'}},
    {"too many parameters", {"\x1b[1;2;3;4;5~x"}, false, {'x'}},
    {"bracketed paste markers", {"\x1b[200~hi\x1b[201~"}, false, {'h', 'i'}},
    {"cursor report not asked for", {"\x1b[12;40Rx"}, false, {'x'}},
    {"sequence broken by CR", {"\x1b[1\r"}, false, {13}},
    {"sequence broken by ESC", {"\x1b[1\x1b[B"}, false, {con::keyDown}},
    {"half a sequence at the timeout", {"\x1b["}, true, {}},
    {"SS3 half at the timeout", {"\x1bO"}, true, {}},
    // split reads
    {"CSI split", {"\x1b[", "1;5", "A"}, false, {con::keyUp}},
    {"ESC split from its sequence", {"\x1b", "[B"}, false, {con::keyDown}},
    {"tilde split", {"\x1b[2", "4~"}, false, {con::keyF12}},
    {"Linux F split", {"\x1b[", "[", "C"}, false, {F(3)}},
    // UTF-8 typed characters
    {"e acute", {"\xc3\xa9"}, false, {0x82}},
    {"one half, block, square", {"\xc2\xbd\xe2\x96\x88\xe2\x96\xa0"}, false, {0xAB, 0xDB, 0xFE}},
    {"UTF-8 split", {"\xc3", "\xa9"}, false, {0x82}},
    {"not in code page 437", {"\xe2\x82\xac" "a"}, false, {'a'}},
    {"control glyph dropped", {"\xe2\x97\x98\xe2\x98\xba" "a"}, false, {'a'}},
    {"four-byte character dropped", {"\xf0\x9f\x98\x80" "a"}, false, {'a'}},
    {"broken character", {"\xc3" "A"}, false, {'A'}},
    {"stray continuation byte", {"\xa9" "b"}, false, {'b'}},
    {"character unfinished at the timeout", {"\xe2\x96"}, true, {}},
    // NUL and a scan code: the key-file spelling of an extended key
    {"NUL scan code", {s("\0;\0\x48", 4)}, false, {F(1), con::keyUp}},
};

TEST(KeyDecoder, DecodesEveryListedSequence) {
    for (const Case& c : cases) {
        host::KeyDecoder d;
        EXPECT_EQ(decode(c, d), c.keys) << c.what;
        EXPECT_FALSE(d.pending()) << c.what << ": left unfinished" << (c.quietAfter ? "" : " (or waits)");
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheQuietThenALetterIsALetter) {
    host::KeyDecoder d;
    d.feed("\x1b", 1);
    EXPECT_TRUE(d.pending());
    EXPECT_FALSE(d.ready());
    d.timeout();
    d.feed("x", 1);
    EXPECT_EQ(d.take(), 27);
    EXPECT_EQ(d.take(), 'x');
    EXPECT_FALSE(d.ready());
}

TEST(KeyDecoder, CursorReportOnlyWhenAskedFor) {
    host::KeyDecoder d;
    d.expectCursorReport(true);
    const std::string bytes = "a\x1b[12;40Rb";
    d.feed(bytes.data(), bytes.size());
    const auto report = d.takeCursorReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->row, 12);
    EXPECT_EQ(report->column, 40);
    EXPECT_FALSE(d.takeCursorReport().has_value());
    EXPECT_EQ(d.take(), 'a');
    EXPECT_EQ(d.take(), 'b');
    EXPECT_FALSE(d.ready());

    // Row 1 with a small column looks like a modified F3: while a report is awaited it is one.
    d.feed("\x1b[1;2R", 6);
    ASSERT_TRUE(d.takeCursorReport().has_value());
    EXPECT_FALSE(d.ready());
}

TEST(KeyDecoder, ClearDropsKeysAndHalfSequences) {
    host::KeyDecoder d;
    d.feed("ab\x1b[1;", 6);
    d.clear();
    EXPECT_FALSE(d.ready());
    EXPECT_FALSE(d.pending());
    d.feed("A", 1);  // the old sequence's rest must not turn this into Up
    EXPECT_EQ(d.take(), 'A');
    // A CR before the clear does not swallow an LF after it.
    d.feed("\r", 1);
    d.clear();
    d.feed("\n", 1);
    EXPECT_EQ(d.take(), 13);
}

TEST(KeyDecoder, FullBufferDropsTheNewestKeys) {
    host::KeyDecoder d;
    const std::string many(host::KeyDecoder::capacity + 10, 'k');
    d.feed(many.data(), many.size() - 1);
    d.feed("z", 1);
    EXPECT_EQ(d.size(), host::KeyDecoder::capacity);
    Key last = 0;
    while (d.ready()) last = d.take();
    EXPECT_EQ(last, 'k');
    d.feed("z", 1);  // room again
    EXPECT_EQ(d.take(), 'z');
}

}  // namespace
