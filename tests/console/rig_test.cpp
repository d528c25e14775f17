// The memory platform the screen tests stand on: key script moments, end of input, the OS
// double, dumps and the picture comparison.
#include <string>

#include "console/cp437.hpp"
#include "platform/memory/expect.hpp"
#include "platform/memory/rig.hpp"

namespace {

// A program that reads keys until ESC, running a command after each 'c' and pausing after
// each 'p'; it records what it read.
struct Loop {
    std::string read;
    // ESC is the one way out of this loop. A script without one ends inside readKey instead, and
    // rig.run then gives 1 where a normal end gives the 0 returned here.
    uint8_t operator()(con::Console& c, mem::MemoryOs& os) {
        for (;;) {
            const con::Key k = c.readKey();
            if (k == con::keyEsc) return 0;
            // The key is recorded before its command or pause starts, so a 'c' stands ahead of the
            // keys typed while its command runs.
            read += static_cast<char>(k);
            if (k == 'c') os.runInterpreter("C:\\COMMAND.COM", "FORMAT B:");
            if (k == 'p') c.pause(5);
        }
    }
};

TEST(KeyScript, EachTypedAheadGroupWaitsForItsOwnMoment) {
    mem::MemoryRig rig;
    // The first 'c' runs a command, which releases "12"; the loop reads both, then the second 'c'
    // releases "3", and ESC ends it. Each group needs its own command, so the second is not
    // released along with the first.
    rig.keys("c").typedDuringCommand("12").keys("c").typedDuringCommand("3").key(con::keyEsc);
    Loop loop;
    // The lambda takes loop by reference, so what it read is still there to check after the run.
    EXPECT_EQ(rig.run([&](con::Console& c) { return loop(c, rig.os()); }), 0);
    EXPECT_EQ(loop.read, "c12c3");
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

// Script order is strict: a read that meets a group still waiting for its command does not
// skip it; no key will ever come, which is the end of input.
TEST(KeyScript, AReadBeforeTheMomentOfTheNextGroupIsTheEndOfInput) {
    mem::MemoryRig rig;
    // Only one 'c' is read, so one command runs and releases "12". The group "3" needs a second
    // command, and the keys that could lead on stand behind it.
    rig.keys("c").typedDuringCommand("12").typedDuringCommand("3").keys("p").key(con::keyEsc);
    Loop loop;
    EXPECT_EQ(rig.run([&](con::Console& c) { return loop(c, rig.os()); }), 1);
    EXPECT_EQ(loop.read, "c12");
    EXPECT_EQ(rig.outcome(), mem::Outcome::EndOfInput);
    // Left over are the '3', the 'p' and the ESC.
    EXPECT_EQ(rig.unusedKeys(), 3u);
}

TEST(KeyScript, ReadsFindTypedAheadKeysBeforeScriptedOnes) {
    mem::MemoryRig rig;
    // The command after 'c' releases "xy", which is read ahead of the scripted 'p'. The pause
    // after 'p' releases "z" ahead of 'q' in the same way.
    rig.keys("c").typedDuringCommand("xy").keys("p").typedDuringPause("z").keys("q").key(con::keyEsc);
    Loop loop;
    rig.run([&](con::Console& c) { return loop(c, rig.os()); });
    EXPECT_EQ(loop.read, "cxypzq");
    EXPECT_EQ(rig.unusedKeys(), 0u);
    EXPECT_EQ(rig.outcome(), mem::Outcome::Returned);
}

TEST(KeyScript, AReadWithNothingToDeliverEndsTheProgramWithExitCode1) {
    mem::MemoryRig rig;
    rig.keys("ab");
    Loop loop;
    EXPECT_EQ(rig.run([&](con::Console& c) { return loop(c, rig.os()); }), 1);
    EXPECT_EQ(rig.outcome(), mem::Outcome::EndOfInput);
    EXPECT_EQ(loop.read, "ab");
    // The read that finds nothing counts too: 'a', 'b' and the one that ends the run. It also
    // leaves a snapshot, whose label gives the reason.
    EXPECT_EQ(rig.reads(), 3);
    EXPECT_NE(rig.lastScreen().label.find("end of input"), std::string::npos) << rig.lastScreen().label;
}

TEST(KeyScript, TypedAheadKeysWhoseMomentNeverComesCountAsUnused) {
    mem::MemoryRig rig;
    // An 'a' starts no command, so "zz" is never released and blocks the ESC behind it: two keys
    // and one make the three unused.
    rig.keys("a").typedDuringCommand("zz").key(con::keyEsc);
    Loop loop;
    EXPECT_EQ(rig.run([&](con::Console& c) { return loop(c, rig.os()); }), 1);
    EXPECT_EQ(rig.unusedKeys(), 3u);
}

TEST(Snapshots, TakenAtReadsCommandsPausesAndQueriesInOrder) {
    mem::MemoryRig rig;
    rig.keys("c").key(con::keyEsc);
    // The reply is set up before the run: exit code 0, and the text that the command writes to the
    // screen.
    rig.os().reply(0, "output\r\n");
    rig.perform([&](con::Console& c) {
        c.clearScreen(7, 0);
        c.say("prompt: ");
        c.readKey();
        c.say("pressed");
        rig.os().runInterpreter("C:\\COMMAND.COM", "FORMAT B:");
        c.pause(3);
        rig.os().freeSpace('B');
        c.readKey();
    });
    const auto& shots = rig.terminal().snapshots();
    // An ASSERT, since the lines below index the list and must not run when it is shorter.
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(shots[0].label, "read #1 -> 'c'");
    EXPECT_EQ(shots[1].label, "command #1: FORMAT B:");
    EXPECT_EQ(shots[2].label, "pause #1 (3 ticks)");
    EXPECT_EQ(shots[3].label, "query #1: drive B ready");
    EXPECT_EQ(shots[4].label, "read #2 -> ESC");
    EXPECT_EQ(rig.screenAtRead(1).row(1), "prompt:") << "the screen before the key is handled";
    // "prompt: " takes columns 1 to 8, so the cursor waits in column 9. The row text above has
    // lost its trailing blank, and the cursor shows that it was written.
    EXPECT_EQ(rig.screenAtRead(1).cursorColumn, 9);
    // A command's snapshot is taken after its output has been written, which is why "output"
    // already follows "pressed" here.
    EXPECT_SCREEN(rig.screenAtCommand(1), "prompt: pressedoutput\n");
    // The query comes after the pause of 3 ticks, so its snapshot carries that time.
    EXPECT_EQ(rig.screenAtQuery(1).ticks, 3u);
    // Addresses are compared, not contents: both calls must refer to the same stored snapshot.
    EXPECT_EQ(&rig.lastScreen(), &rig.screenAtRead(2));
    // The word is still on the screen in the later snapshots, so this also checks that the
    // earliest match is returned.
    EXPECT_EQ(rig.snapshotWith("pressed"), &rig.screenAtCommand(1));
    EXPECT_EQ(rig.snapshotWith("absent"), nullptr);
    // Reads are numbered from 1 and there were two, so a third is out of range.
    EXPECT_THROW(rig.screenAtRead(3), std::out_of_range);
}

TEST(MemoryOs, RecordsRunsAndAnswersFromTheScript) {
    mem::MemoryRig rig;
    // exitCodes and reply feed one queue: the first two runs take 4 and -1, the third takes 2
    // along with the typed key 'k'. Runs of both kinds draw from it in call order.
    rig.os().exitCodes({4, -1}).reply(2, "", "k");
    auto& os = rig.os();
    EXPECT_EQ(os.runInterpreter("C:\\COMMAND.COM", "FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"), 4);
    EXPECT_EQ(os.runFile("C:\\DOS\\FORMAT.COM", " A:/U/S"), -1);
    EXPECT_EQ(os.runInterpreter("C:\\COMMAND.COM", "DIR A:/W/A"), 2);
    EXPECT_EQ(os.runInterpreter("C:\\COMMAND.COM", "VER"), 0) << "replies used up: 0";
    ASSERT_EQ(os.runs().size(), 4u);
    EXPECT_EQ(os.runs()[1].kind, mem::CommandRun::Kind::File);
    EXPECT_EQ(os.runs()[1].path, "C:\\DOS\\FORMAT.COM");
    EXPECT_EQ(os.runs()[1].text, " A:/U/S");
    // commandLines lists both kinds of run, with the leading blank of a file's arguments kept;
    // interpreterLines below leaves out the runFile entry.
    EXPECT_EQ(os.commandLines(), (std::vector<std::string>{"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL", " A:/U/S",
                                                            "DIR A:/W/A", "VER"}));
    EXPECT_EQ(os.interpreterLines(), (std::vector<std::string>{"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL",
                                                                "DIR A:/W/A", "VER"}));
    EXPECT_EQ(rig.terminal().unusedKeys(), 1u) << "the third command's typed key waits in the type-ahead";
    EXPECT_EQ(rig.commands(), 4);
}

TEST(MemoryOs, DriveAnswersAndQueryCounts) {
    mem::MemoryRig rig;
    auto& os = rig.os();
    // The answers form one queue for all drives, used in call order: B gets false, A gets true,
    // and B gets the second false.
    os.driveAnswers({false, true, false});
    EXPECT_FALSE(os.freeSpace('B'));
    EXPECT_TRUE(os.freeSpace('a'));
    EXPECT_FALSE(os.freeSpace('B'));
    EXPECT_TRUE(os.freeSpace('B')) << "answers used up: ready";
    // The counts treat 'a' and 'A' as one drive, while queriedDrives keeps each letter as it was
    // passed.
    EXPECT_EQ(os.driveQueries('B'), 3);
    EXPECT_EQ(os.driveQueries('A'), 1);
    EXPECT_EQ(os.queriedDrives(), "BaBB");
}

TEST(MemoryOs, EnvironmentAndFilesIgnoreCase) {
    mem::MemoryRig rig;
    auto& os = rig.os();
    os.setEnvironment("ComSpec", "C:\\COMMAND.COM").setEnvironment("PATH", "C:\\DOS;C:\\BIN");
    os.addFile("C:\\DOS", "FORMAT.COM").addFile("", "KELTRO.BAT").addFile("A:", "X.EXE");
    EXPECT_STREQ(os.environment("COMSPEC"), "C:\\COMMAND.COM");
    EXPECT_STREQ(os.environment("path"), "C:\\DOS;C:\\BIN");
    EXPECT_EQ(os.environment("TEMP"), nullptr);
    // Setting a name in another case replaces the entry made as "ComSpec"; it does not add a
    // second one.
    os.setEnvironment("comspec", "D:\\4DOS.COM");
    EXPECT_STREQ(os.environment("COMSPEC"), "D:\\4DOS.COM");
    os.unsetEnvironment("COMSPEC");
    EXPECT_EQ(os.environment("ComSpec"), nullptr);

    char path[64];
    ASSERT_TRUE(os.findFile("c:\\dos", "format.com", path, sizeof path));
    // The path comes back in the spelling given to addFile, not in that of the search.
    EXPECT_STREQ(path, "C:\\DOS\\FORMAT.COM");
    ASSERT_TRUE(os.findFile("", "keltro.bat", path, sizeof path));
    EXPECT_STREQ(path, "KELTRO.BAT");
    ASSERT_TRUE(os.findFile("a:", "x.exe", path, sizeof path));
    // The separator is put in only where it is needed: none after a colon here, and none after the
    // empty directory above.
    EXPECT_STREQ(path, "A:X.EXE");
    EXPECT_FALSE(os.findFile("C:\\BIN", "FORMAT.COM", path, sizeof path));
    // "C:\DOS\FORMAT.COM" has 17 characters, and the closing NUL makes 18, so the size passed must
    // count the NUL.
    EXPECT_FALSE(os.findFile("C:\\DOS", "FORMAT.COM", path, 17)) << "18 bytes do not fit in 17";
    EXPECT_TRUE(os.findFile("C:\\DOS", "FORMAT.COM", path, 18));
}

TEST(MemoryOs, SeparatorsAreSettable) {
    mem::MemoryRig rig;
    auto& os = rig.os();
    EXPECT_EQ(os.pathListSeparator(), ';');
    EXPECT_EQ(os.directorySeparator(), '\\');
    EXPECT_FALSE(os.bareProgramNames());
    // The directory separator set here is the one findFile puts between directory and name.
    // Changing it leaves the search blind to case, as "FORMAT" still finds "format".
    os.setPathListSeparator(':').setDirectorySeparator('/').setBareProgramNames(true).addFile("/usr/bin", "format");
    char path[64];
    ASSERT_TRUE(os.findFile("/usr/bin", "FORMAT", path, sizeof path));
    EXPECT_STREQ(path, "/usr/bin/format");
    EXPECT_EQ(os.pathListSeparator(), ':');
    EXPECT_TRUE(os.bareProgramNames());
}

TEST(MemoryOs, OutputIsWrittenAtTheCursorKeepingColoursAndScrolling) {
    mem::MemoryRig rig;
    rig.os().reply(0, "Insert new diskette for drive A:\r\nand press ENTER when ready...\a");
    // This second reply waits in the queue for the DIR command in the second perform.
    rig.os().reply(0, std::string("ab\r\n") + std::string(20, '\n') + "   c");
    rig.perform([&](con::Console& c) {
        c.clearScreen(2, 0);
        c.locate(1, 6);
        rig.os().runFile("C:\\DOS\\FORMAT.COM", " A:/U/S");
    });
    EXPECT_SCREEN(rig.screenAtCommand(1), R"(





Insert new diskette for drive A:
and press ENTER when ready...)");
    // Output takes the colour already in the cells, here the 2 on 0 of clearScreen.
    EXPECT_EQ(rig.screen().attrAt(1, 6), 0x02);
    EXPECT_EQ(rig.terminal().bells(), 1);
    // The last line has 29 characters, so the cursor ends in column 30; the bell at its end is
    // counted but takes up no cell.
    EXPECT_EQ(rig.terminal().cursorColumn(), 30);
    EXPECT_EQ(rig.terminal().cursorRow(), 7);
    EXPECT_EQ(rig.console().cursorRow(), 6) << "the console learns the cursor only by resync";

    rig.perform([&](con::Console&) { rig.os().runInterpreter("C:\\COMMAND.COM", "DIR A:/W/A"); });
    // From row 8, twenty line feeds reach row 25 after 17 and scroll three times.
    const mem::Screen s = rig.screen();
    // The screen and cursor carry over from the first perform, so "ab" lands right behind the
    // prompt on row 7. Three scrolls then lift that row to row 4.
    EXPECT_EQ(s.row(4), "and press ENTER when ready...ab");
    EXPECT_EQ(s.row(25), "   c");
    EXPECT_EQ(s.attrAt(1, 25), 0x02) << "scrolled in the colour under the cursor";
    EXPECT_EQ(rig.terminal().scrolls(), 3);
}

TEST(MemoryOs, PrintWritesLikeAProgramAndIsRecorded) {
    mem::MemoryRig rig;
    rig.os().print("Unable to run FORMAT A:\r\n");
    EXPECT_EQ(rig.screen().row(1), "Unable to run FORMAT A:");
    EXPECT_EQ(rig.terminal().cursorRow(), 2);
    EXPECT_EQ(rig.os().printed(), std::vector<std::string>{"Unable to run FORMAT A:\r\n"});
}

TEST(MemoryOs, OneAllocationThatCanFail) {
    mem::MemoryRig rig;
    auto& os = rig.os();
    void* block = os.allocate(4000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(os.blocksHeld(), 1u);
    os.release(block);
    EXPECT_EQ(os.blocksHeld(), 0u);
    EXPECT_THROW(os.release(block), std::logic_error) << "released twice";
    // The failure applies to the next request, which still counts as an allocation and has its
    // size recorded.
    os.failAllocation();
    EXPECT_EQ(os.allocate(4000), nullptr);
    EXPECT_EQ(os.allocations(), 2);
    EXPECT_EQ(os.allocationSizes(), (std::vector<uint16_t>{4000, 4000}));
    os.shrinkMemory();
    EXPECT_EQ(os.shrinks(), 1);
}

TEST(MemoryOs, TerminateEndsTheRunWithItsCodeAndMessage) {
    mem::MemoryRig rig;
    // The lambda returns nothing; the code comes from terminate, and perform hands it on as its
    // result.
    const int code = rig.perform([&](con::Console& c) {
        c.say("before");
        rig.os().terminate(8, "Not enough memory to open the reformat menu.");
    });
    EXPECT_EQ(code, 8);
    EXPECT_EQ(rig.outcome(), mem::Outcome::Terminated);
    ASSERT_TRUE(rig.programEnd().has_value());
    EXPECT_TRUE(rig.programEnd()->hasMessage);
    EXPECT_EQ(rig.programEnd()->message, "Not enough memory to open the reformat menu.");
    EXPECT_EQ(rig.screen().row(1), "before");
}

TEST(Dump, TextShowsCodePage437AsUtf8) {
    mem::MemoryRig rig;
    const char row1[] = {0x01, 0x02, 0x0A, 0x1F, 0x7F, '\xB0', '\xDB', '\xFE', '\xAB', '\xAC', 0};
    // poke puts the code straight into the cell, so 0x0A shows as a character and moves no cursor.
    // The loop stops at 0, which is why the NUL cell is set separately below.
    for (int i = 0; row1[i] != 0; ++i) rig.terminal().poke(i + 1, 1, con::Cell{static_cast<uint8_t>(row1[i]), 7});
    rig.terminal().poke(1, 2, con::Cell{0, 7});
    rig.terminal().poke(2, 2, con::Cell{'x', 7});
    rig.terminal().poke(80, 25, con::Cell{'z', 7});
    const mem::Screen s = rig.screen();
    EXPECT_EQ(s.row(1), "☺☻◙▼⌂░█■½¼");
    EXPECT_EQ(s.row(2), " x") << "NUL shows as a blank";
    // Row 2 and row 25 are 23 line breaks apart. Blanks are dropped at the end of a row but kept
    // before the 'z' in column 80.
    EXPECT_EQ(s.text(), "☺☻◙▼⌂░█■½¼\n x" + std::string(23, '\n') + std::string(79, ' ') + "z");
    EXPECT_EQ(mem::fromCp437(u8"═║╔╗╚╝"_cp), "═║╔╗╚╝");
}

TEST(Dump, ColoursUseTheLegendAndMarkTheRest) {
    mem::MemoryRig rig;
    rig.terminal().poke(1, 1, con::Cell{'a', 0x1E});
    rig.terminal().poke(2, 1, con::Cell{'a', 0x9E});
    rig.terminal().poke(3, 1, con::Cell{'a', 0x4F});
    // The fourth value asks for blink: 0x9E is 0x1E with the blink bit 0x80 set, so it matches 'Y'
    // and not 'y'. 0x4F has no entry and shows as '?'.
    const mem::Legend legend = {{'.', 7, 0}, {'y', 14, 1}, {'Y', 14, 1, true}};
    EXPECT_EQ(rig.screen().colourRow(1, legend), "yY?" + std::string(77, '.'));
    // There are 25 rows of 80 cells with a newline between rows but none after the last. Unlike
    // text rows, colour rows are not trimmed.
    EXPECT_EQ(rig.screen().colours(legend).size(), 25u * 81u - 1u);
    EXPECT_EQ(rig.screen().attrAt(3, 1), 0x4F);
    EXPECT_EQ(rig.screen().charAt(3, 1), 'a');
    EXPECT_THROW(rig.screen().attrAt(81, 1), std::out_of_range);
}

TEST(Picture, TrailingBlanksAndLeftOutBottomRowsAreTolerated) {
    // One newline in the text and 23 after it separate 25 rows, a full screen.
    const std::string dump = "a\n b" + std::string(23, '\n');
    // A result that tests true is a mismatch report; an empty one means that the picture fits.
    EXPECT_FALSE(mem::pictureMismatch(dump, "\na   \n b\n", "t"));
    EXPECT_FALSE(mem::pictureMismatch(dump, "a\n b", "t"));
    EXPECT_TRUE(mem::pictureMismatch(dump, "\na\n b\nc\n", "t")) << "a left-out row must be blank";
    EXPECT_TRUE(mem::pictureMismatch(dump, "\n\na\n b\n", "t")) << "only one leading newline is ignored";
    // One newline is dropped as the leading one, and the other 25 still separate 26 rows.
    EXPECT_TRUE(mem::pictureMismatch(dump, std::string(26, '\n'), "t")) << "more rows than the screen";
}

TEST(Picture, ReportShowsBothScreensAndMarksTheDifferingRows) {
    const std::string dump = "left\nsame" + std::string(23, '\n');
    const auto report = mem::pictureMismatch(dump, "\nright\nsame\n", "title");
    ASSERT_TRUE(report);
    EXPECT_NE(report->find("title"), std::string::npos);
    // A star marks a row that differs, and a row that agrees has a blank in its place, as row 2
    // below.
    EXPECT_NE(report->find("* 1 |left"), std::string::npos) << *report;
    EXPECT_NE(report->find("| |right\n"), std::string::npos) << *report;
    EXPECT_NE(report->find("  2 |same"), std::string::npos) << *report;
    // The report also holds the actual screen as a raw string literal, the form in which the tests
    // write their pictures.
    EXPECT_NE(report->find("R\"(\nleft\nsame\n)\""), std::string::npos) << *report;
}

}  // namespace
