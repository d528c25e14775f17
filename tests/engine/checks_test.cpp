// The drive check before a reformat and the diskette check after FORMAT, called the way the
// runs call them: on a screen just plain-cleared, in the run's colour.
#include <gtest/gtest.h>

#include "tests/support/pictures/shared.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

// The caller's state: its colour set by clearScreen, then the plain clear before the check.
void asARunCalls(con::Console& c, uint8_t fg, uint8_t bg) {
    c.clearScreen(fg, bg);
    c.clearPlain();
}

TEST(DriveCheck, ReadyShowsOnlyTheCheckLineAndWaitsForNothing) {
    for (char drive : {'A', 'B'}) {
        SCOPED_TRACE(drive);
        ScreenRig rig;
        rig.os().driveAnswers({true});
        rig.perform([&](con::Console& c, sys::Services& s) {
            asARunCalls(c, 14, 0);
            engine::checkDrive(c, s, drive);
        });
        EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
        EXPECT_EQ(rig.reads(), 0);
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, drive));
        // While the drive is asked: the cyan check line alone on row 10.
        const mem::Screen& asking = rig.screenAtQuery(1);
        EXPECT_SCREEN(asking, std::string("\n\n\n\n\n\n\n\n\n\n                         ■ ■ ■  Checking drive ") +
                                  drive + ":  ■ ■ ■\n");
        for (int column = 26; column <= 56; ++column)
            EXPECT_EQ(asking.attrAt(column, 10), con::attribute(3, 0)) << column;
        // It leaves the screen plain-cleared.
        EXPECT_TRUE(blankIn(rig.screen(), 7, 0));
        EXPECT_EQ(rig.screen().cursorColumn, 1);
        EXPECT_EQ(rig.screen().cursorRow, 1);
    }
}

TEST(DriveCheck, NotReadyReplacesTheCheckLineAndWaitsForOneKey) {
    for (con::Key key : {con::Key('x'), con::keyEsc}) {
        ScreenRig rig;
        rig.os().driveAnswers({false, false});
        rig.typeAhead("qq");
        rig.key(key);
        rig.perform([](con::Console& c, sys::Services& s) {
            asARunCalls(c, 14, 0);
            engine::checkDrive(c, s, 'B');
        });
        EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
        const mem::Screen& waiting = rig.screenAtRead(1);
        EXPECT_SCREEN(waiting, notReadyB);
        // In the run's colour; it covers the check line completely.
        EXPECT_EQ(waiting.attrAt(10, 10), con::attribute(14, 0));
        EXPECT_EQ(waiting.attrAt(71, 10), con::attribute(14, 0));
        EXPECT_EQ(rig.terminal().discardedKeys(), 2);  // typed-ahead keys do not answer it
        EXPECT_EQ(rig.os().queriedDrives(), "B");      // asked once, never again
        EXPECT_TRUE(blankIn(rig.screen(), 7, 0));
    }
}

TEST(DisketteCheck, GoodDisketteLeavesTheRemovalLine) {
    for (char drive : {'A', 'B'}) {
        ScreenRig rig;
        rig.perform([&](con::Console& c, sys::Services& s) {
            asARunCalls(c, 3, 0);
            engine::checkDiskette(c, s, drive);
        });
        EXPECT_EQ(rig.reads(), 0);
        EXPECT_SCREEN(rig.screenAtQuery(1), disketteCheck);
        EXPECT_SCREEN(rig.screen(), std::string("\n\n\n\n\n\n\n\n\n\n                        REMOVE FORMATTED DISKETTE FROM ") +
                                        drive + ":\n");
        EXPECT_EQ(rig.screen().attrAt(25, 10), con::attribute(3, 0));
        EXPECT_EQ(rig.os().queriedDrives(), std::string(1, drive));
    }
}

TEST(DisketteCheck, BadDisketteWarnsWaitsAndComposesItself) {
    ScreenRig rig;
    rig.os().driveAnswers({false, true});
    rig.typeAhead("q");
    rig.key(con::keyEsc);
    rig.perform([](con::Console& c, sys::Services& s) {
        asARunCalls(c, 14, 0);
        engine::checkDiskette(c, s, 'A');
    });
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    const mem::Screen& warning = rig.screenAtRead(1);
    EXPECT_SCREEN(warning, disketteWarningA);
    EXPECT_EQ(warning.attrAt(14, 7), con::attribute(4, 0));   // red
    EXPECT_EQ(warning.attrAt(14, 8), con::attribute(14, 0));  // the run's colour
    EXPECT_EQ(warning.attrAt(1, 11), con::attribute(7, 0));   // plain text on the cleared cells
    EXPECT_EQ(warning.attrAt(80, 11), con::attribute(7, 0));
    EXPECT_EQ(warning.cursorRow, 13);  // the line end after a full row goes one row further
    EXPECT_EQ(rig.terminal().discardedKeys(), 1);
    EXPECT_EQ(rig.os().queriedDrives(), "A");
    EXPECT_SCREEN(rig.screen(), composeMyself);
}

}  // namespace
}  // namespace screentest
