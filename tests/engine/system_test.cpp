// The system diskette job: the green screen FORMAT asks its questions on, the listing screen,
// and the two ways the generations run their commands; on the fixture's system-diskette jobs.
#include <gtest/gtest.h>

#include "tests/engine/fixture.hpp"
#include "tests/engine/pictures.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/support/effect_checks.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

const std::string formatOutput = "Insert new diskette for drive A:\r\nand press ENTER when ready...\r\n";
const std::string dirOutput =
    " Volume in drive A has no label\r\n Directory of A:\\\r\n\r\n"
    "COMMAND.COM     IO.SYS          MSDOS.SYS\r\n        3 file(s)      100000 bytes\r\n";

// The listing screen after a system diskette whose FORMAT ended with 0, DIR's lines on rows
// 7 to 11, the ready line on row 14.
const char* const dos5Listing = R"(


               ╔═════════════════════════════════════════════════╗
               ║ *** System files contained on this diskette *** ║
               ╚═════════════════════════════════════════════════╝

 Volume in drive A has no label
 Directory of A:\

COMMAND.COM     IO.SYS          MSDOS.SYS
        3 file(s)      100000 bytes


   This diskette is now ready to use as boot disk...DON'T FORGET TO LABEL IT!


                ( Press any key to return to the format menu )
)";
const char* const dos5ListingColours = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYYYYYY
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYYYYYY
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY)";
const char* const notMadeLine = "   This diskette did NOT become a system diskette...FORMAT failed!";
const std::string notMadeColours = std::string(66, 'L') + std::string(14, 'Y');

// The classic listing: the fixed line of the classic fixture's job on row 7.
const std::string classicListing = withRow(classicListingScreen, 7, "        FIXTURE.SYS");

TEST(SystemDisk, FormatAsksOnTheGreenScreenThenTheListingFollows) {
    ScreenRig rig;
    rig.os().reply(0, formatOutput).reply(0, dirOutput, "q");
    rig.keys("S").keys("x").key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);

    const mem::Screen& green = rig.screenAtCommand(1);
    EXPECT_SCREEN(green, R"(

   A system diskette in drive A.
   Insert a blank one.
                 The system WILL be installed on this diskette.

Insert new diskette for drive A:
and press ENTER when ready...
)");
    EXPECT_COLOURS(green, legend, systemDiskColours);
    EXPECT_FALSE(green.cursorVisible);

    const mem::Screen& listing = rig.screenAtRead(2);
    EXPECT_SCREEN(listing, dos5Listing);
    EXPECT_COLOURS(listing, legend, dos5ListingColours);
    // The key typed while DIR ran does not answer the last screen.
    EXPECT_EQ(rig.terminal().discardedKeys(), 1);
    EXPECT_NE(rig.screenAtRead(2).label.find("'x'"), std::string::npos);
    // Back to the menu, drawn afresh.
    EXPECT_SCREEN(rig.screenAtRead(3), fixtureMenu);
}

// A FORMAT that failed, was not found or was abandoned made no boot disk: the same screen in
// both generations but for the ready row, which says so on its row and in its colour.
TEST(SystemDisk, AFailedFormatIsNotCalledABootDisk) {
    for (int code : {1, 3, 4, 5, 255, -1}) {
        SCOPED_TRACE("exit code " + std::to_string(code));
        ScreenRig rig;
        rig.os().reply(code, formatOutput).reply(0, dirOutput);
        rig.keys("S").keys("x").key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        const mem::Screen& listing = rig.screenAtRead(2);
        EXPECT_SCREEN(listing, withRow(dos5Listing, 14, notMadeLine));
        EXPECT_COLOURS(listing, legend, withRow(dos5ListingColours, 14, notMadeColours));
        EXPECT_SCREEN(rig.screenAtRead(3), fixtureMenu);

        ScreenRig classic;
        classic.os().reply(code, formatOutput);
        classic.keys(" ").keys("S").keys("x").keys("x");
        EXPECT_EQ(classic.runEdition(fixture::classic), 0);
        EXPECT_SCREEN(classic.screenAtRead(3), withRow(classicListing, 10, notMadeLine));
        EXPECT_COLOURS(classic.screenAtRead(3), legend, withRow(classicListingColours, 10, notMadeColours));
    }
}

TEST(SystemDisk, Dos5RunsBothCommandsDirectlyWithTheScreenHandedOver) {
    const engine::FormatJob& job = *engine::findJob(fixture::edition, 'S');
    ScreenRig rig;
    rig.keys("S").keys("x").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    const std::vector<mem::CommandRun>& runs = rig.os().runs();
    ASSERT_EQ(runs.size(), 2u);
    // FORMAT is found along PATH and run as a program, with the rest of its line.
    EXPECT_EQ(runs[0].kind, mem::CommandRun::Kind::File);
    EXPECT_EQ(runs[0].path, "C:\\DOS\\FORMAT.COM");
    const std::string line = job.run.commandLine;
    EXPECT_FALSE(runs[0].text.empty());
    EXPECT_EQ(line.substr(line.size() - runs[0].text.size()), runs[0].text);
    // DIR is internal: the interpreter runs the listing line.
    EXPECT_EQ(runs[1].kind, mem::CommandRun::Kind::Interpreter);
    EXPECT_EQ(runs[1].text, job.listing);
    EXPECT_EQ(rig.terminal().handOffs(), 2);
    EXPECT_FALSE(rig.terminal().systemOutputOn());
    EXPECT_TRUE(rig.terminal().pauses().empty());
}

TEST(SystemDisk, ALongListingScrollsTheReadyAndKeyLinesIntoView) {
    std::string longListing;
    for (int n = 1; n <= 20; ++n) longListing += "FILE" + std::to_string(n) + ".SYS\r\n";
    ScreenRig rig;
    rig.os().reply(0).reply(0, longListing);
    rig.keys("S").keys("x").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    const mem::Screen& listing = rig.screenAtRead(2);
    // 20 lines from row 7, two blank rows, the ready line, two blank rows, the key line and
    // its line end: the screen went up by eight rows.
    EXPECT_SCREEN(listing, R"(
FILE3.SYS
FILE4.SYS
FILE5.SYS
FILE6.SYS
FILE7.SYS
FILE8.SYS
FILE9.SYS
FILE10.SYS
FILE11.SYS
FILE12.SYS
FILE13.SYS
FILE14.SYS
FILE15.SYS
FILE16.SYS
FILE17.SYS
FILE18.SYS
FILE19.SYS
FILE20.SYS


   This diskette is now ready to use as boot disk...DON'T FORGET TO LABEL IT!


                ( Press any key to return to the format menu )
)");
    EXPECT_EQ(listing.attrAt(4, 21), con::attribute(12, 0));
}

TEST(SystemDisk, ClassicRunsFormatThroughTheInterpreterAndWritesTheFileLine) {
    const engine::Edition& classic = fixture::classic;
    const engine::FormatJob& job = *engine::findJob(classic, 'S');
    ScreenRig rig;
    rig.os().reply(0, formatOutput);
    rig.keys(" ").keys("S").keys("x").keys("x");
    EXPECT_EQ(rig.runEdition(classic), 0);
    ASSERT_EQ(rig.os().runs().size(), 1u);
    EXPECT_EQ(rig.os().runs()[0].kind, mem::CommandRun::Kind::Interpreter);
    EXPECT_EQ(rig.os().runs()[0].path, comspec);
    EXPECT_EQ(rig.os().runs()[0].text, job.run.commandLine);
    EXPECT_EQ(rig.terminal().handOffs(), 0);
    EXPECT_EQ(rig.screenAtCommand(1).row(6), "Insert new diskette for drive A:");
    const mem::Screen& listing = rig.screenAtRead(3);
    EXPECT_SCREEN(listing, classicListing);
    EXPECT_COLOURS(listing, legend, classicListingColours);
}

TEST(SystemDisk, ItsEffectIsDrawnOnceBeforeTheGreenScreen) { effects::expectBlindsBeforeTheGreenScreen(fixture::animated, 'S'); }

}  // namespace
}  // namespace screentest
