/*
 * Checks parseFormatArgs from the outside: one table of command lines with the request or error
 * each must give, and a separate test for the volume label. Each row runs through the same loop,
 * which compares the error first and looks at the other fields only when no error is expected. The
 * rows cover switches run together after the drive, switches as arguments of their own, and both
 * letter cases.
 */
#include "hostdos/format/switches.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

struct Case {
    std::vector<std::string> args;
    char drive;
    bool quick, unconditional, system;
    int sizeKb;  // 0: none
    // An empty string means the line must be accepted; otherwise this is the exact message, with
    // the offending text where the parser quotes it.
    const char* error;
};

TEST(FormatSwitches, TheTablesCommandLinesAndTheirVariants) {
    // With /T and /N the size follows from the geometry: 80 tracks x 2 sides x 9 sectors of half a
    // KB make 720, 15 sectors make 1200 and 18 make 1440.
    const Case cases[] = {
        {{"B:/U/F:720"}, 'B', false, true, false, 720, ""},
        {{"A:/Q/U"}, 'A', true, true, false, 0, ""},
        {{"A:/U/S"}, 'A', false, true, true, 0, ""},
        {{"A:/U/F:360/S"}, 'A', false, true, true, 360, ""},
        {{"A:/T:80/N:9"}, 'A', false, false, false, 720, ""},
        {{"B:/4"}, 'B', false, false, false, 360, ""},
        {{"a:/4/s"}, 'A', false, false, true, 360, ""},
        {{"A:/S"}, 'A', false, false, true, 0, ""},
        {{"A:/T:80/N:9/S"}, 'A', false, false, true, 720, ""},
        {{"a:", "/q", "/u"}, 'A', true, true, false, 0, ""},
        {{"/f:1.44", "b:"}, 'B', false, false, false, 1440, ""},
        {{"B:/F:1.2M"}, 'B', false, false, false, 1200, ""},
        {{"B:/F:720KB"}, 'B', false, false, false, 720, ""},
        {{"A:/T:80/N:15"}, 'A', false, false, false, 1200, ""},
        {{"A:/T:80/N:18"}, 'A', false, false, false, 1440, ""},
        {{"A:/X"}, 0, false, false, false, 0, "Invalid switch - /X"},
        {{"A:/F:800"}, 0, false, false, false, 0, "Invalid parameter - 800"},
        {{"/U"}, 0, false, false, false, 0, "Required parameter missing"},
        {{"A:/T:80"}, 0, false, false, false, 0, "Required parameter missing"},
        {{"A:/F:720/T:80/N:9"}, 0, false, false, false, 0, "Parameters not compatible"},
        {{"A:/F:720/4"}, 0, false, false, false, 0, "Parameters not compatible"},
        {{"A:/T:81/N:9"}, 0, false, false, false, 0, "Parameters not supported"},
        {{"A:", "B:"}, 0, false, false, false, 0, "Too many parameters - B:"},
        {{"XYZ"}, 0, false, false, false, 0, "Invalid parameter - XYZ"},
        {{"A:/V:TOOLONGLABEL"}, 0, false, false, false, 0, "Invalid characters in volume label"},
        {{"A:/V:A.B"}, 0, false, false, false, 0, "Invalid characters in volume label"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        FormatRequest r = parseFormatArgs(c.args);
        EXPECT_EQ(r.error, c.error);
        // A refused line promises nothing but its message, so the zeros in those rows are only
        // fillers.
        if (*c.error) continue;
        EXPECT_EQ(r.drive, c.drive);
        EXPECT_EQ(r.quick, c.quick);
        EXPECT_EQ(r.unconditional, c.unconditional);
        EXPECT_EQ(r.system, c.system);
        // A size that was not asked for is compared as 0, which no accepted row uses as a real
        // size.
        EXPECT_EQ(r.sizeKb.value_or(0), c.sizeKb);
    }
}

// A bare /V is accepted as a switch but leaves the label unset, which differs from an empty label.
TEST(FormatSwitches, LabelIsTakenInUpperCase) {
    FormatRequest r = parseFormatArgs({"A:/V:backup1"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.label.value_or(""), "BACKUP1");
    EXPECT_FALSE(parseFormatArgs({"A:/V"}).label.has_value());
}

}  // namespace
