// The new-diskette run: its screens, the count answers, ESC, the verdicts, type-ahead, the
// cursor and the pauses.
#include <gtest/gtest.h>

#include "engine/texts.hpp"
#include "tests/engine/fixture.hpp"
#include "tests/engine/pictures.hpp"
#include "tests/support/pictures/shared.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

// Scripts keys, exit codes and drive answers into a rig, lets the engine play the run, then
// compares the screens kept at key reads, commands, drive queries and pauses. The script has to be
// complete before the run starts, because the rig feeds it in order as the engine asks. Those
// moments are numbered from 1, so a test finds its screen by counting keys: from the DOS 5 menu,
// read 1 is the job letter and the count answer begins at read 2. The cursor test calls the job
// directly instead, which makes read 1 the first count character. The job lookup here is
// dereferenced unchecked and relies on the fixture's table holding a job D.
const engine::FormatJob& fixtureJobD() { return *engine::findJob(fixture::edition, 'D'); }

TEST(NewDisksScreens, CountPromptInsertLineAndProgress) {
    ScreenRig rig;
    // Reads 1 to 3 take D, 2 and Enter, read 4 takes x at the first insert line, and ESC stops the
    // run at the second. No key is left for the menu, so the test looks at the kept screens and
    // not at the exit status.
    rig.keys("D2\r").keys("x").key(con::keyEsc);
    rig.runEdition(fixture::edition);

    // Cleared cyan on black, row 1 blank, the header, the prompt with the cursor after it.
    const mem::Screen& prompt = rig.screenAtRead(2);
    EXPECT_SCREEN(prompt, R"(

   New diskettes in drive B.
   Insert blank ones.
   Line three.


                             HOW MANY DISKETTES?
)");
    EXPECT_COLOURS(prompt, legend, colourMap('C'));
    EXPECT_TRUE(prompt.cursorVisible);
    // The prompt is placed at column 30 and is 21 characters long with its two trailing blanks, so
    // typing starts at 30 + 21 = 51.
    EXPECT_EQ(prompt.cursorColumn, 51);
    EXPECT_EQ(prompt.cursorRow, 7);

    // The answer stays; the insert line and the red stop hint below it.
    const mem::Screen& insert = rig.screenAtRead(4);
    EXPECT_SCREEN(insert, R"(

   New diskettes in drive B.
   Insert blank ones.
   Line three.


                             HOW MANY DISKETTES?  2


  INSERT BLANK DISKETTE NUMBER # 1 IN B: and PRESS ANY KEY TO BEGIN FORMAT.

                    ( Or press ESC to stop the format run )
)");
    // The map is cyan even on blank cells, since the run's clear sets the colour of the whole
    // screen; the stop hint is the one exception.
    EXPECT_COLOURS(insert, legend, colourMap('C', {{12, 20, 59, 'R'}}));
    EXPECT_FALSE(insert.cursorVisible);

    // While FORMAT runs: the progress line with the count as typed, and the estimate.
    const mem::Screen& progress = rig.screenAtCommand(1);
    EXPECT_SCREEN(progress, R"(









    -   FORMATTING DISKETTE # 1 OF 2 ON DRIVE B:   -

    About a minute.
)");
    EXPECT_FALSE(progress.cursorVisible);
    // The run's colour on the plain-cleared screen: cyan text, grey blanks.
    EXPECT_EQ(progress.attrAt(5, 10), con::attribute(3, 0));
    EXPECT_EQ(progress.attrAt(1, 10), con::attribute(7, 0));
}

// Follows a failed first diskette into the second insert line. Row 10 is not cleared between them:
// the resume line spans columns 12 to 69 and the insert line columns 3 to 75, so a much shorter
// insert text would leave remains of the old line visible.
TEST(NewDisksScreens, FormatErrorWarningAndResumeLines) {
    ScreenRig rig;
    rig.keys("D2\rx").keys("k").key(con::keyEsc);
    rig.os().exitCodes({4});
    rig.runEdition(fixture::edition);
    // Read 5 is the key the warning waits for, after D, 2, Enter and the insert key; read 6 is
    // then the second insert line.
    const mem::Screen& warning = rig.screenAtRead(5);
    EXPECT_SCREEN(warning, standardWarningScreen);
    EXPECT_COLOURS(warning, legend, standardWarningColours);
    // After the key: the resume lines, during the pause after the diskette.
    EXPECT_SCREEN(rig.screenAtPause(1), resumeLines);
    // No diskette check after a format error.
    EXPECT_EQ(rig.os().queriedDrives(), "");
    // The next insert line covers what the resume lines left on rows 10 and 12.
    EXPECT_SCREEN(rig.screenAtRead(6), R"(









  INSERT BLANK DISKETTE NUMBER # 2 IN B: and PRESS ANY KEY TO BEGIN FORMAT.

                    ( Or press ESC to stop the format run )
)");
}

TEST(NewDisksScreens, DisketteWarningComposeRemovalAndCompletion) {
    ScreenRig rig;
    rig.keys("D2\rx").keys("k").keys("y").key(con::keyEsc);
    // The answers go to the two diskettes in turn: the first is not ready and gets the warning,
    // the second is ready and gets the removal line. Each is asked about once, so the warning's
    // key does not cause a second query.
    rig.os().driveAnswers({false, true});
    rig.runEdition(fixture::edition);
    const mem::Screen& warning = rig.screenAtRead(5);
    EXPECT_SCREEN(warning, R"(






             WARNING!  DRIVE B: DISKETTE FORMAT ERROR HAS OCCURRED!
             REMOVE THIS DISKETTE & SET ASIDE UNTIL RUN IS COMPLETE.
           IF YOU WISH, RETRY THE FORMAT WITH THIS DISK AT THAT TIME.
           (If you do not have a diskette in the drive, shame on you!)
 WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO CONTINUE...
)");
    // Row 7 is red and rows 8 to 10 have the run's cyan, but the key line on row 11 stays grey
    // because it is written as plain text on the cleared cells.
    EXPECT_COLOURS(warning, legend, R"(
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRggggggggggggg
gggggggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCgggggggggggg
gggggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCggggggggggg
gggggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCgggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg)");
    // The key line fills row 11 exactly: row 12 stays empty.
    EXPECT_EQ(warning.row(11).size(), 80u);
    EXPECT_EQ(warning.charAt(80, 11), '.');
    EXPECT_SCREEN(rig.screenAtPause(1), composeMyself);
    EXPECT_SCREEN(rig.screenAtPause(2), R"(









                        REMOVE FORMATTED DISKETTE FROM B:
)");
    // The third pause belongs to the run and not to a diskette: the completion line comes after
    // the pauses of both diskettes, and the first one counted although it failed its check.
    EXPECT_SCREEN(rig.screenAtPause(3), R"(






    NEW DISKETTES DONE.
)");
    EXPECT_EQ(rig.terminal().pauses(),
              (std::vector<uint32_t>{fixture::newDiskPause, fixture::newDiskPause, engine::completePauseTicks}));
    EXPECT_EQ(rig.os().queriedDrives(), "BB");
    // Back at the menu, drawn afresh.
    EXPECT_SCREEN(rig.screenAtRead(rig.reads()), fixtureMenu);
}

// The progress line of every command, as text.
std::vector<std::string> progressLines(ScreenRig& rig) {
    std::vector<std::string> lines;
    // Commands are numbered from 1, while the returned list starts at 0. Just row 10 is taken, so
    // the part of a long line that wraps onto row 11 is not in the result.
    for (int n = 1; n <= rig.commands(); ++n) lines.push_back(rig.screenAtCommand(n).row(10));
    return lines;
}

TEST(NewDisksCount, AnswersConvertToSixteenBitCountsShownAsTyped) {
    struct Case {
        const char* typed;
        int diskettes;
        const char* shownCount;  // between " OF " and the tail on the progress line
    };
    // Conversion skips leading blanks, stops at the first character that cannot belong to the
    // number and keeps 16 signed bits: 65537 - 65536 = 1 runs one diskette, while 40000 - 65536 =
    // -25536 is negative and runs none. In "- 5" the blank after the sign ends the number before
    // it has a digit. The shown count is left empty where no progress line appears.
    const Case cases[] = {
        {"3", 3, "3"},         {" 5", 5, " 5"},     {"5 disks", 5, "5 disks"}, {"65537", 1, "65537"},
        {"05", 5, "05"},       {"12abc", 12, "12abc"}, {"40000", 0, ""},      {"-2", 0, ""},
        {"0", 0, ""},          {"abc", 0, ""},      {"", 0, ""},               {"- 5", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("answer '") + c.typed + "'");
        ScreenRig rig;
        // One space per expected diskette answers its insert line, and the ESC is meant for the
        // menu. If the run took fewer or more diskettes than expected, the command count below
        // would differ.
        rig.keys("D").keys(answer(c.typed)).keys(std::string(static_cast<size_t>(c.diskettes), ' ')).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        EXPECT_EQ(rig.commands(), c.diskettes);
        EXPECT_EQ(rig.unusedKeys(), 0u);
        for (int n = 1; n <= rig.commands(); ++n)
            EXPECT_EQ(rig.screenAtCommand(n).row(10), "    -   FORMATTING DISKETTE # " + std::to_string(n) + " OF " +
                                                          c.shownCount + " ON DRIVE B:   -");
        // However the run ended, the menu is drawn afresh.
        EXPECT_SCREEN(rig.screenAtRead(rig.reads()), fixtureMenu);
        // A count of zero or less goes straight back to the menu, without even the completion line
        // and its pause.
        if (c.diskettes == 0) {
            EXPECT_TRUE(rig.terminal().pauses().empty());
            EXPECT_EQ(rig.os().queriedDrives(), "");
        }
    }
}

// The answer holds 65 characters: what is typed beyond them is not taken, and the progress
// line shows the 65 as typed.
TEST(NewDisksCount, TheAnswerHoldsSixtyFiveCharacters) {
    ScreenRig rig;
    // 70 characters are typed and 65 are held, the 1 and 64 of the x's. The number still converts
    // to 1, because it ends at the first x.
    const std::string typed = "1" + std::string(69, 'x');
    rig.keys("D").keys(answer(typed)).keys(" ").key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    // At Enter: the prompt fills row 7 to column 50, the echo goes on from column 51 and
    // wraps onto row 8.
    const mem::Screen& full = rig.screenAtRead(1 + 70 + 1);
    // Columns 51 to 80 take 30 characters, the 1 and 29 x's, and the other 35 wrap onto row 8: 30
    // + 35 = 65. The five keys beyond them are read but not echoed, which is why Enter is still
    // read 1 + 70 + 1 = 72.
    EXPECT_EQ(full.row(7), "                             HOW MANY DISKETTES?  1" + std::string(29, 'x'));
    EXPECT_EQ(full.row(8), std::string(35, 'x'));
    ASSERT_EQ(rig.commands(), 1);
    const mem::Screen& progress = rig.screenAtCommand(1);
    // The line starts at column 5 and is 112 characters long, so it runs over onto row 11. Joining
    // the two rows loses no blanks, as an x stands in column 80.
    EXPECT_EQ(progress.row(10) + progress.row(11),
              "    -   FORMATTING DISKETTE # 1 OF 1" + std::string(64, 'x') + " ON DRIVE B:   -");
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

TEST(NewDisksCount, EscAtTheCountPromptFormatsNothing) {
    ScreenRig rig;
    // The first ESC drops the 12 already typed and leaves the prompt; the second ends the program
    // at the menu.
    rig.keys("D12").key(con::keyEsc).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    EXPECT_EQ(rig.commands(), 0);
    EXPECT_SCREEN(rig.screenAtRead(rig.reads()), fixtureMenu);
}

TEST(NewDisksCount, ThousandsAreGroupedInTheNumberButTheCountStaysAsTyped) {
    ScreenRig rig;
    // The comma does not end the number here: the answer gives 1200 diskettes and not 1, so 1200
    // insert keys are needed.
    rig.keys("D").keys(answer("1,200")).keys(std::string(1200, ' ')).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    ASSERT_EQ(rig.commands(), 1200);
    // Reads: D, five characters and Enter, then one insert key per diskette.
    EXPECT_EQ(rig.screenAtRead(7 + 1000).row(10),
              "  INSERT BLANK DISKETTE NUMBER # 1,000 IN B: and PRESS ANY KEY TO BEGIN FORMAT.");
    // The insert key for diskette n is read 7 + n, so these two reads stand on either side of the
    // point where the comma appears. With five characters in the number the line ends at column
    // 79, still within row 10.
    EXPECT_EQ(rig.screenAtRead(7 + 999).row(10),
              "  INSERT BLANK DISKETTE NUMBER # 999 IN B: and PRESS ANY KEY TO BEGIN FORMAT.");
    const std::vector<std::string> lines = progressLines(rig);
    for (size_t n = 0; n < lines.size(); ++n) {
        ASSERT_NE(lines[n].find(" OF 1,200 ON DRIVE B:"), std::string::npos) << lines[n];
    }
    // Index 1199 is command 1200. The first number is grouped by the engine, and the second has
    // its comma because it was typed that way.
    EXPECT_EQ(lines[1199], "    -   FORMATTING DISKETTE # 1,200 OF 1,200 ON DRIVE B:   -");
}

TEST(NewDisksCount, AColourTagInTheAnswerColoursTheProgressLine) {
    ScreenRig rig;
    // The answer converts to 1 at the tag's bracket, but its whole text goes into the progress
    // line, where the tag is carried out as a colour change instead of being printed.
    rig.keys("D").keys(answer("1<RED>")).keys(" ").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    const mem::Screen& progress = rig.screenAtCommand(1);
    EXPECT_EQ(progress.row(10), "    -   FORMATTING DISKETTE # 1 OF 1 ON DRIVE B:   -");
    EXPECT_EQ(progress.attrAt(5, 10), con::attribute(3, 0));   // before the tag: the run's cyan
    // The count's 1 stands in column 36 and a blank in 37, so column 38 is the O of ON, the first
    // visible character after the tag.
    EXPECT_EQ(progress.attrAt(38, 10), con::attribute(4, 0));  // the tail after it: red
}

TEST(NewDisksStop, EscAtAnInsertLineEndsTheRunAtOnce) {
    struct Case {
        const char* insertKeys;
        int formatted;
    };
    for (const Case& c : {Case{"", 0}, Case{" ", 1}, Case{"  ", 2}}) {
        SCOPED_TRACE(c.formatted);
        ScreenRig rig;
        // The insert keys start that many diskettes, then one ESC answers the next insert line and
        // another ends the menu. With two spaces, the ESC meets the third and last insert line.
        rig.keys("D3\r").keys(c.insertKeys).key(con::keyEsc).key(con::keyEsc);
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        EXPECT_EQ(rig.commands(), c.formatted);
        // No completion line: the pauses are only those after each formatted diskette.
        EXPECT_EQ(rig.terminal().pauses(), std::vector<uint32_t>(static_cast<size_t>(c.formatted), fixture::newDiskPause));
        // The menu drawn afresh, as at the start.
        EXPECT_TRUE(sameCells(rig.screenAtRead(rig.reads()), rig.screenAtRead(1)));
    }
}

TEST(NewDisksVerdict, CodeZeroChecksTheDisketteAndEveryOtherCodeWarns) {
    struct Case {
        int exitCode;
        bool ready;
        const char* queried;
        const char* row10;  // during the pause after the diskette
    };
    const char* resume = "           The number of diskettes to format will continue as before.";
    // Readiness matters only after code 0. The row with code 3 and a drive that is not ready shows
    // this: the drive is not queried and the resume line appears, just as for a ready one.
    const Case cases[] = {
        {4, true, "", resume},
        {0, true, "B", "                        REMOVE FORMATTED DISKETTE FROM B:"},
        {1, true, "", resume},
        {-1, true, "", resume},  // cannot start: 1
        {3, false, "", resume},
        {5, true, "", resume},   // FORMAT declined
        {255, true, "", resume},
        {0, false, "B", "                     Please wait while I compose myself..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("exit code " + std::to_string(c.exitCode) + (c.ready ? ", ready" : ", not ready"));
        ScreenRig rig;
        rig.keys("D1\r ");
        // Both warnings wait for a key. Without the k, the ESC would answer the warning and the
        // menu would be left with no key.
        if (c.exitCode != 0 || !c.ready) rig.keys("k");
        rig.key(con::keyEsc);
        rig.os().exitCodes({c.exitCode});
        rig.os().driveAnswers({c.ready});
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        EXPECT_EQ(rig.os().queriedDrives(), c.queried);
        EXPECT_EQ(rig.screenAtPause(1).row(10), c.row10);
        EXPECT_EQ(rig.terminal().pauses(),
                  (std::vector<uint32_t>{fixture::newDiskPause, engine::completePauseTicks}));
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

TEST(NewDisksTypeAhead, AKeyTypedDuringFormatAnswersTheNextInsertLine) {
    ScreenRig rig;
    // Each call supplies the keys for one command, in order: the space arrives during the first
    // FORMAT and the ESC during the second. The last ESC is an ordinary key for the menu.
    rig.keys("D3\r ").typedDuringCommand(" ").typedDuringCommand({con::keyEsc}).key(con::keyEsc);
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    // The space typed during the first FORMAT starts the second; ESC typed during the second
    // ends the run before the third.
    EXPECT_EQ(rig.commands(), 2);
    EXPECT_NE(rig.screenAtRead(5).label.find("typed ahead"), std::string::npos);
    EXPECT_NE(rig.screenAtRead(6).label.find("typed ahead"), std::string::npos);
    // Four reads up to the first insert key, two answered from type-ahead and one at the menu make
    // 7. An insert line that discarded waiting keys would change this count.
    EXPECT_EQ(rig.reads(), 7);
    EXPECT_SCREEN(rig.screenAtRead(rig.reads()), fixtureMenu);
}

TEST(NewDisksTypeAhead, EveryKeyWaitDiscardsWhatWasTypedDuringFormat) {
    struct Case {
        int exitCode;
        bool ready;
    };
    for (const Case& c : {Case{4, true}, Case{0, false}}) {
        SCOPED_TRACE(c.exitCode);
        ScreenRig rig;
        // The two q's would answer the warning at once if they were kept. Both the format error
        // warning and the diskette warning throw them away first and wait for the k, unlike an
        // insert line.
        rig.keys("D1\r ").typedDuringCommand("qq").keys("k").key(con::keyEsc);
        rig.os().exitCodes({c.exitCode});
        rig.os().driveAnswers({c.ready});
        EXPECT_EQ(rig.runEdition(fixture::edition), 0);
        EXPECT_EQ(rig.terminal().discardedKeys(), 2);
        EXPECT_EQ(rig.unusedKeys(), 0u);
    }
}

TEST(NewDisksCursor, ShownForTheCountAndAgainAfterTheRun) {
    ScreenRig rig;
    rig.keys("2\r ").keys(" ");
    rig.perform([](con::Console& c, sys::Services& s) {
        // Puts the cursor in the state the menu leaves it in, so the visible cursor at the count
        // prompt is the job's own doing.
        c.hideCursor();
        engine::runNewDisksJob(c, s, fixture::edition, fixtureJobD());
    });
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    EXPECT_TRUE(rig.screenAtRead(1).cursorVisible);  // typing the count
    EXPECT_FALSE(rig.screenAtRead(3).cursorVisible);  // the insert line
    EXPECT_FALSE(rig.screenAtCommand(1).cursorVisible);
    EXPECT_FALSE(rig.screenAtPause(3).cursorVisible);  // the completion line
    EXPECT_TRUE(rig.terminal().cursorVisible());      // after the run
    EXPECT_EQ(rig.terminal().bells(), 3);             // before the prompt and after each diskette

    // An answer that gives no diskettes returns with the cursor hidden, unlike a completed run,
    // which shows it again. The menu that follows in a full run is drawn with a hidden cursor.
    for (const char* typed : {"0\r", "abc\r"}) {
        ScreenRig early;
        early.keys(typed);
        early.perform([](con::Console& c, sys::Services& s) {
            engine::runNewDisksJob(c, s, fixture::edition, fixtureJobD());
        });
        EXPECT_FALSE(early.terminal().cursorVisible()) << typed;
    }
    ScreenRig stopped;
    // One ESC is enough, as the job is called directly and no menu follows. Stopping at an insert
    // line also leaves the cursor hidden.
    stopped.keys("1\r").key(con::keyEsc);
    stopped.perform([](con::Console& c, sys::Services& s) {
        engine::runNewDisksJob(c, s, fixture::edition, fixtureJobD());
    });
    EXPECT_FALSE(stopped.terminal().cursorVisible());
}

TEST(NewDisksCommand, TheLineGoesToTheInterpreterUnchanged) {
    ScreenRig rig;
    rig.keys("D2\r  ").key(con::keyEsc);
    rig.runEdition(fixture::edition);
    // Asserted before the loop, which would pass without checking anything if no command had run.
    ASSERT_EQ(rig.os().runs().size(), 2u);
    for (const mem::CommandRun& run : rig.os().runs()) {
        // The line redirects input and output with < and >, which the command interpreter carries
        // out; FORMAT started directly would not get them applied.
        EXPECT_EQ(run.kind, mem::CommandRun::Kind::Interpreter);
        EXPECT_EQ(run.path, comspec);
        EXPECT_EQ(run.text, fixtureJobD().run.commandLine);
    }
    // The FORMAT runs with the progress screen standing and nothing typed in between.
    EXPECT_EQ(rig.terminal().handOffs(), 0);
}

TEST(NewDisksClassic, EveryDisketteEndsWithTheDoneLineWhateverTheExitCode) {
    const engine::Edition& classic = fixture::classic;
    for (int exitCode : {0, 4, 1}) {
        SCOPED_TRACE(exitCode);
        ScreenRig rig;
        // The first x passes the opening notice and the last one picks the Exit job, since ESC is
        // a wrong key in this table. There is no key for a warning in the script, as even codes 4
        // and 1 lead straight to the done line.
        rig.keys("x").keys("N2\r  ").keys("x");
        rig.os().exitCodes({exitCode, exitCode});
        EXPECT_EQ(rig.runEdition(classic), 0);
        EXPECT_EQ(rig.commands(), 2);
        EXPECT_EQ(rig.os().queriedDrives(), "");
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(rig.screenAtPause(n).row(10), "                   - DONE -  REMOVE FORMATTED DISKETTE FROM A:");
        EXPECT_EQ(rig.terminal().pauses(),
                  (std::vector<uint32_t>{fixture::classicPause, fixture::classicPause, engine::completePauseTicks}));
        EXPECT_EQ(rig.os().runs()[0].text, engine::findJob(classic, 'N')->run.commandLine);
        // Nothing in a classic run clears the keyboard, because neither of the warnings that do so
        // comes up.
        EXPECT_EQ(rig.terminal().discardedKeys(), 0);
    }
}

}  // namespace
}  // namespace screentest
