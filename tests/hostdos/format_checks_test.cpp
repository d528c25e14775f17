// FORMAT's checks that only a planted file, another user's file or a change made while it
// runs can reach: each test fails if its check is taken out.
#include "onpath.hpp"
#include "world.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kSomeoneElse = 65534;  // nobody

std::vector<std::string> leftovers(const World& w) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(w.dir.path))
        if (e.path().filename().string().find(".formatting-") != std::string::npos) names.push_back(e.path().filename().string());
    return names;
}

// An image replaced while FORMAT builds the new one (a tool stand-in renames another file
// over it): the commit sees it, keeps the replacement and puts nothing in its place.
TEST(FormatChecks, AnImageReplacedDuringTheRunIsKept) {
    World w;
    w.dir.write("replacement", std::string(737280, 'r'));
    w.standIn("mformat", "'" + onPath("mformat") + "' \"$@\" && mv '" + (w.dir / "replacement") + "' '" + w.image('B') + "'");
    Outcome o = w.format({"B:/F:720"}, kAnswers);
    EXPECT_EQ(o.code, 4) << o.out;
    EXPECT_NE(o.out.find(w.image('B') + " was replaced while it was being formatted; it is left as it is now."), std::string::npos)
        << o.out;
    EXPECT_EQ(w.dir.read("b.img"), std::string(737280, 'r'));
    EXPECT_TRUE(leftovers(w).empty());
}

// The new image is made only where nothing is: a link planted at its name (known here
// through the test seam) is left as it is, and so is what it points at; so is a file there
// of another user's, which the stale-file cleanup does not take either (root alone can make
// one).
TEST(FormatChecks, ThePlantedWorkNameIsNeverOpened) {
    for (bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "another user's file");
        if (!link && ::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
        World w;
        w.env["KELTRO_FORMAT_TEST_SUFFIX"] = "planty";
        const std::string planted = w.dir / ".b.img.formatting-planty";
        w.dir.write("victim", "the victim's bytes");
        if (link) {
            fs::create_symlink(w.dir / "victim", planted);
        } else {
            w.dir.write(".b.img.formatting-planty", "a planted file");
            ASSERT_EQ(::chown(planted.c_str(), kSomeoneElse, kSomeoneElse), 0);
        }
        Outcome o = w.format({"B:/F:720"}, kAnswers);
        EXPECT_EQ(o.code, 4) << o.out;
        EXPECT_NE(o.out.find("A new image cannot be made in " + w.dir.path.string() + ": File exists"), std::string::npos) << o.out;
        EXPECT_EQ(w.dir.read("victim"), "the victim's bytes");
        EXPECT_EQ(fs::is_symlink(planted), link);
        if (!link) EXPECT_EQ(w.dir.read(".b.img.formatting-planty"), "a planted file");
        EXPECT_EQ(w.dir.read("b.img"), "");
    }
}

// A leftover of the same name that another user owns is not this run's to remove; a file of
// another user's in the log's place is not written. Both need root to make.
TEST(FormatChecks, AnotherUsersFilesAreLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    World w;
    const std::string log = w.dir / "format.log";
    w.env["KELTRO_LOG"] = log;
    w.dir.write(".b.img.formatting-others", "another user's run");
    w.dir.write("format.log", "another user's line\n");
    ASSERT_EQ(::chown((w.dir / ".b.img.formatting-others").c_str(), kSomeoneElse, kSomeoneElse), 0);
    ASSERT_EQ(::chown(log.c_str(), kSomeoneElse, kSomeoneElse), 0);
    Outcome o = w.format({"B:/F:720"}, kAnswers);
    EXPECT_EQ(o.code, 0) << o.out;
    EXPECT_EQ(w.dir.read(".b.img.formatting-others"), "another user's run");
    EXPECT_EQ(w.dir.read("format.log"), "another user's line\n");
    EXPECT_EQ(leftovers(w), std::vector<std::string>{".b.img.formatting-others"});
}

// A quick format keeps a layout only when the boot sector describes the whole file: a 720K
// file system in a 1.44M file is no diskette to keep, and declining the full format keeps it.
TEST(FormatChecks, QuickFormatComparesTheFileWithItsBootSector) {
    World w;
    ASSERT_EQ(w.format({"B:/F:720"}, kAnswers).code, 0);
    fs::resize_file(w.image('B'), 1474560);
    std::string before = w.dir.read("b.img");
    Outcome o = w.format({"B:/Q"}, "\r\nN\r\n");
    EXPECT_EQ(o.code, 5) << o.out;
    EXPECT_NE(o.out.find("\nInvalid existing format.\nThis disk cannot be QuickFormatted.\n"), std::string::npos) << o.out;
    EXPECT_TRUE(w.dir.read("b.img") == before);
}

}  // namespace
