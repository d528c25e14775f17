#include "hostdos/common/dospath.hpp"

#include "tempdir.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace hostdos;

namespace {

class DosPath : public ::testing::Test {
protected:
    TempDir tmp;
    std::string root;
    RootLookup roots;

    void SetUp() override {
        tmp.write("c/KELTRO.DAT", "x");
        tmp.write("c/Sub/Inner.txt", "y");
        tmp.write("secret", "z");
        // A sibling whose name starts with the root's: no part of drive C:.
        tmp.write("cX/beside.txt", "w");
        std::filesystem::create_symlink(tmp.path / "cX", tmp.path / "c" / "sibdir");
        std::filesystem::create_symlink(tmp.path / "cX" / "beside.txt", tmp.path / "c" / "sibfile");
        std::filesystem::create_symlink(tmp.path / "c" / "Sub", tmp.path / "c" / "inlink");
        std::filesystem::create_symlink(tmp.path, tmp.path / "c" / "outdir");
        std::filesystem::create_symlink(tmp.path / "secret", tmp.path / "c" / "outfile");
        std::filesystem::create_symlink(tmp.path / "nowhere", tmp.path / "c" / "dangling");
        root = std::filesystem::canonical(tmp.path / "c").string();
        roots = [this](char letter) -> std::optional<std::string> {
            if (letter == 'C') return tmp / "c";
            if (letter == 'D') return tmp / "missing-root";
            return std::nullopt;
        };
    }
};

TEST_F(DosPath, NamesUnderTheRootMatchWithoutRegardToCase) {
    // A path without a drive or without a leading backslash starts at the root of C. A missing
    // last name is still Ok, with exists false, so that a file can be made there: "C:\SUB\NEW.TXT"
    // gives "Sub/NEW.TXT", the folder spelled as on the host and the new name as typed.
    struct {
        const char* dos;
        const char* host;  // relative to the root
        bool exists;
    } cases[] = {
        {"C:\\KELTRO.DAT", "KELTRO.DAT", true},
        {"c:\\keltro.dat", "KELTRO.DAT", true},
        {"KELTRO.DAT", "KELTRO.DAT", true},
        {"\\SUB\\INNER.TXT", "Sub/Inner.txt", true},
        {"C:SUB\\.\\inner.txt", "Sub/Inner.txt", true},
        {"C:\\INLINK\\INNER.TXT", "Sub/Inner.txt", true},  // a link that stays inside
        {"C:\\NEW.TXT", "NEW.TXT", false},
        {"C:\\SUB\\NEW.TXT", "Sub/NEW.TXT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        MappedPath m = mapDosPath(c.dos, roots);
        ASSERT_EQ(m.status, PathStatus::Ok);
        EXPECT_EQ(m.host, root + "/" + c.host);
        EXPECT_EQ(m.exists, c.exists);
    }
}

TEST_F(DosPath, EscapesAndBadNamesAreRefused) {
    struct {
        const char* dos;
        PathStatus status;
    } cases[] = {
        {"C:\\..\\secret", PathStatus::Outside},
        {"..\\secret", PathStatus::Outside},
        {"C:\\SUB\\..\\..\\secret", PathStatus::Outside},
        {"C:\\...\\secret", PathStatus::Outside},
        {"/etc/passwd", PathStatus::Outside},
        {"C:/etc/passwd", PathStatus::Outside},
        {"C:\\OUTFILE", PathStatus::Outside},         // link to a file outside
        {"C:\\OUTDIR\\secret", PathStatus::Outside},  // link to a folder outside
        {"C:\\DANGLING", PathStatus::Outside},        // a link that cannot be checked
        {"C:\\SIBDIR\\BESIDE.TXT", PathStatus::Outside},  // into .../cX, which only starts like .../c
        {"C:\\SIBFILE", PathStatus::Outside},
        {"C:\\NOSUCH\\FILE.TXT", PathStatus::NotFound},
        {"C:\\KELTRO.DAT\\X", PathStatus::NotFound},  // a file is no folder
        {"E:\\FILE.TXT", PathStatus::InvalidDrive},
        {"D:\\FILE.TXT", PathStatus::InvalidDrive},  // its root folder is missing
        {"C:\\A*B", PathStatus::BadName},
        {"C:\\", PathStatus::BadName},
        {"", PathStatus::BadName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(mapDosPath(c.dos, roots).status, c.status);
    }
}

TEST_F(DosPath, NulInAnyFormIsTheNullDevice) {
    // E has no root, yet "E:NUL" is the null device and not InvalidDrive, so device names take
    // precedence over the drive lookup.
    for (const char* dos : {"NUL", "nul", "NUL:", "Nul:", "C:\\NUL", "C:\\SUB\\NUL.TXT", "E:NUL"}) {
        SCOPED_TRACE(dos);
        MappedPath m = mapDosPath(dos, roots);
        EXPECT_EQ(m.status, PathStatus::Nul);
        EXPECT_EQ(m.host, "/dev/null");
    }
    // The whole name has to match; NULL is an ordinary name for a file that does not exist yet.
    EXPECT_EQ(mapDosPath("NULL", roots).status, PathStatus::Ok);
}

// As DOS reads them: in any folder, on any drive, with an extension or a colon.
TEST_F(DosPath, DeviceNames) {
    // COM4 against COM5 and LPT3 against LPT4 mark where the device names end; COM without a digit
    // is an ordinary name.
    struct {
        const char* dos;
        PathStatus status;
    } cases[] = {
        {"CON", PathStatus::Console},
        {"con:", PathStatus::Console},
        {"C:\\SUB\\Con.Txt", PathStatus::Console},
        {"E:CON", PathStatus::Console},
        {"PRN", PathStatus::Nul},
        {"aux:", PathStatus::Nul},
        {"COM1", PathStatus::Nul},
        {"C:\\COM4.LOG", PathStatus::Nul},
        {"LPT1:", PathStatus::Nul},
        {"lpt3", PathStatus::Nul},
        {"CLOCK$", PathStatus::Nul},
        {"COM5", PathStatus::Ok},
        {"LPT4", PathStatus::Ok},
        {"COM", PathStatus::Ok},
        {"CONSOLE", PathStatus::Ok},
        {"CON\\X", PathStatus::NotFound},  // only the last name can be a device
        {"CON:X", PathStatus::BadName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dos);
        EXPECT_EQ(mapDosPath(c.dos, roots).status, c.status);
    }
}

// The fixture hides the enum of the same name in this namespace, so the enum has to be written
// hostdos::Beneath throughout.
class Beneath : public DosPath, public ::testing::WithParamInterface<hostdos::Beneath> {
protected:
    // Gives a descriptor, or a negative errno value on refusal, using the way of opening the
    // current run is parameterized with.
    int open(const std::string& below, OpenRequest what) { return openBeneath(root, below, what, GetParam()); }
};

// What the mapping saw may have changed by the time of the open: links put in since, files
// with a second name, folders and FIFOs. None of them is opened, nothing outside changes.
TEST_P(Beneath, NoLinkIsFollowedAndNothingOutsideChanges) {
    std::filesystem::create_directories(tmp.path / "outside");
    tmp.write("outside/keep", "keep");
    // A hard link is a regular file with nothing to follow, so refusing symbolic links does not
    // catch it; it has to be refused for its second name.
    std::filesystem::create_hard_link(tmp.path / "secret", tmp.path / "c/hard");
    // Opening a FIFO to read normally blocks until a writer comes, so a plain open would hang the
    // test here instead of returning -EPERM.
    ASSERT_EQ(mkfifo((tmp / "c/fifo").c_str(), 0600), 0);
    const OpenRequest read{}, write{true, false}, append{true, true};
    // Even inlink, which the mapping accepts, is refused here. The mapping returns "Sub/Inner.txt"
    // with the link already resolved, so a link met during the open was not there when the path
    // was mapped.
    struct {
        const char* below;
        OpenRequest what;
        int error;
    } cases[] = {
        {"outfile", write, -ELOOP},
        {"outfile", read, -ELOOP},
        {"outdir/secret", append, -ELOOP},
        {"inlink/Inner.txt", read, -ELOOP},
        {"dangling", write, -ELOOP},  // never made through the link
        {"outdir/made", write, -ELOOP},
        {"hard", write, -EPERM},
        {"hard", read, -EPERM},
        {"fifo", read, -EPERM},
        {"Sub", read, -EISDIR},
        {"Sub", write, -EISDIR},
        {"nosuch/x", write, -ENOENT},
        {"../secret", write, -EXDEV},
        {"/etc/passwd", read, -EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.below);
        int fd = open(c.below, c.what);
        if (fd >= 0) ::close(fd);
        // The walk meets ".." as a name it refuses; openat2 as a step out of the root.
        if (GetParam() == hostdos::Beneath::Walk && c.error == -EXDEV) EXPECT_EQ(fd, -EPERM);
        else EXPECT_EQ(fd, c.error);
    }
    EXPECT_EQ(tmp.read("secret"), "z");
    EXPECT_EQ(tmp.read("outside/keep"), "keep");
    // Creating through the dangling link would have made "nowhere", and "outdir/made" would have
    // landed in the temporary folder, where outdir points.
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "nowhere"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "made"));
}

TEST_P(Beneath, PlainFilesAreCutAppendedReadAndMade) {
    tmp.write("c/Sub/log", "old\n");
    int fd = open("Sub/log", OpenRequest{true, true});
    // Descriptors 0 to 2 belong to the standard streams, and a negative value would be an error.
    ASSERT_GE(fd, 3);
    ASSERT_EQ(::write(fd, "more\n", 5), 5);
    ::close(fd);
    EXPECT_EQ(tmp.read("c/Sub/log"), "old\nmore\n");
    // Opening to write without append cuts the file by itself: nothing is written before the check
    // finds it empty.
    fd = open("Sub/log", OpenRequest{true, false});
    ASSERT_GE(fd, 3);
    ::close(fd);
    EXPECT_EQ(tmp.read("c/Sub/log"), "");
    fd = open("Sub/new", OpenRequest{true, false});
    ASSERT_GE(fd, 3);
    ::close(fd);
    EXPECT_TRUE(std::filesystem::is_regular_file(tmp.path / "c/Sub/new"));
    fd = open("KELTRO.DAT", OpenRequest{});
    ASSERT_GE(fd, 3);
    char c = 0;
    EXPECT_EQ(::read(fd, &c, 1), 1);
    EXPECT_EQ(c, 'x');
    // The descriptor must block like an ordinary one, whatever flags the open needed on the way,
    // and must not pass to programs started later.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
}

// The same race as through the interpreter, many more times: a folder swapped for a link to
// one outside while a file in it is opened to be cut.
TEST_P(Beneath, AFolderSwappedForALinkMidWay) {
    constexpr int kTries = 20000;
    std::filesystem::create_directories(tmp.path / "outside");
    tmp.write("outside/file", "outside");
    tmp.write("c/swapped/file", "inside");
    std::filesystem::create_symlink(tmp.path / "outside", tmp.path / "c/other");
    const std::string a = tmp / "c/swapped", b = tmp / "c/other";
    std::atomic<bool> stop{false};
    // RENAME_EXCHANGE swaps the two names in one step, so "swapped" is at any moment either the
    // folder or the link and never absent. That is why -ENOENT is not among the accepted refusals
    // below.
    std::thread swapper([&] {
        while (!stop) renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
    });
    int opened = 0, refused = 0, tries = 0;
    // The loop ends at the first damage to the outside file, so the count in the failure message
    // tells on which try it happened. The inside file may be cut freely.
    while (tries < kTries && tmp.read("outside/file") == "outside") {
        ++tries;
        int fd = open("swapped/file", OpenRequest{true, false});
        if (fd >= 0) {
            ++opened;
            ::close(fd);
        } else {
            // The walk may see the link and then, asking why, the folder back again.
            EXPECT_TRUE(fd == -ELOOP || (GetParam() == hostdos::Beneath::Walk && fd == -ENOTDIR)) << fd;
            ++refused;
        }
    }
    // The thread uses locals of this test and has to be joined before they go; destroying a
    // joinable std::thread ends the program. The loop therefore uses EXPECT, which does not return
    // early as ASSERT would.
    stop = true;
    swapper.join();
    EXPECT_EQ(tmp.read("outside/file"), "outside") << "cut on try " << tries << " of " << kTries;
    // Both counts must be above zero, or the opens met only one state of the swap and the race was
    // not tried.
    EXPECT_GT(opened, 0) << tries << " tries";
    EXPECT_GT(refused, 0) << tries << " tries";
}

// Walk is named beside Best so that it is tested even where Best would choose another way.
INSTANTIATE_TEST_SUITE_P(Ways, Beneath, ::testing::Values(hostdos::Beneath::Best, hostdos::Beneath::Walk),
                         [](const auto& info) { return info.param == hostdos::Beneath::Best ? "Best" : "Walk"; });

}  // namespace
