// sayNumber and toNumber.
#include <stdint.h>

#include <string>

#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"

namespace {

// A value and its exact text, sign and commas included.
struct NumberCase {
    int32_t n;
    const char* shows;
};

class SayNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SayNumber, GroupsDigitsInThrees) {
    const NumberCase& c = GetParam();
    mem::MemoryRig rig;
    rig.perform([&](con::Console& c2) {
        c2.clearScreen(3, 0);
        c2.locate(5, 2);
        // The tag alone prints nothing; it makes red the current colour, so the number can be told
        // from text in the normal colour 3.
        c2.say("<RED>");
        c2.sayNumber(c.n);
    });
    const mem::Screen s = rig.screen();
    const std::string shown = c.shows;
    // Four blanks precede column 5, where the number starts, with no padding of its own.
    EXPECT_EQ(s.row(2), "    " + shown);
    EXPECT_EQ(s.cursorColumn, 5 + static_cast<int>(shown.size()));
    EXPECT_EQ(s.attrAt(5, 2), 0x04) << "written in the current colour";
}

// The sign does not count as a digit: -999 has no comma, -1000 has one. INT32_MIN is the edge
// case, since its magnitude 2147483648 does not fit in an int32_t.
INSTANTIATE_TEST_SUITE_P(Values, SayNumber, ::testing::Values(
    NumberCase{0, "0"}, NumberCase{7, "7"}, NumberCase{999, "999"}, NumberCase{1000, "1,000"},
    NumberCase{12345, "12,345"}, NumberCase{100000, "100,000"}, NumberCase{999999, "999,999"},
    NumberCase{1000000, "1,000,000"}, NumberCase{INT32_MAX, "2,147,483,647"},
    NumberCase{-1, "-1"}, NumberCase{-999, "-999"}, NumberCase{-1000, "-1,000"},
    NumberCase{-1234567, "-1,234,567"}, NumberCase{INT32_MIN, "-2,147,483,648"}));

struct TextCase {
    const char* text;
    int32_t value;
};

class ToNumber : public ::testing::TestWithParam<TextCase> {};

TEST_P(ToNumber, Converts) {
    EXPECT_EQ(con::toNumber(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Leading blanks and tabs are skipped, but not a line feed. One sign may follow, directly before
// the digits; commas among the digits are passed over wherever they stand, and the first other
// character ends the number. So "1 000" gives 1, and input without digits gives 0.
INSTANTIATE_TEST_SUITE_P(Answers, ToNumber, ::testing::Values(
    TextCase{"", 0}, TextCase{"abc", 0}, TextCase{"12abc", 12}, TextCase{" 1,000", 1000},
    TextCase{"- 5", 0}, TextCase{"+7", 7}, TextCase{"\t 42", 42}, TextCase{"40000", 40000},
    TextCase{"65537", 65537}, TextCase{"1,2,3", 123}, TextCase{"-42", -42}, TextCase{"05", 5},
    TextCase{"5 disks", 5}, TextCase{"1,200", 1200}, TextCase{"1,,0", 10}, TextCase{"3-", 3},
    TextCase{"+-3", 0}, TextCase{"--3", 0}, TextCase{"-", 0}, TextCase{"  ", 0},
    TextCase{"1 000", 1}, TextCase{"\n5", 0}));

// Results keep the low 32 bits, read as signed: 4294967295 is 2^32 - 1 and becomes -1. The sign is
// applied to the wrapped value too, so -4294967297 gives -1.
INSTANTIATE_TEST_SUITE_P(Overflow, ToNumber, ::testing::Values(
    TextCase{"2147483647", INT32_MAX}, TextCase{"-2147483648", INT32_MIN},
    TextCase{"2147483648", INT32_MIN},      // wraps
    TextCase{"4294967295", -1}, TextCase{"4294967296", 0}, TextCase{"4294967297", 1},
    TextCase{"99999999999", 1215752191},    // 99999999999 mod 2^32
    TextCase{"-4294967297", -1}));

}  // namespace
