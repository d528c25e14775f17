// Which diskettes count as formatted in a DOS 5 table: those whose FORMAT ended with code 0.
// Any other code (1 from an interpreter that could not start, 3 from a break, 4 from an error,
// 5 from a FORMAT that declined, 255, a child that could not even be started) brings the job's
// warning; the diskette counts and the run goes on. A classic table tests no code.
#include <gtest/gtest.h>

#include "engine/texts.hpp"
#include "tests/engine/fixture.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

const int failedCodes[] = {1, 3, 4, 5, 255, -1};  // -1: the command cannot be started

TEST(FailedDiskette, TwoDriveReformatRunWarnsInsteadOfTheRemovalLine) {
    for (int code : failedCodes) {
        SCOPED_TRACE("exit code " + std::to_string(code));
        ScreenRig rig;
        // G, B, the count 2 and Enter, the first insert key; the warning's key; the second
        // insert key; ESC at the main menu.
        rig.keys("GB2\r ").keys("k").keys(" ").key(con::keyEsc);
        rig.os().exitCodes({code, 0});
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        const mem::Screen& warning = rig.screenAtRead(6);
        EXPECT_SCREEN(warning, standardWarningScreen);
        EXPECT_COLOURS(warning, legend, recoloured(standardWarningColours, 'C', 'Y'));
        EXPECT_SCREEN(rig.screenAtPause(1), resumeLines);
        // The diskette counted: the second one is formatted and removed as usual.
        EXPECT_EQ(rig.commands(), 2);
        EXPECT_SCREEN(rig.screenAtPause(2), withRow("\n", 10, "                       REMOVE REFORMATTED DISKETTE FROM B:"));
        EXPECT_EQ(rig.os().queriedDrives(), "BB");  // the drive checks before each FORMAT only
        EXPECT_EQ(rig.terminal().pauses(),
                  (std::vector<uint32_t>{fixture::reformatPause, fixture::reformatPause, engine::completePauseTicks}));
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

TEST(FailedDiskette, TwoDriveReformatRunWithCodeZeroShowsTheRemovalLine) {
    ScreenRig rig;
    rig.keys("GB1\r ").key(con::keyEsc);
    rig.os().exitCodes({0});
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    const mem::Screen& removal = rig.screenAtPause(1);
    EXPECT_SCREEN(removal, withRow("\n", 10, "                       REMOVE REFORMATTED DISKETTE FROM B:"));
    EXPECT_COLOURS(removal, legend, colourMap('g', {{10, 24, 58, 'Y'}}));
    EXPECT_EQ(rig.os().queriedDrives(), "B");
    EXPECT_EQ(rig.terminal().pauses(), (std::vector<uint32_t>{fixture::reformatPause, engine::completePauseTicks}));
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

TEST(FailedDiskette, Dos5NewDiskRunWarnsWithoutADisketteCheck) {
    for (int code : failedCodes) {
        SCOPED_TRACE("exit code " + std::to_string(code));
        ScreenRig rig;
        rig.keys("D2\r ").keys("k").keys(" ").key(con::keyEsc);
        rig.os().exitCodes({code, 0});
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        const mem::Screen& warning = rig.screenAtRead(5);
        EXPECT_SCREEN(warning, standardWarningScreen);
        EXPECT_COLOURS(warning, legend, standardWarningColours);
        EXPECT_SCREEN(rig.screenAtPause(1), resumeLines);
        EXPECT_EQ(rig.commands(), 2);
        // Only the second diskette is checked.
        EXPECT_EQ(rig.os().queriedDrives(), "B");
        EXPECT_SCREEN(rig.screenAtPause(2), withRow("\n", 10, "                        REMOVE FORMATTED DISKETTE FROM B:"));
        EXPECT_EQ(rig.terminal().pauses(),
                  (std::vector<uint32_t>{fixture::newDiskPause, fixture::newDiskPause, engine::completePauseTicks}));
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

TEST(FailedDiskette, Dos5NewDiskRunWithCodeZeroChecksTheDiskette) {
    ScreenRig rig;
    rig.keys("D1\r ").key(con::keyEsc);
    rig.os().exitCodes({0});
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    EXPECT_SCREEN(rig.screenAtQuery(1), disketteCheck);
    const mem::Screen& removal = rig.screenAtPause(1);
    EXPECT_SCREEN(removal, withRow("\n", 10, "                        REMOVE FORMATTED DISKETTE FROM B:"));
    EXPECT_COLOURS(removal, legend, colourMap('g', {{10, 25, 57, 'C'}}));
    EXPECT_EQ(rig.os().queriedDrives(), "B");
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

// An interpreter that lost FORMAT (not found, no memory to load it) answers 0; the diskette
// comes back with the serial it had.
TEST(FailedDiskette, ZeroFromAFormatThatNeverRanWarnsToo) {
    struct Case {
        const char* keys;
        int warningRead;
        char warningColour;
    };
    for (const Case& c : {Case{"D1\r ", 5, 'C'}, Case{"GB1\r ", 6, 'Y'}}) {
        SCOPED_TRACE(c.keys);
        ScreenRig rig;
        rig.keys(c.keys).keys("k").key(con::keyEsc);
        rig.os().replyWithoutFormat(0);
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        const mem::Screen& warning = rig.screenAtRead(c.warningRead);
        EXPECT_SCREEN(warning, standardWarningScreen);
        EXPECT_COLOURS(warning, legend, recoloured(standardWarningColours, 'C', c.warningColour));
        EXPECT_SCREEN(rig.screenAtPause(1), resumeLines);
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

TEST(FailedDiskette, AClassicTableEndsEveryDisketteWithTheDoneLine) {
    for (int code : {0, 1, 3, 4, 5, 255, -1}) {
        SCOPED_TRACE("exit code " + std::to_string(code));
        ScreenRig rig;
        rig.keys("x").keys("N1\r ").keys("x");
        rig.os().exitCodes({code});
        EXPECT_EQ(rig.runEdition(fixture::classic), 0);
        const mem::Screen& done = rig.screenAtPause(1);
        EXPECT_SCREEN(done, withRow("\n", 10, "                   - DONE -  REMOVE FORMATTED DISKETTE FROM A:"));
        EXPECT_COLOURS(done, legend, colourMap('g', {{10, 20, 62, 'C'}}));
        EXPECT_EQ(rig.os().queriedDrives(), "");
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

}  // namespace
}  // namespace screentest
