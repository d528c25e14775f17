// What FORMAT must never do, tried on the real program with the real mtools: write anything
// but a diskette, leave a refused, failed or killed run's image worse than before, or take
// another file than mtools would.
#include "onpath.hpp"
#include "world.hpp"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// B: as a used 720 KB diskette: a file on it, so any change to the image shows.
std::string usedDiskette(World& w) {
    EXPECT_EQ(w.format({"B:/U/F:720"}, kAnswers).code, 0);
    w.dir.write("DATA.TXT", "the operator's data");
    EXPECT_EQ(w.tool({"mcopy", w.dir / "DATA.TXT", "b:DATA.TXT"}).code, 0);
    return w.dir.read("b.img");
}

class FormatSafety : public ::testing::Test {
protected:
    World w;
    // Files FORMAT left beside the image (a new image it did not finish).
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(w.dir.path))
            if (e.path().filename().string().find(".formatting-") != std::string::npos)
                names.push_back(e.path().filename().string());
        return names;
    }
    std::string label(char drive) {
        std::string info = w.tool({"minfo", std::string(1, char(drive - 'A' + 'a')) + ":"}).out;
        size_t at = info.find("disk label=\"");
        return at == std::string::npos ? "" : info.substr(at + 12, 11);
    }
};

// Only an image of a diskette's size, an empty file or a floppy drive is ever written.
TEST_F(FormatSafety, WhatIsNoDisketteIsRefusedByNameAndLeftAlone) {
    struct {
        const char* name;
        std::function<void(World&)> setUp;
        const char* message;
    } cases[] = {
        {"a link to a 5 MB file",
         [](World& w) {
             w.dir.write("big.dat", std::string(5 * 1024 * 1024, 'D'));
             fs::remove(w.image('B'));
             fs::create_symlink(w.dir / "big.dat", w.image('B'));
         },
         "5,242,880 bytes long, which is no diskette's size; it is left alone."},
        {"a file of 1,000 bytes", [](World& w) { w.dir.write("b.img", std::string(1000, 'x')); },
         "1,000 bytes long"},
        {"a FIFO (never opened, so nothing hangs)",
         [](World& w) {
             fs::remove(w.image('B'));
             ASSERT_EQ(mkfifo(w.image('B').c_str(), 0600), 0);
         },
         "is neither a diskette image nor a floppy drive; it is left alone."},
        {"a link to a character device",
         [](World& w) {
             fs::remove(w.image('B'));
             fs::create_symlink("/dev/null", w.image('B'));
         },
         "is neither a diskette image nor a floppy drive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        c.setUp(fresh);
        std::string before = fs::is_fifo(fresh.image('B')) ? "" : fresh.dir.read("b.img");
        Outcome o = fresh.format({"B:/U"}, kAnswers);
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find(fresh.image('B')), std::string::npos) << "the message names the file:\n"
                                                                   << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
        if (!fs::is_fifo(fresh.image('B'))) EXPECT_EQ(fresh.dir.read("b.img"), before);
    }
}

// Every tool is found and every check made before the first write; a tool failing half-way
// leaves the image as it was, and nothing beside it.
TEST_F(FormatSafety, RefusedOrFailedRunsLeaveTheImageByteIdentical) {
    struct {
        const char* name;
        std::vector<std::string> args;
        std::function<void(World&)> setUp;
        const char* message;
    } cases[] = {
        {"no mformat on PATH", {"B:/U/F:720"}, [](World& w) {
             fs::create_directories(w.dir.path / "some");
             for (const char* t : {"mtoolstest", "minfo", "mdir", "mlabel", "mbadblocks"})
                 fs::create_symlink(onPath(t), w.dir.path / "some" / t);
             w.env["PATH"] = (w.dir / "bin") + ":" + (w.dir / "some");
         },
         "mformat was not found on PATH"},
        {"no mbadblocks on PATH", {"B:/U/F:720"}, [](World& w) {
             fs::create_directories(w.dir.path / "some");
             for (const char* t : {"mtoolstest", "minfo", "mdir", "mlabel", "mformat"})
                 fs::create_symlink(onPath(t), w.dir.path / "some" / t);
             w.env["PATH"] = (w.dir / "bin") + ":" + (w.dir / "some");
         },
         "mbadblocks was not found on PATH"},
        {"mformat fails", {"B:/U/F:720"}, [](World& w) { w.standIn("mformat", "echo 'mformat: no luck' >&2; exit 1"); }, "Invalid media or Track 0 bad"},
        {"mbadblocks finds a bad sector", {"B:/U/F:720"}, [](World& w) { w.standIn("mbadblocks", "echo 'Bad cluster 33 found'; exit 1"); }, "Bad cluster 33 found"},
        {"the system files do not fit", {"B:/U/F:720/S"}, [](World& w) {
             w.dir.write("sys/IO.SYS", "bios");
             w.dir.write("sys/COMMAND.COM", std::string(800 * 1024, 'C'));
             w.env["KELTRO_SYSTEM_FILES"] = w.dir / "sys";
         },
         "The system files do not fit on this diskette"},
        {"quick format of a size the diskette does not have, answered N", {"B:/Q/F:1.44"}, [](World&) {}, "Existing format differs from that specified."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        std::string before = usedDiskette(fresh);
        c.setUp(fresh);
        Outcome o = fresh.format(c.args, kAnswers);
        EXPECT_NE(o.code, 0) << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
        if (c.message == std::string("The system files do not fit on this diskette"))
            EXPECT_EQ(o.out.find("Track 0 bad"), std::string::npos) << o.out;
        EXPECT_TRUE(fresh.dir.read("b.img") == before) << "the image changed";
        for (const auto& e : fs::directory_iterator(fresh.dir.path))
            EXPECT_EQ(e.path().filename().string().find(".formatting-"), std::string::npos) << e.path();
    }
}

// Killed while mformat writes (SIGKILL: no handler runs), the old image is still whole; the
// new one was only ever beside it. The next run removes what the killed one left.
TEST_F(FormatSafety, AKilledRunLeavesTheOldImageAndTheNextRunCleansUp) {
    std::string before = usedDiskette(w);
    w.standIn("mformat", "'" + onPath("mformat") + "' \"$@\"; kill -KILL $PPID; sleep 1");
    Outcome killed = w.format({"B:/U/F:720"}, kAnswers);
    EXPECT_EQ(killed.code, 128 + SIGKILL) << killed.out;
    EXPECT_TRUE(w.dir.read("b.img") == before) << "the old image is whole";
    std::vector<std::string> left = leftovers();
    ASSERT_EQ(left.size(), 1u) << "the killed run's new image stands beside the old one";
    EXPECT_EQ(left[0].rfind(".b.img.formatting-", 0), 0u) << left[0];

    // A file of that form whose run still lives (it holds the lock) is not touched.
    std::string living = w.dir / ".b.img.formatting-alive1";
    int fd = open(living.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    fs::remove(w.dir / "standins/mformat");
    Outcome again = w.format({"B:/U/F:720"}, kAnswers);
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(w.tool({"mdir", "b:"}).out.find("DATA"), std::string::npos) << "the new diskette is empty";
    left = leftovers();
    close(fd);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], ".b.img.formatting-alive1");
}

// SIGTERM (the launcher passing its own on): the half-built image goes, the old one stays.
TEST_F(FormatSafety, TerminatedRunsRemoveTheirNewImage) {
    std::string before = usedDiskette(w);
    w.env["KELTRO_LOG"] = w.dir / "format.log";
    w.standIn("mformat", "'" + onPath("mformat") + "' \"$@\"; kill -TERM $PPID; sleep 1");
    Outcome o = w.format({"B:/U/F:720"}, kAnswers);
    EXPECT_EQ(o.code, 128 + SIGTERM) << o.out;
    EXPECT_TRUE(w.dir.read("b.img") == before);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_NE(w.dir.read("format.log").find("\tFORMAT\tB:\t" + w.image('B') + "\t/U/F:720\t143\tEnded by SIGTERM\n"),
              std::string::npos)
        << w.dir.read("format.log");
}

// A link to the image is followed to its file and stays a link.
TEST_F(FormatSafety, ALinkedImageIsFormattedAndStaysALink) {
    fs::create_directories(w.dir.path / "store");
    w.dir.write("store/real.img", "");
    fs::permissions(w.dir / "store/real.img", fs::perms(0640));
    fs::remove(w.image('B'));
    fs::create_symlink(w.dir / "store/real.img", w.image('B'));
    ASSERT_EQ(w.format({"B:/U/F:720"}, kAnswers).code, 0);
    EXPECT_TRUE(fs::is_symlink(w.image('B')));
    EXPECT_EQ(fs::file_size(w.dir / "store/real.img"), 737280u);
    EXPECT_EQ(fs::status(w.dir / "store/real.img").permissions(), fs::perms(0640));
    EXPECT_EQ(w.tool({"fsck.fat", "-n", w.dir / "store/real.img"}).code, 0);
}

// The drive is what mtools itself makes of the map, or FORMAT refuses it: never another file.
TEST_F(FormatSafety, DrivesMtoolsReadsOtherwiseAreRefused) {
    struct {
        const char* name;
        std::function<std::string(World&)> config;  // the drive line for b:
        const char* message;
    } cases[] = {
        {"$VAR in the name: mtools expands it",
         [](World& w) {
             fs::create_directories(w.dir.path / "$D");
             w.dir.write("$D/b.img", std::string(737280, 'L'));
             w.env["D"] = "elsewhere";
             return "file=\"" + (w.dir / "$D/b.img") + "\"";
         },
         "holds '$', which mtools would hand to the shell to expand"},
        {"~ in the name", [](World& w) { return "file=\"~/b.img\""; }, "holds '~'"},
        {"an offset into the file",
         [](World& w) { return "file=\"" + w.image('B') + "\" offset=512"; }, "it starts at offset 512 inside its file"},
        {"a partition of the file",
         [](World& w) { return "file=\"" + w.image('B') + "\" partition=1"; }, "it is partition 1 of its file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        std::string content = std::string(512, 'H') + std::string(737280, 'd');
        fresh.dir.write("b.img", content);
        fresh.dir.write("mtoolsrc", "drive b: " + c.config(fresh) + "\n");
        std::string literal = fs::exists(fresh.dir / "$D/b.img") ? fresh.dir.read("$D/b.img") : "";
        Outcome o = fresh.format({"B:/U/F:720"}, kAnswers);
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find("Drive B: cannot be formatted as mtools would use it: "), std::string::npos) << o.out;
        EXPECT_NE(o.out.find(c.message), std::string::npos) << o.out;
        EXPECT_TRUE(fresh.dir.read("b.img") == content);
        if (!literal.empty()) EXPECT_TRUE(fresh.dir.read("$D/b.img") == literal);
    }
}

// A label DOS refuses is asked again; one in UTF-8 is left off without taking the next
// answer, which still answers "Format another".
TEST_F(FormatSafety, LabelsDosRefusesOrCannotHold) {
    Outcome slash = w.format({"B:/F:720"}, "\nAB/U\nGOOD\nN\n");
    EXPECT_EQ(slash.code, 0) << slash.out;
    EXPECT_NE(slash.out.find("Invalid characters in volume label\n"), std::string::npos) << slash.out;
    EXPECT_EQ(label('B'), "GOOD       ");

    Outcome utf8 = w.format({"B:/F:720"}, "\n\xc3\x84\xc3\x96\xc3\x9c\nN\n");
    EXPECT_EQ(utf8.code, 0) << utf8.out;
    EXPECT_NE(utf8.out.find("no label written"), std::string::npos) << utf8.out;
    EXPECT_EQ(label('B'), "NO NAME    ") << "the N after the label was not taken as one";
    EXPECT_NE(utf8.out.find("Format another (Y/N)? "), std::string::npos);
}

// A boot sector with an impossible layout (7 heads on a 1.44 MB diskette) is no format to keep.
TEST_F(FormatSafety, QuickFormatOfAnImpossibleGeometryOffersAFullOne) {
    ASSERT_EQ(w.format({"B:/U"}, kAnswers).code, 0);
    std::string image = w.dir.read("b.img");
    image[26] = 7;  // heads
    w.dir.write("b.img", image);
    Outcome o = w.format({"B:/Q"}, kAnswers);
    EXPECT_EQ(o.code, 5) << o.out;
    EXPECT_NE(o.out.find("Invalid existing format.\nThis disk cannot be QuickFormatted.\n"), std::string::npos)
        << o.out;
    EXPECT_TRUE(w.dir.read("b.img") == image);
    Outcome yes = w.format({"B:/Q"}, "\nY\n\nN\n");
    EXPECT_EQ(yes.code, 0) << yes.out;
    EXPECT_NE(w.tool({"minfo", "b:"}).out.find("heads: 2"), std::string::npos);
}

// One line per run, seven fields, each failure with a reason of its own.
TEST_F(FormatSafety, EachRunLeavesOneLogLine) {
    std::string log = w.dir / "format.log";
    w.env["KELTRO_LOG"] = log;
    EXPECT_EQ(w.format({"B:/U/F:720"}, kAnswers).code, 0);
    fs::permissions(w.image('B'), fs::perms::owner_read);
    EXPECT_EQ(w.format({"B:/U"}, kAnswers).code, 4);
    fs::permissions(w.image('B'), fs::perms::owner_read | fs::perms::owner_write);
    w.dir.write("b.img", std::string(1000, 'x'));
    EXPECT_EQ(w.format({"B:", "/u"}, kAnswers).code, 4);
    fs::remove(w.image('B'));
    EXPECT_EQ(w.format({"B:/U"}, kAnswers).code, 4);
    EXPECT_EQ(w.format({"B:/Z"}, kAnswers).code, 4);

    std::string b = w.image('B');
    std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)";
    std::vector<std::string> expected = {
        time + "\tFORMAT\tB:\t" + b + "\t/U/F:720\t0\tok",
        time + "\tFORMAT\tB:\t" + b + "\t/U\t4\tWrite protect error",
        time + "\tFORMAT\tB:\t" + b + "\t/u\t4\t" + b + " is 1,000 bytes long, which is no diskette's size; it is left alone.",
        time + "\tFORMAT\tB:\t" + b + "\t/U\t4\tNot ready - no diskette in drive B: \\(" + b + " does not exist\\).",
        time + "\tFORMAT\tB:\t\t/Z\t4\tInvalid switch - /Z",
    };
    std::string text = w.dir.read("format.log");
    std::vector<std::string> lines;
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), expected.size()) << text;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string pattern = expected[i];
        for (size_t at = 0; (at = pattern.find('.', at)) != std::string::npos; at += 2)
            if (pattern.compare(at, 2, "\\(") != 0) pattern.insert(at, "\\");
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(pattern))) << lines[i] << "\n  against " << expected[i];
    }
}

// The log is written only where it is meant to be: never through a link, never relative to
// wherever FORMAT runs, never into a FIFO (which would hang).
TEST_F(FormatSafety, TheLogIsNeverWrittenThroughALinkOrAnywhereOdd) {
    w.dir.write("victim.txt", "keep");
    fs::create_symlink(w.dir / "victim.txt", w.dir.path / "link.log");
    fs::create_symlink(w.dir / "nowhere.txt", w.dir.path / "dangling.log");
    ASSERT_EQ(mkfifo((w.dir / "fifo.log").c_str(), 0600), 0);
    for (std::string log : {w.dir / "link.log", w.dir / "dangling.log", w.dir / "fifo.log", std::string("rel.log")}) {
        SCOPED_TRACE(log);
        w.env["KELTRO_LOG"] = log;
        EXPECT_EQ(w.format({"B:/U/F:720"}, kAnswers).code, 0);
    }
    EXPECT_EQ(w.dir.read("victim.txt"), "keep");
    EXPECT_FALSE(fs::exists(w.dir / "nowhere.txt"));
    EXPECT_FALSE(fs::exists(w.dir / "c/rel.log"));
}

// Started with 0, 1 and 2 closed, FORMAT opens its files elsewhere: its messages end up in
// neither the log nor the image.
TEST_F(FormatSafety, ClosedStandardDescriptorsAreNotTakenByItsFiles) {
    std::string log = w.dir / "format.log";
    for (std::vector<int> closed : {std::vector<int>{1}, {1, 2}, {0, 1, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        fs::remove(log);
        pid_t pid = fork();
        if (pid == 0) {
            setenv("MTOOLSRC", w.env["MTOOLSRC"].c_str(), 1);
            setenv("HOME", w.env["HOME"].c_str(), 1);
            setenv("KELTRO_CAPACITY_B", "1440", 1);
            setenv("KELTRO_LOG", log.c_str(), 1);
            int devnull = open("/dev/null", O_RDONLY);
            dup2(devnull, 0);
            for (int fd : closed) close(fd);
            execl(FORMAT_BIN, FORMAT_BIN, "B:/U/F:720", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        std::string text = w.dir.read("format.log");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.size() - text.find("\t/U/F:720\t0\tok\n"), 15u) << "a message went into the log:\n"
                                                                       << text;
        EXPECT_EQ(w.tool({"fsck.fat", "-n", w.image('B')}).code, 0);
    }
}

// Nothing from a configuration or a medium reaches the terminal as a control character.
TEST_F(FormatSafety, NamesAreShownWithoutControlCharacters) {
    std::string odd = w.dir / "x\x1b]0;owned\x07.img";
    w.dir.write("mtoolsrc", "drive b: file=\"" + odd + "\"\n");
    Outcome o = w.format({"B:/U"}, kAnswers);
    EXPECT_EQ(o.code, 4);
    EXPECT_EQ(o.out.find('\x1b'), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find('\x07'), std::string::npos) << o.out;
    Outcome arg = w.format({"B:\x1b[2J"}, kAnswers);
    EXPECT_EQ(arg.out.find('\x1b'), std::string::npos) << arg.out;
}

}  // namespace
