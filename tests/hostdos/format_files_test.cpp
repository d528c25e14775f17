// FORMAT writes the one file it was given and only whole: whatever its name spells to mtools,
// whatever holds it, whatever limit the host sets. Tried on the real program and mtools.
#include "onpath.hpp"
#include "world.hpp"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string randomBytes(size_t n) {
    std::string s(n, '\0');
    unsigned x = 12345;
    for (char& c : s) c = char((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

// Names that mtools' -i reads with a grammar of its own ("FILE@@OFFSET" is FILE at OFFSET,
// text after '|' is drive options): the drive's own file is formatted, and each file a
// misreading would have written keeps every byte.
TEST(FormatFiles, NamesMtoolsReadsOtherwiseStillMeanTheFileNamed) {
    struct {
        const char* image;                    // B:'s file, in the world's folder
        std::vector<const char*> neighbours;  // what a misreading would write
    } cases[] = {
        {"w@@1/b.img", {"w"}},
        {"disk@@0.img", {".disk", "disk"}},
        {"a|b.img", {"a"}},
        {"x@@512", {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        World w;
        std::map<std::string, std::string> kept;
        for (const char* n : c.neighbours) w.dir.write(n, kept[n] = randomBytes(1474560));
        fs::create_directories((w.dir.path / c.image).parent_path());
        w.dir.write(c.image, "");
        w.dir.write("mtoolsrc", "drive b: file=\"" + (w.dir / c.image) + "\"\n");
        Outcome o = w.format({"B:/F:720"}, kAnswers);
        EXPECT_EQ(o.code, 0) << o.out;
        for (const auto& [name, bytes] : kept) EXPECT_TRUE(w.dir.read(name) == bytes) << name << " was written";
        EXPECT_EQ(fs::file_size(w.dir / c.image), 737280u);
        EXPECT_EQ(w.tool({"fsck.fat", "-n", w.dir / c.image}).code, 0);
    }
}

// A drive map of the user's own that names the batch record as a drive, by its name, through
// a symbolic link or by a second name: the record is refused as the host's fault before any
// write and keeps its earlier lines, with FORMAT's own line for the refusal after them. An
// empty record and one grown to a diskette's size both pass every other check of the medium.
TEST(FormatFiles, TheBatchRecordIsNeverADiskette) {
    struct {
        const char* drive;  // B:'s file; "link" and "alias" are made to reach format.log
        size_t earlier;     // the record's size before FORMAT runs
    } cases[] = {
        {"format.log", 0},
        {"format.log", 737280},
        {"link", 737280},
        {"alias", 0},
        {"alias", 1474560},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.drive) + " " + std::to_string(c.earlier));
        World w;
        std::string earlier(c.earlier, 'r');
        if (!earlier.empty()) earlier.back() = '\n';
        w.dir.write("format.log", earlier);
        w.env["KELTRO_LOG"] = w.dir / "format.log";
        fs::create_symlink(w.dir / "format.log", w.dir / "link");
        fs::create_hard_link(w.dir / "format.log", w.dir / "alias");
        w.dir.write("mtoolsrc", "drive b: file=\"" + (w.dir / c.drive) + "\"\n");
        for (const char* sw : {"/F:720", "/Q"}) {
            SCOPED_TRACE(sw);
            Outcome o = w.format({std::string("B:") + sw}, kAnswers);
            EXPECT_EQ(o.code, 4) << o.out;
            EXPECT_NE(o.out.find(" is the batch record (KELTRO_LOG); it is left alone."), std::string::npos) << o.out;
            std::string record = w.dir.read("format.log");
            ASSERT_GT(record.size(), earlier.size()) << "FORMAT's line for the refusal";
            EXPECT_TRUE(record.compare(0, earlier.size(), earlier) == 0) << "the earlier lines are kept";
            std::string line = record.substr(earlier.size());
            EXPECT_EQ(line.find('\n'), line.size() - 1) << "one whole line: " << line;
            EXPECT_NE(line.find("\t4\thost: "), std::string::npos) << line;
            EXPECT_NE(line.find(" is the batch record (KELTRO_LOG)"), std::string::npos) << line;
            earlier = record;
        }
        for (const auto& e : fs::directory_iterator(w.dir.path))
            EXPECT_EQ(e.path().filename().string().find(".formatting-"), std::string::npos) << e.path();
    }
}

// A loop device over an image of the world's, and a mount of it, undone whatever way the
// test ends. Both need root (or a loop-control this user may use): the tests skip without.
struct Loop {
    World& w;
    std::string device, mounted;
    Loop(World& world, const std::string& image) : w(world) {
        Outcome o = w.tool({"losetup", "--find", "--show", image});
        if (o.code == 0) device = o.out.substr(0, o.out.find('\n'));
    }
    bool mount(const std::string& at) {
        fs::create_directories(at);
        if (w.tool({"mount", device, at}).code != 0) return false;
        mounted = at;
        return true;
    }
    ~Loop() {
        if (!mounted.empty()) w.tool({"umount", mounted});
        if (!device.empty()) w.tool({"losetup", "--detach", device});
    }
};

// An ext2 file system of a diskette's size, so that only its being in use can refuse it.
std::string ext2Image(World& w) {
    fs::remove(w.image('B'));
    w.dir.write("b.img", std::string(1474560, '\0'));
    EXPECT_EQ(w.tool({"mkfs.ext2", "-q", "-F", w.image('B')}).code, 0);
    return w.dir.read("b.img");
}

// The image behind a loop device, mounted or only attached, is refused before any write:
// renamed over, it would leave the loop writing the old, nameless file.
TEST(FormatFiles, AnImageBehindALoopIsLeftAlone) {
    World w;
    std::string before = ext2Image(w);
    Loop loop(w, w.image('B'));
    if (loop.device.empty()) GTEST_SKIP() << "no loop device can be attached here";
    Outcome attached = w.format({"B:/F:1440"}, kAnswers);
    EXPECT_EQ(attached.code, 4) << attached.out;
    EXPECT_NE(attached.out.find(w.image('B') + " is in use (the file behind " + loop.device + "); it is left alone."),
              std::string::npos)
        << attached.out;
    EXPECT_TRUE(w.dir.read("b.img") == before);

    std::string at = w.dir / "mnt";
    if (!loop.mount(at)) GTEST_SKIP() << "the loop device cannot be mounted here";
    w.dir.write("mnt/kept.txt", "the mount's own file");
    for (const char* sw : {"/F:1440", "/Q"}) {
        Outcome o = w.format({std::string("B:") + sw}, kAnswers);
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find(" is in use (the file behind " + loop.device + ", mounted at " + at + "); it is left alone."),
                  std::string::npos)
            << o.out;
    }
    EXPECT_EQ(w.dir.read("mnt/kept.txt"), "the mount's own file");
    EXPECT_TRUE(fs::is_regular_file(w.image('B')));
    EXPECT_EQ(w.tool({"fsck.ext2", "-n", "-f", loop.device}).code, 0);
}

// A device that is mounted or held for itself alone by another program is refused.
TEST(FormatFiles, ADeviceInUseIsLeftAlone) {
    World w;
    ext2Image(w);
    Loop loop(w, w.image('B'));
    if (loop.device.empty()) GTEST_SKIP() << "no loop device can be attached here";
    w.dir.write("mtoolsrc", "drive b: file=\"" + loop.device + "\"\n");
    int held = ::open(loop.device.c_str(), O_RDONLY | O_EXCL | O_CLOEXEC);
    ASSERT_GE(held, 0) << loop.device;
    Outcome o = w.format({"B:/F:1440"}, kAnswers);
    ::close(held);
    EXPECT_EQ(o.code, 4) << o.out;
    EXPECT_NE(o.out.find(loop.device + " is in use (held by another program); it is left alone."), std::string::npos) << o.out;

    std::string at = w.dir / "mnt";
    if (!loop.mount(at)) GTEST_SKIP() << "the loop device cannot be mounted here";
    o = w.format({"B:/F:1440"}, kAnswers);
    EXPECT_EQ(o.code, 4) << o.out;
    EXPECT_NE(o.out.find(loop.device + " is in use (mounted at " + at + "); it is left alone."), std::string::npos) << o.out;
    w.tool({"umount", at});
    loop.mounted.clear();
    EXPECT_EQ(w.tool({"fsck.ext2", "-n", "-f", loop.device}).code, 0) << "the file system is whole";
}

// FORMAT under a limit of the shell's (ulimit), as the launcher or a user might set one.
Outcome limited(const World& w, const std::string& limit, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/bin/bash", "-c", "ulimit " + limit + " && exec \"$0\" \"$@\"", FORMAT_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return w.run(argv, kAnswers, w.dir / "c");
}

// The record's outcome field of the one line FORMAT wrote; "" when there is none.
std::string logged(const World& w) {
    std::string log = w.dir.read("format.log");
    if (log.empty() || log.back() != '\n' || log.find('\n') != log.size() - 1) return "no single line: " + log;
    log.pop_back();
    return log.substr(log.rfind('\t') + 1);
}

// A file size limit (ulimit -f, 1024-byte blocks) makes the write of a new image fail: FORMAT
// says so and logs it as the host's fault, the old image intact; an image within the limit is
// made as ever. 1000 blocks hold the 720K image, not the 1.2M one; 1300 blocks the 1.2M one,
// not the 1.44M one.
TEST(FormatFiles, AFileSizeLimitIsTheHostsFault) {
    struct {
        const char* limit;
        const char* size;
        bool fits;
    } cases[] = {
        {"-f 1000", "/F:720", true},
        {"-f 1000", "/F:1200", false},
        {"-f 1300", "/F:1200", true},
        {"-f 1300", "/F:1440", false},
        {"-f 1000", "/Q", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.limit) + " " + c.size);
        World w;
        w.env["KELTRO_LOG"] = w.dir / "format.log";
        w.env.erase("KELTRO_CAPACITY_B");  // a drive that takes each of the sizes
        ASSERT_EQ(w.format({"B:/F:1440"}, kAnswers).code, 0);
        fs::remove(w.dir / "format.log");
        std::string before = w.dir.read("b.img");
        Outcome o = limited(w, c.limit, {std::string("B:") + c.size});
        if (c.fits) {
            EXPECT_EQ(o.code, 0) << o.out;
            EXPECT_EQ(logged(w), "ok");
            continue;
        }
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find("cannot be written: File too large."), std::string::npos) << o.out;
        EXPECT_EQ(logged(w), "host: File too large while writing the new image in " + w.dir.path.string());
        EXPECT_TRUE(w.dir.read("b.img") == before);
        for (const auto& e : fs::directory_iterator(w.dir.path))
            EXPECT_EQ(e.path().filename().string().find(".formatting-"), std::string::npos) << e.path();
    }
}

// A log already past the file size limit: the diskette is formatted all the same, the log
// is left as it was (no part of a line), FORMAT says so, and its exit status is its own.
TEST(FormatFiles, ALogPastTheLimitIsLeftWholeAndSaidSo) {
    World w;
    w.env["KELTRO_LOG"] = w.dir / "format.log";
    const std::string earlier = std::string(1100 * 1024 - 1, 'l') + "\n";
    w.dir.write("format.log", earlier);
    Outcome o = limited(w, "-f 1000", {"B:/F:720"});
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_NE(o.out.find("the record in KELTRO_LOG could not be written (File too large)"), std::string::npos) << o.out;
    EXPECT_TRUE(w.dir.read("format.log") == earlier);
    EXPECT_EQ(w.tool({"fsck.fat", "-n", w.image('B')}).code, 0);
}

// A full file system (a tmpfs of two pages, which root alone may mount; the stand-in tool
// cases below show the same for any user): the log says no space, never a bad diskette.
TEST(FormatFiles, AFullDiskIsTheHostsFault) {
    World w;
    w.env["KELTRO_LOG"] = w.dir / "format.log";
    std::string small = w.dir / "small";
    fs::create_directories(small);
    if (w.tool({"mount", "-t", "tmpfs", "-o", "size=8k", "tmpfs", small}).code != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here";
    struct Unmount {
        const World& w;
        std::string at;
        ~Unmount() { w.tool({"umount", at}); }
    } unmount{w, small};
    w.dir.write("small/b.img", "");
    w.dir.write("mtoolsrc", "drive b: file=\"" + small + "/b.img\"\n");
    Outcome o = w.format({"B:/F:1440"}, kAnswers);
    EXPECT_EQ(o.code, 4) << o.out;
    EXPECT_NE(o.out.find("Invalid media or Track 0 bad - disk unusable."), std::string::npos) << o.out;
    EXPECT_EQ(logged(w), "host: No space left on device while writing the new image in " + small);
    EXPECT_EQ(w.dir.read("small/b.img"), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(small), fs::directory_iterator()), 1) << "only b.img is left";
}

// Too few descriptors: whatever step runs out first, the log blames the host, never the
// diskette, and the image is left as it was.
TEST(FormatFiles, TooFewDescriptorsAreTheHostsFault) {
    for (const char* limit : {"-n 7", "-n 9", "-n 12"}) {
        SCOPED_TRACE(limit);
        World w;
        w.env["KELTRO_LOG"] = w.dir / "format.log";
        w.dir.write("b.img", std::string(1474560, 'k'));
        Outcome o = limited(w, limit, {"B:/F:1440"});
        EXPECT_EQ(o.code, 4) << o.out;
        std::string outcome = logged(w);
        EXPECT_EQ(outcome.rfind("host: ", 0), 0u) << outcome;
        EXPECT_NE(outcome.find("Too many open files"), std::string::npos) << outcome;
        EXPECT_EQ(w.dir.read("b.img"), std::string(1474560, 'k'));
    }
}

// A tool that fails for the host's reasons (its words say so), cannot start or is killed is
// the host's fault in the log; one that fails on the medium keeps DOS's words. The screen is
// DOS's either way. The tools are stand-ins, so any user can see every case.
TEST(FormatFiles, ToolFailuresTellTheHostFromTheDiskette) {
    struct {
        const char* tool;
        const char* script;
        const char* outcome;  // the log's; a prefix
    } cases[] = {
        {"mformat", "echo 'plain_io: No space left on device' >&2; exit 1",
         "host: No space left on device while writing the new image in "},
        {"mformat", "echo 'open: Too many open files' >&2; exit 1", "host: Too many open files while writing the new image in "},
        {"mformat", "kill -KILL $$", "host: mformat was killed by signal 9"},
        {"mbadblocks", "kill -SEGV $$", "host: mbadblocks was killed by signal 11"},
        {"mformat", "#!/nonexistent/interpreter", "host: mformat could not be started: No such file or directory"},
        {"mbadblocks", "echo 'Bad cluster 4 found'; exit 1", "Invalid media or Track 0 bad - disk unusable."},
        {"mformat", "echo 'plain_io: Input/output error' >&2; exit 1", "Invalid media or Track 0 bad - disk unusable."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + ": " + c.script);
        World w;
        w.env["KELTRO_LOG"] = w.dir / "format.log";
        if (c.script[0] == '#') {
            w.dir.write("standins/" + std::string(c.tool), std::string(c.script) + "\n");
            fs::permissions(w.dir / ("standins/" + std::string(c.tool)), fs::perms::owner_all);
        } else {
            w.standIn(c.tool, c.script);
        }
        Outcome o = w.format({"B:/F:720"}, kAnswers);
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find("Invalid media or Track 0 bad - disk unusable.\nFormat terminated."), std::string::npos) << o.out;
        EXPECT_EQ(logged(w).rfind(c.outcome, 0), 0u) << logged(w);
        EXPECT_EQ(w.dir.read("b.img"), "");
    }
}

// FORMAT itself ended by a signal it does not otherwise use still leaves its line, the old
// image and nothing beside it; the signal stands as its end.
TEST(FormatFiles, AKilledFormatStillLogsItsEnd) {
    for (int sig : {SIGUSR2, SIGALRM, SIGXCPU, SIGPWR}) {
        SCOPED_TRACE(sig);
        World w;
        w.env["KELTRO_LOG"] = w.dir / "format.log";
        w.dir.write("b.img", std::string(737280, 'k'));
        // The stand-in signals FORMAT (its parent) and waits to be ended with it.
        w.standIn("mformat", "kill -" + std::to_string(sig) + " $PPID; exec sleep 30");
        Outcome o = w.format({"B:/F:720"}, kAnswers);
        EXPECT_EQ(o.code, 128 + sig) << o.out;
        EXPECT_EQ(logged(w), "host: killed by signal " + std::to_string(sig));
        EXPECT_EQ(w.dir.read("b.img"), std::string(737280, 'k'));
        for (const auto& e : fs::directory_iterator(w.dir.path))
            EXPECT_EQ(e.path().filename().string().find(".formatting-"), std::string::npos) << e.path();
    }
}

}  // namespace
