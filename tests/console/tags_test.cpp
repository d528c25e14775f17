// Colour tags in say and sayLine.
#include <string>

#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"

namespace {

constexpr uint8_t normalGreyOnBlue = 0x17;

// Says the text at 1,1 over a grey-on-blue screen and returns row 1 and the attribute of the
// cell where the last visible character landed.
struct Said {
    std::string shown;
    uint8_t lastAttr;
};

Said sayAt(const char* text, bool monochrome = false) {
    mem::MemoryRig rig;
    rig.terminal().setMonochrome(monochrome);
    rig.perform([&](con::Console& c) {
        c.resync();
        c.clearScreen(7, 1);
        c.say(text);
    });
    const mem::Screen s = rig.screen();
    const int last = s.cursorColumn - 1;
    return {s.row(1), last >= 1 ? s.attrAt(last, 1) : uint8_t{0}};
}

struct TagCase {
    const char* text;
    uint8_t attr;  // of the "x" at the end
    bool monochrome = false;
};

class TagColour : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagColour, SetsTheCurrentColour) {
    const TagCase& c = GetParam();
    const Said said = sayAt(c.text, c.monochrome);
    EXPECT_EQ(said.shown, "x") << c.text;
    EXPECT_EQ(said.lastAttr, c.attr) << c.text << " gave 0x" << std::hex << int(said.lastAttr);
}

INSTANTIATE_TEST_SUITE_P(Names, TagColour, ::testing::Values(
    // Every foreground keeps the background (blue here).
    TagCase{"<black>x", 0x10}, TagCase{"<BLUE>x", 0x11}, TagCase{"<Green>x", 0x12},
    TagCase{"<cyan>x", 0x13}, TagCase{"<RED>x", 0x14}, TagCase{"<magenta>x", 0x15},
    TagCase{"<brown>x", 0x16}, TagCase{"<white>x", 0x17}, TagCase{"<gray>x", 0x18},
    TagCase{"<bright blue>x", 0x19}, TagCase{"<BRIGHT GREEN>x", 0x1A}, TagCase{"<Bright Cyan>x", 0x1B},
    TagCase{"<BRIGHT RED>x", 0x1C}, TagCase{"<bright MAGENTA>x", 0x1D}, TagCase{"<YELLOW>x", 0x1E},
    TagCase{"<bright white>x", 0x1F}));

INSTANTIATE_TEST_SUITE_P(Attributes, TagColour, ::testing::Values(
    TagCase{"<RED><BOLD>x", 0x1C},
    TagCase{"<bold>x", 0x1F},                  // grey becomes white
    TagCase{"<YELLOW><bold>x", 0x1E},          // bright stays bright
    TagCase{"<HIGHLIGHT>x", 0x0F},             // white on black whatever came before
    TagCase{"<blink><highlight>x", 0x0F},
    TagCase{"<BLINK>x", 0x97},
    TagCase{"<blink><green>x", 0x92},          // a foreground keeps the blink
    TagCase{"<REVERSE>x", 0x77},
    TagCase{"<red><reverse>x", 0x74},
    TagCase{"<blink><reverse>x", 0xF7},
    TagCase{"<UNDERLINE>x", 0x17, false},      // colour adapter: nothing
    TagCase{"<underline>x", 0x11, true},       // monochrome: the underline attribute
    TagCase{"<blink><underline>x", 0x91, true},  // ... and the blink stays
    TagCase{"<underline><BLINK>x", 0x91, true},
    TagCase{"<blink><underline>x", 0x97, false},
    TagCase{"<red><blink><NORMAL>x", 0x17},
    TagCase{"<red><normal><cyan>x", 0x13}));

struct LiteralCase {
    const char* text;
    const char* shows;
};

class TagLiteral : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(TagLiteral, ShowsTheTextAsItStands) {
    const LiteralCase& c = GetParam();
    EXPECT_EQ(sayAt(c.text).shown, c.shows) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Brackets, TagLiteral, ::testing::Values(
    LiteralCase{"<abc>x", "<abc>x"},
    LiteralCase{"<bright  red>x", "<bright  red>x"},  // two blanks
    LiteralCase{"< red>x", "< red>x"},
    LiteralCase{"<red >x", "<red >x"},
    LiteralCase{"<brightred>x", "<brightred>x"},
    LiteralCase{"<abc", "<abc"},                      // unterminated
    LiteralCase{"<RED", "<RED"},
    LiteralCase{"<", "<"},
    LiteralCase{"<>", "<>"},
    LiteralCase{"a > b", "a > b"},
    LiteralCase{"<<RED>x", "<x"},                     // the first bracket is text, the tag still acts
    LiteralCase{"<bright magentas>x", "<bright magentas>x"},
    LiteralCase{"x<RED>", "x"}));

INSTANTIATE_TEST_SUITE_P(Tilde, TagLiteral, ::testing::Values(
    LiteralCase{"~<RED>x", "<RED>x"},
    LiteralCase{"~>x", ">x"},
    LiteralCase{"a~b", "a~b"},
    LiteralCase{"~", "~"},
    LiteralCase{"~~<RED>x", "~<RED>x"},
    LiteralCase{"<RED>~", "~"},
    LiteralCase{"~<RED~>", "<RED>"}));

TEST(TagLiteral, EscapedBracketStartsNoTagAndKeepsTheColour) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(7, 1);
        c.say("~<RED>x<RED>y");
    });
    const mem::Screen s = rig.screen();
    EXPECT_EQ(s.row(1), "<RED>xy");
    EXPECT_EQ(s.attrAt(6, 1), normalGreyOnBlue);  // x
    EXPECT_EQ(s.attrAt(7, 1), 0x14);              // y, after a real tag
}

TEST(TagScope, SayKeepsTheColourAndSayLineFallsBackToNormal) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(14, 1);
        c.say("<RED>a");
        c.say("b");           // still red
        c.sayLine("<CYAN>c");
        c.say("d");           // normal again, on the next row
    });
    const mem::Legend legend = {{' ', 14, 1}, {'r', 4, 1}, {'c', 3, 1}};
    EXPECT_SCREEN(rig.screen(), R"(
abc
d)");
    EXPECT_COLOURS(rig.screen(), legend, R"(
rrc
)");
    EXPECT_EQ(rig.console().currentAttribute(), 0x1E);
}

TEST(TagScope, SetColourMakesTheNewPairBothCurrentAndNormal) {
    mem::MemoryRig rig;
    rig.perform([](con::Console& c) {
        c.clearScreen(14, 1);
        c.say("<RED>");
        c.setColour(15, 4);
        c.say("a<blue>b<normal>c");
    });
    const mem::Screen s = rig.screen();
    EXPECT_EQ(s.attrAt(1, 1), 0x4F);
    EXPECT_EQ(s.attrAt(2, 1), 0x41);
    EXPECT_EQ(s.attrAt(3, 1), 0x4F);
}

}  // namespace
