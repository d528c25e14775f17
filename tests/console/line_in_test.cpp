// readLine: echo, erasing, ESC, the length limit.
#include <string>
#include <vector>

#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"

namespace {

// What one readLine call left behind, gathered so that a test can check it after the rig is gone.
struct Typed {
    std::string text;
    int length;
    mem::Screen screen;
    // Keys still queued when the read ended; it shows that a read stops at its ending key.
    size_t unused;
};

// Reads a line at 10,5 over a yellow-on-black screen with the given keys.
Typed typeLine(std::vector<con::Key> keys, int maxLength = 65, int column = 10, int row = 5) {
    mem::MemoryRig rig;
    // All keys are queued before the read starts, so a case must include a key that ends the line.
    for (con::Key k : keys) rig.key(k);
    Typed t;
    char buffer[300];
    rig.perform([&](con::Console& c) {
        c.clearScreen(14, 0);
        c.locate(column, row);
        // Text and length are taken inside the lambda, so they are filled in when readLine comes
        // back; the outcome check below reports a run that ended another way.
        t.length = c.readLine(buffer, maxLength);
        t.text = buffer;
    });
    // EXPECT and not ASSERT, because an ASSERT needs a function that returns void.
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    t.screen = rig.screen();
    t.unused = rig.unusedKeys();
    return t;
}

std::vector<con::Key> chars(const std::string& s) {
    std::vector<con::Key> keys;
    // Going through unsigned char keeps bytes from 0x80 up positive. With a signed char, 0xFE
    // would widen to a negative number and become another key.
    for (unsigned char ch : s) keys.push_back(ch);
    return keys;
}

// Joins typed text and special keys into one list; the first operand is a copy, so extending it
// leaves the caller's list alone.
std::vector<con::Key> operator+(std::vector<con::Key> a, const std::vector<con::Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One run of typeLine at 10,5 with the default limit of 65. The cursor column is 10 plus the
// number of characters kept.
struct LineCase {
    const char* name;
    std::vector<con::Key> keys;
    const char* text;
    const char* row5;  // what row 5 shows afterwards
    int cursorColumn;
};

class ReadLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLine, EditsAndEchoes) {
    const LineCase& c = GetParam();
    const Typed t = typeLine(c.keys);
    EXPECT_EQ(t.text, c.text);
    // The expected length is taken from the text up to its terminating zero, so a case cannot
    // expect a zero byte in the line.
    EXPECT_EQ(t.length, static_cast<int>(std::string(c.text).size()));
    // The row comes back without trailing blanks, so an erased character must have been blanked on
    // the screen and not just dropped from the buffer.
    EXPECT_EQ(t.screen.row(5), c.row5);
    EXPECT_EQ(t.screen.cursorColumn, c.cursorColumn);
    EXPECT_EQ(t.screen.cursorRow, 5);
}

constexpr con::Key enter = con::keyEnter, esc = con::keyEsc, bs = con::keyBackspace, left = con::keyLeft;

// In EraseInTheMiddleThenType the line goes 12, empty, 34, 3, 35, so the cursor ends at 12. A kept
// tab is one character and one cell, not a jump to a tab stop: a, tab, b end at column 13. In the
// last case the buffer keeps the raw bytes while the row shows their code page 437 glyphs. The
// closing lambda makes test names from the case names, which must therefore be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, ReadLine, ::testing::Values(
    LineCase{"Typing", chars("abc\r"), "abc", "         abc", 13},
    LineCase{"Empty", {enter}, "", "", 10},
    LineCase{"BackspaceErasesTheLast", chars("abc\b\r"), "ab", "         ab", 12},
    LineCase{"LeftErasesTheLast", chars("abc") + std::vector<con::Key>{left, enter}, "ab", "         ab", 12},
    LineCase{"BackspaceAtTheStartDoesNothing", chars("\b\bab\r"), "ab", "         ab", 12},
    LineCase{"LeftAtTheStartDoesNothing", std::vector<con::Key>{left, 'a', enter}, "a", "         a", 11},
    LineCase{"EraseInTheMiddleThenType", chars("12\b\b34\b5\r"), "35", "         35", 12},
    LineCase{"EscEmptiesAndErases", chars("abc\x1b"), "", "", 10},
    LineCase{"EscAfterErasing", chars("ab\b\x1b"), "", "", 10},
    LineCase{"ExtendedKeysIgnored",
             std::vector<con::Key>{'a', con::keyF1, con::keyUp, con::keyDel, con::keyRight, con::keyF12, 'b', enter},
             "ab", "         ab", 12},
    LineCase{"ControlCodesIgnoredTabKept", std::vector<con::Key>{'a', 1, '\n', 0x1A, '\t', 'b', enter},
             "a\tb", "         a○b", 13},
    LineCase{"UpperHalfAccepted", std::vector<con::Key>{0xFE, 0xAB, 0xFF, 'x', enter}, "\xFE\xAB\xFFx",
             "         ■½\u00A0x", 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLine, EchoAndErasureUseTheCurrentColour) {
    mem::MemoryRig rig;
    rig.keys("ab\b\r");
    char buffer[66];
    rig.perform([&](con::Console& c) {
        c.clearScreen(14, 1);
        // The tag changes the foreground to 4 and keeps background 1, giving 0x14, and that colour
        // is still current when readLine echoes.
        c.say("<RED>?");
        c.readLine(buffer, 65);
    });
    const mem::Screen s = rig.screen();
    EXPECT_EQ(s.row(1), "?a");
    EXPECT_EQ(s.attrAt(2, 1), 0x14);
    EXPECT_EQ(s.attrAt(3, 1), 0x14) << "the erased cell is blanked in the current colour";
    // Column 4 was never reached by the echo, so it still has the colour from clearScreen.
    EXPECT_EQ(s.attrAt(4, 1), 0x1E);
}

TEST(ReadLine, EnterEndsAndLeavesLaterKeysForLaterReads) {
    const Typed t = typeLine(chars("7\r8\r"));
    EXPECT_EQ(t.text, "7");
    // The read used up 7 and its Enter; 8 and the second Enter remain.
    EXPECT_EQ(t.unused, 2u);
}

TEST(ReadLine, EachKeyIsReadWithTheCursorWhereTheNextCharacterGoes) {
    mem::MemoryRig rig;
    rig.keys("ab\r");
    char buffer[66];
    rig.perform([&](con::Console& c) {
        c.clearScreen(14, 0);
        c.locate(30, 7);
        c.readLine(buffer, 65);
    });
    // Two letters and Enter make three reads, numbered from 1. Each snapshot is the screen as it
    // stood before that key was taken, so the third already shows both echoes.
    ASSERT_EQ(rig.reads(), 3);
    EXPECT_EQ(rig.screenAtRead(1).cursorColumn, 30);
    EXPECT_EQ(rig.screenAtRead(2).cursorColumn, 31);
    EXPECT_EQ(rig.screenAtRead(3).cursorColumn, 32);
    EXPECT_EQ(rig.screenAtRead(3).row(7), std::string(29, ' ') + "ab");
}

// When 65 characters are held only Enter, ESC and Backspace act.
TEST(ReadLineLimit, HoldsAtMostMaxLength) {
    // The last five of the 70 characters are dropped without an echo, so the cursor stops at 10 +
    // 65 = 75.
    const Typed t = typeLine(chars(std::string(70, 'x') + "\r"));
    EXPECT_EQ(t.text, std::string(65, 'x'));
    EXPECT_EQ(t.screen.row(5), std::string(9, ' ') + std::string(65, 'x'));
    EXPECT_EQ(t.screen.cursorColumn, 75);
}

TEST(ReadLineLimit, WhenFullLeftAndOtherKeysDoNothing) {
    // Left erases while there is room, but at the limit it is ignored like the others. Had it
    // erased, the y would have taken the freed place.
    const Typed t = typeLine(chars(std::string(65, 'x')) +
                             std::vector<con::Key>{left, con::keyF1, '\t', 'y', 0xFE, enter});
    EXPECT_EQ(t.text, std::string(65, 'x'));
    EXPECT_EQ(t.screen.row(5), std::string(9, ' ') + std::string(65, 'x'));
}

TEST(ReadLineLimit, WhenFullBackspaceErasesAndLeftActsAgain) {
    // Backspace brings 65 down to 64, which ends the full state, so Left erases again to 63 and
    // the y makes 64.
    const Typed t = typeLine(chars(std::string(65, 'x')) + std::vector<con::Key>{bs, left, 'y', enter});
    EXPECT_EQ(t.text, std::string(63, 'x') + "y");
    EXPECT_EQ(t.screen.row(5), std::string(9, ' ') + std::string(63, 'x') + "y");
}

TEST(ReadLineLimit, WhenFullEscEmpties) {
    const Typed t = typeLine(chars(std::string(65, 'x')) + std::vector<con::Key>{esc});
    EXPECT_EQ(t.text, "");
    EXPECT_EQ(t.screen.row(5), "");
    EXPECT_EQ(t.screen.cursorColumn, 10);
}

TEST(ReadLineLimit, ZeroLengthTakesOnlyEnterOrEsc) {
    // With a limit of 0 the line is full from the start, so both letters are dropped, and the
    // buffer still ends up as an empty string.
    const Typed t = typeLine(chars("ab\r"), 0);
    EXPECT_EQ(t.text, "");
    EXPECT_EQ(t.screen.row(5), "");
}

// A prompt near the right edge: the echo wraps onto the next row and erasing follows it back.
TEST(ReadLineWrap, EchoWrapsAndBackspaceReturnsAcrossTheWrap) {
    mem::MemoryRig rig;
    rig.keys("abcdefg\b\b\b\b\r");
    char buffer[66];
    rig.perform([&](con::Console& c) {
        c.clearScreen(14, 0);
        // From column 76 five letters fit, a to e in columns 76 to 80; f and g go to columns 1 and
        // 2 of row 6.
        c.locate(76, 5);
        c.readLine(buffer, 65);
    });
    // Reads 1 to 7 took the letters, so the screen at read 8 is the one before the first
    // Backspace.
    EXPECT_SCREEN(rig.screenAtRead(8), R"(




                                                                           abcde
fg)");
    // Four erasures remove g, f, e and d. The step from f to e goes from column 1 of row 6 back to
    // column 80 of row 5, and row 6 must be blank again.
    EXPECT_SCREEN(rig.screen(), R"(




                                                                           abc)");
    EXPECT_EQ(rig.screen().cursorColumn, 79);
    EXPECT_EQ(rig.screen().cursorRow, 5);
}

}  // namespace
