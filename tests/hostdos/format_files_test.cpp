// FORMAT writes the one file it was given and only whole: whatever its name spells to mtools,
// whatever holds it, whatever limit the host sets. Tried on the real program and mtools.
#include "onpath.hpp"
#include "world.hpp"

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
        const char* image;                   // B:'s file, in the world's folder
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

}  // namespace
