// FORMAT run as the tables run it, on real image files with the real mtools.
#include "onpath.hpp"
#include "world.hpp"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class Format : public ::testing::Test {
protected:
    World w;
    // The size comes from the file system and not from mtools, so it checks the image
    // independently of what its boot sector claims.
    uint64_t size(char drive) { return std::filesystem::file_size(w.image(drive)); }
    std::string minfo(char drive) { return w.tool({"minfo", std::string(1, char(drive - 'A' + 'a')) + ":"}).out; }
    // The check rests on the mformat command line that minfo prints for a disk. For 80, 2 and 9 it
    // looks for "mformat -t 80 -h 2 -s 9"; an image without a readable format gives no such line,
    // so the result is false.
    bool geometry(char drive, int tracks, int heads, int sectors) {
        std::string info = minfo(drive);
        return info.find("mformat -t " + std::to_string(tracks) + " -h " + std::to_string(heads) + " -s " +
                         std::to_string(sectors)) != std::string::npos;
    }
    // Tells whether an image was left untouched or unformatted: one nonzero byte is enough to make
    // it false. An empty file counts as all zero too.
    bool allZero(char drive) {
        std::string data = w.dir.read(std::string(1, char(drive - 'A' + 'a')) + ".img");
        return data.find_first_not_of('\0') == std::string::npos;
    }
};

TEST_F(Format, FullFormatMakesANewDisketteOfTheAskedSize) {
    Outcome o = w.command("FORMAT B:/U/F:720 < C:\\KELTRO.DAT");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(size('B'), 737280u);
    EXPECT_TRUE(geometry('B', 80, 2, 9)) << minfo('B');
    Outcome fsck = w.tool({"fsck.fat", "-n", w.image('B')});
    EXPECT_EQ(fsck.code, 0) << fsck.out;
    // The questions come in DOS's order, each answered by one line of the answer file.
    size_t insert = o.out.find("Insert new diskette for drive B:\nand press ENTER when ready...");
    size_t formatting = o.out.find("Formatting 720K\n");
    size_t complete = o.out.find("Format complete.\n");
    size_t label = o.out.find("Volume label (11 characters, ENTER for none)? ");
    // 730,112 is the data area, not the image size: 713 clusters of 1024 bytes remain of the
    // 737,280 once boot sector, FATs and root directory are taken off.
    size_t total = o.out.find("     730,112 bytes total disk space\n");
    size_t another = o.out.find("Format another (Y/N)? ");
    // A text that was not found has the position npos, the largest size_t, so it fails as the left
    // side of a comparison. The last text stands only on the right side, where npos would pass,
    // and so needs its own check below.
    EXPECT_LT(insert, formatting);
    EXPECT_LT(formatting, complete);
    EXPECT_LT(complete, label);
    EXPECT_LT(label, total);
    EXPECT_LT(total, another);
    EXPECT_NE(another, std::string::npos) << o.out;
}

TEST_F(Format, SizesFromEverySwitchAndFromTheDrive) {
    // The bytes follow from tracks x 2 heads x sectors x 512, so 80 tracks of 15 sectors give
    // 1,228,800. Rows without a size switch expect the drive's own capacity, and the last row
    // shows that letters, switches and decimal sizes work in lower case.
    struct {
        const char* args;
        char drive;
        uint64_t bytes;
        int tracks, sectors;
    } cases[] = {
        {"A:/U", 'A', 1228800, 80, 15},  // the 1.2 MB drive's own capacity
        {"B:/U", 'B', 1474560, 80, 18},
        {"A:/U/F:360", 'A', 368640, 40, 9},
        {"A:/4", 'A', 368640, 40, 9},
        {"B:/T:80/N:9", 'B', 737280, 80, 9},
        {"b:/f:1.44", 'B', 1474560, 80, 18},
    };
    // The rows share one World, so a later row formats over the image an earlier one left: A: goes
    // from 1.2 MB to 360 KB and must shrink.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome o = w.format({c.args}, kAnswers);
        ASSERT_EQ(o.code, 0) << o.out;
        EXPECT_EQ(size(c.drive), c.bytes);
        EXPECT_TRUE(geometry(c.drive, c.tracks, 2, c.sectors)) << minfo(c.drive);
    }
}

TEST_F(Format, WithoutASettingTheImageSizeDecidesOrItIsAnError) {
    // With the variable gone FORMAT has no capacity for A:, and the image as World made it does
    // not settle the size either, hence the 4.
    w.env.erase("KELTRO_CAPACITY_A");
    Outcome unknown = w.format({"A:"}, kAnswers);
    EXPECT_EQ(unknown.code, 4);
    EXPECT_NE(unknown.out.find("set KELTRO_CAPACITY_A"), std::string::npos) << unknown.out;
    // 1,474,560 bytes is 80 x 2 x 18 x 512, a size that stands for exactly one layout, so the same
    // command now succeeds without the variable.
    std::filesystem::resize_file(w.image('A'), 1474560);
    EXPECT_EQ(w.format({"A:"}, kAnswers).code, 0);
    EXPECT_TRUE(geometry('A', 80, 2, 18));
}

TEST_F(Format, QuickFormatKeepsTheGeometryAndEmptiesTheDisk) {
    // 720 KB differs from the 1.44 MB this drive takes by default, so a quick format that fell
    // back to the default would show up in the size and geometry checks.
    ASSERT_EQ(w.format({"B:/U/F:720"}, kAnswers).code, 0);
    w.dir.write("DATA.TXT", "old data");
    ASSERT_EQ(w.tool({"mcopy", w.dir / "DATA.TXT", "b:DATA.TXT"}).code, 0);
    Outcome o = w.command("FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL");
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(size('B'), 737280u);  // not the drive's 1.44 MB
    EXPECT_TRUE(geometry('B', 80, 2, 9));
    EXPECT_EQ(w.tool({"mdir", "b:"}).out.find("DATA"), std::string::npos);
    EXPECT_EQ(w.tool({"fsck.fat", "-n", w.image('B')}).code, 0);
    // The run above sent its output to NUL, so a second quick format is needed to see the message.
    Outcome shown = w.format({"B:/Q/U"}, kAnswers);
    EXPECT_NE(shown.out.find("QuickFormatting 720K\n"), std::string::npos) << shown.out;
}

// The editions take an unchanged serial for a FORMAT that never ran, so every FORMAT writes
// one the diskette did not have: reformats of one diskette, and diskettes formatted within
// the same second (mtools' own choice repeats then), each get a serial of their own.
TEST_F(Format, EveryFormatWritesASerialOfItsOwn) {
    auto serial = [&](char drive) {
        const std::string info = minfo(drive);
        const size_t at = info.find("serial number: ");
        return at == std::string::npos ? std::string() : info.substr(at + 15, 8);
    };
    std::vector<std::string> seen;
    for (const char* args : {"B:/U/F:720", "B:/Q/U", "B:/Q/U", "B:/U/F:720", "A:/U", "A:/Q/U"}) {
        ASSERT_EQ(w.format({args}, kAnswers).code, 0) << args;
        const std::string now = serial(args[0]);
        ASSERT_EQ(now.size(), 8u) << args << "\n" << minfo(args[0]);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), now), 0) << args << " repeated the serial " << now;
        seen.push_back(now);
    }
}

TEST_F(Format, QuickFormatOfAnUnformattedDisketteOffersAFullOne) {
    // The file now has a valid 1.2 MB size but still no file system in it, which is what a quick
    // format needs to find.
    std::filesystem::resize_file(w.image('A'), 1228800);
    // The answer file's lines answer no (an empty line asks again, then N).
    Outcome no = w.format({"A:/Q/U"}, kAnswers);
    EXPECT_EQ(no.code, 5);
    EXPECT_NE(no.out.find("Invalid existing format.\nThis disk cannot be QuickFormatted.\n"
                          "Proceed with Unconditional Format (Y/N)? "),
              std::string::npos)
        << no.out;
    // Declining the offer must leave the diskette unwritten.
    EXPECT_TRUE(allZero('A'));
    // The one line answers the insert prompt and the input ends at the Y/N question. End of input
    // counts as no here, so nothing is formatted without a clear yes.
    Outcome eof = w.format({"A:/Q/U"}, "\n");
    EXPECT_EQ(eof.code, 5);
    // The lines answer in turn: diskette inserted, Y to the full format, no label, N to another.
    Outcome yes = w.format({"A:/Q/U"}, "\nY\n\nN\n");
    EXPECT_EQ(yes.code, 0) << yes.out;
    EXPECT_TRUE(geometry('A', 80, 2, 15));
    // A quick format at another size than the diskette has is no quick format either.
    Outcome differs = w.format({"A:/Q/F:360"}, kAnswers);
    EXPECT_EQ(differs.code, 5);
    EXPECT_NE(differs.out.find("Existing format differs from that specified."), std::string::npos);
}

TEST_F(Format, FatalErrorsEndWithFour) {
    // The name is more than a label for messages: rows whose name starts with "read-only" get an
    // extra check that the image kept its bytes.
    struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void(World&)> setUp;
        const char* message;
    } cases[] = {
        {"no diskette", {"A:/U"}, [](World& w) { std::filesystem::remove(w.image('A')); },
         "Not ready - no diskette in drive A:"},
        {"read-only image", {"B:/U/F:720"},
         [](World& w) { std::filesystem::permissions(w.image('B'), std::filesystem::perms::owner_read); },
         "Write protect error\nFormat terminated.\n"},
        {"read-only, quick", {"B:/Q/U"},
         [](World& w) { std::filesystem::permissions(w.image('B'), std::filesystem::perms::owner_read); },
         "Write protect error\nFormat terminated.\n"},
        {"unknown drive", {"Q:/U"}, [](World&) {}, "Invalid drive specification\n"},
        {"size the drive cannot take", {"A:/F:1440"}, [](World&) {}, "Parameters not supported by drive.\n"},
        {"bad switch", {"A:/Z"}, [](World&) {}, "Invalid switch - /Z\n"},
        {"no drive", {"/U"}, [](World&) {}, "Required parameter missing\n"},
        {"a folder as the image", {"A:/U"},
         [](World& w) {
             // The file has to go first, because a directory cannot be created under a name that
             // is taken.
             std::filesystem::remove(w.image('A'));
             std::filesystem::create_directory(w.image('A'));
         },
         "is neither a diskette image nor a floppy drive"},
        {"no mformat", {"A:/U"},
         [](World& w) {
             // Everything else of mtools is there: the drive map can be read, mformat is missing.
             std::filesystem::create_symlink(onPath("mtoolstest"), w.dir.path / "bin" / "mtoolstest");
             // PATH is replaced, not extended, so an mformat installed elsewhere on the machine
             // cannot be found.
             w.env["PATH"] = w.dir / "bin";
         },
         "mformat was not found on PATH"},
    };
    // Each row gets its own World, since the set-ups delete images, take away permissions or
    // change PATH, and that would spoil the rows after them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        // The filler is neither zeros nor a format, so any write to the image in the read-only
        // rows changes it visibly.
        fresh.dir.write("b.img", std::string(1000, 'x'));
        c.setUp(fresh);
        Outcome o = fresh.format(c.args, kAnswers);
        EXPECT_EQ(o.code, 4);
        EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
        if (std::string(c.name).rfind("read-only", 0) == 0) EXPECT_EQ(fresh.dir.read("b.img"), std::string(1000, 'x'));
    }
}

TEST_F(Format, EndOfInputTakesTheDefaults) {
    // With no input at all, each question meets end of input at once. The format still goes
    // through with 0, unlike the Y/N offer after a failed quick format, where end of input means
    // no.
    Outcome o = w.format({"B:/U/F:720"}, "");
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_TRUE(geometry('B', 80, 2, 9));
}

TEST_F(Format, LabelFromTheQuestionOrTheSwitch) {
    // The label is typed in lower case and stored in upper case, padded with blanks to 11
    // characters: "WORK DISK" has 9, so two blanks follow.
    ASSERT_EQ(w.format({"B:/F:720"}, "\nwork disk\nN\n").code, 0);
    EXPECT_NE(minfo('B').find("disk label=\"WORK DISK  \""), std::string::npos) << minfo('B');
    // /V answers the label question beforehand, so the input is one line shorter: the insert
    // prompt, then N.
    ASSERT_EQ(w.format({"B:/F:720/V:SPARE"}, "\nN\n").code, 0);
    EXPECT_NE(minfo('B').find("disk label=\"SPARE      \""), std::string::npos);
    // A*B is refused and the question comes again, so GOOD is read as the second answer to it and
    // not as the answer to the next question.
    Outcome bad = w.format({"B:/F:720"}, "\nA*B\nGOOD\nN\n");
    EXPECT_NE(bad.out.find("Invalid characters in volume label"), std::string::npos);
    EXPECT_NE(minfo('B').find("GOOD"), std::string::npos);
}

// An answer is at most a DOS input line (127 characters); the rest of a longer line is no
// answer to the next question. From a file FORMAT leaves the input just after the lines it
// asked for (what follows is for whoever reads next); from a pipe as from a file the next
// answer is the next line. Megabytes without a line end are simply the end of the answers.
TEST_F(Format, AnswersAreDosLinesAndTheRestIsDropped) {
    const std::string longLine = std::string(127, 'x') + "LABELWORDS" + std::string(300000, 'y');
    struct {
        const char* name;
        const char* how;  // FORMAT's input, in the shell
        std::string input;
        const char* label;  // as minfo shows it; "" for none
        std::string rest;   // what a reader after FORMAT gets
    } cases[] = {
        {"a file", "format B:/F:720 < in", "", "GOOD       ", ""},
        {"a file, then its reader", "{ format B:/F:720; cat; } < in", longLine + "\r\nGOOD\r\nN\r\nnext\r\n", "GOOD       ",
         "next\r\n"},
        {"a pipe", "cat in | format B:/F:720", longLine + "\r\nGOOD\r\nN\r\n", "GOOD       ", ""},
        {"no line end at all", "{ format B:/F:720; cat; } < in", std::string(8 << 20, 'z'), "", ""},
    };
    cases[0].input = longLine + "\r\nGOOD\r\nN\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        fresh.dir.write("c/in", c.input);
        fresh.env["PATH"] = std::filesystem::path(FORMAT_BIN).parent_path().string() + ":" + fresh.env["PATH"];
        Outcome o = fresh.run({"/bin/sh", "-c", c.how}, "", fresh.dir / "c");
        EXPECT_EQ(o.code, 0) << o.out.substr(0, 2000);
        std::string info = fresh.tool({"minfo", "b:"}).out;
        if (*c.label) EXPECT_NE(info.find(std::string("disk label=\"") + c.label + "\""), std::string::npos) << info;
        else EXPECT_EQ(info.find("disk label=\"LABEL"), std::string::npos) << info;
        EXPECT_EQ(o.out.find("LABELWORDS"), std::string::npos) << "the rest of the long line was taken as an answer";
        EXPECT_EQ(o.out.find("yyyyyyyy"), std::string::npos);
        if (!c.rest.empty()) EXPECT_EQ(o.out.substr(o.out.size() - c.rest.size()), c.rest);
    }
}

// The rest of an over-long line goes in large reads, not a read per byte (50 MB without a line
// end once took 18 s): counted by strace, where there is one.
TEST_F(Format, TheRestOfALongLineIsDroppedInLargeReads) {
    const std::string strace = onPath("strace");
    if (strace.empty()) GTEST_SKIP() << "strace is not installed";
    w.dir.write("c/in", std::string(1 << 20, 'z'));
    // The leak check of a sanitizer build cannot run under strace.
    const char* asan = std::getenv("ASAN_OPTIONS");
    w.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":detect_leaks=0";
    Outcome o = w.run({"/bin/sh", "-c", "exec \"$0\" -o ../reads -e trace=read \"$1\" B:/F:720 < in", strace, FORMAT_BIN}, "",
                      w.dir / "c");
    ASSERT_EQ(o.code, 0) << o.out;
    std::string trace = w.dir.read("reads");
    size_t fromInput = 0;
    for (size_t at = 0; (at = trace.find("read(0,", at)) != std::string::npos; ++at) ++fromInput;
    EXPECT_GT(fromInput, 0u) << trace.substr(0, 2000);
    // A DOS line a byte at a time, then 64 KB reads: a few hundred at most.
    EXPECT_LT(fromInput, 400u);
}

TEST_F(Format, FormatAnotherAsksForTheNextDiskette) {
    // Two rounds of three answers: insert, label and Y, then insert, label and N.
    Outcome o = w.format({"B:/F:720"}, "\n\nY\n\n\nN\n");
    EXPECT_EQ(o.code, 0);
    size_t first = o.out.find("Insert new diskette");
    EXPECT_NE(o.out.find("Insert new diskette", first + 1), std::string::npos) << o.out;
}

TEST_F(Format, SystemFilesFromTheConfiguredFolder) {
    std::string boot(512, '\0');
    // The first 0x3E bytes stay zero. They are where a FAT boot sector keeps its jump and disk
    // parameters, which must come from the new format and not from this file.
    for (size_t i = 0x3E; i < 0x1FE; ++i) boot[i] = char(0x90);  // a recognisable boot program
    boot[0x1FE] = char(0x55);
    boot[0x1FF] = char(0xAA);
    w.dir.write("sys/BOOTSECT.BIN", boot);
    w.dir.write("sys/command.com", "shell");
    w.dir.write("sys/MSDOS.SYS", "dos");
    w.dir.write("sys/IO.SYS", "bios");
    w.env["KELTRO_SYSTEM_FILES"] = w.dir / "sys";
    Outcome o = w.format({"A:/U/S"}, kAnswers);
    ASSERT_EQ(o.code, 0) << o.out;
    EXPECT_NE(o.out.find("Format complete.\nSystem transferred\n"), std::string::npos) << o.out;
    std::string listing = w.command("DIR A:/W/A").out;
    size_t io = listing.find("IO.SYS"), msdos = listing.find("MSDOS.SYS"), cmd = listing.find("COMMAND.COM");
    // Only the last name needs this check: a missing IO.SYS or MSDOS.SYS would have position npos
    // and fail the comparisons below.
    ASSERT_NE(cmd, std::string::npos) << listing;
    EXPECT_LT(io, msdos);  // the kernel files first, in boot order
    EXPECT_LT(msdos, cmd);
    EXPECT_EQ(listing.find("BOOTSECT"), std::string::npos);
    std::string attrs = w.tool({"mattrib", "a:IO.SYS"}).out + w.tool({"mattrib", "a:COMMAND.COM"}).out;
    EXPECT_NE(attrs.find("  SHR     A:/IO.SYS"), std::string::npos) << attrs;
    EXPECT_NE(attrs.find("A:/COMMAND.COM"), std::string::npos);
    std::string image = w.dir.read("a.img");
    // The boot program was copied into the boot sector. The fsck.fat run after it would fail if
    // the zeros before 0x3E had been copied too and had wiped the disk parameters.
    EXPECT_EQ(image.substr(0x3E, 16), std::string(16, char(0x90)));
    EXPECT_EQ(w.tool({"fsck.fat", "-n", w.image('A')}).code, 0);
}

TEST_F(Format, SystemSwitchWithoutSystemFilesFailsBeforeWriting) {
    // The diskette is formatted first, so there is real content that the failing run could damage.
    ASSERT_EQ(w.format({"A:/U"}, kAnswers).code, 0);
    const std::string before = w.dir.read("a.img");
    Outcome o = w.format({"A:/U/S"}, kAnswers);
    EXPECT_EQ(o.code, 4);
    EXPECT_EQ(o.out.find("Format complete."), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("No system files are configured: set KELTRO_SYSTEM_FILES"), std::string::npos) << o.out;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole disk images.
    EXPECT_TRUE(w.dir.read("a.img") == before) << "the diskette was written";
    // A folder that is configured but does not exist is a different error from none being
    // configured, with its own message.
    w.env["KELTRO_SYSTEM_FILES"] = w.dir / "nowhere";
    Outcome missing = w.format({"A:/U/S"}, kAnswers);
    EXPECT_EQ(missing.code, 4);
    EXPECT_NE(missing.out.find("cannot be read"), std::string::npos);
}

TEST_F(Format, BreakAtAQuestionEndsWithThree) {
    // FORMAT runs as a direct child here because the test needs its process id for the signal: in
    // feeds its standard input, out carries its standard output.
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        setenv("MTOOLSRC", w.env["MTOOLSRC"].c_str(), 1);
        execl(FORMAT_BIN, FORMAT_BIN, "A:/U", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child at once, so it does not go on running
        // the tests as a second copy of this process.
        _exit(127);
    }
    // The parent must drop its copy of the write end of out, or read would block forever instead
    // of returning 0 if the child ended before asking. The write end of in stays open until the
    // child is gone, since closing it would be end of input, which answers the question.
    close(in[0]);
    close(out[1]);
    // Once the first question is out, FORMAT is waiting for its answer.
    std::string seen;
    char buf[256];
    ssize_t n;
    // The prompt may arrive in pieces, so the text is collected and searched as a whole after each
    // read.
    while (seen.find("when ready...") == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
        seen.append(buf, size_t(n));
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    close(in[1]);
    close(out[0]);
    // The child must exit by itself; being killed by the signal would leave WIFEXITED false and
    // give no exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_TRUE(allZero('A'));
}

}  // namespace
