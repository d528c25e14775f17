// The launcher's own rules, in the fast suite: its command line and the table the manual
// page must follow, the names the drive map can hold, what is a diskette, the work folder's
// files (written whole, never through a link, never over an image).
#include "hostdos/launch/drives.hpp"
#include "hostdos/launch/folder.hpp"
#include "hostdos/launch/options.hpp"
#include "tempdir.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <sys/file.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using launch::Options;

std::string parsed(std::vector<const char*> args, Options& o) {
    args.insert(args.begin(), "keltro-run");
    return launch::parseOptions(static_cast<int>(args.size()), args.data(), o);
}

TEST(LauncherOptions, ValuesAreTakenAsTyped) {
    struct {
        std::vector<const char*> args;
        std::string Options::*field;
        std::string value;
    } cases[] = {
        {{"--work", "rel/w", "tolmera"}, &Options::work, "rel/w"},  // relative: the caller's folder
        {{"--work=-x", "tolmera"}, &Options::work, "-x"},
        {{"--work", "-x", "tolmera"}, &Options::work, "-x"},  // the next word, whatever it looks like
        {{"--drive-a", "a.img", "pyrdex"}, &Options::driveA, "a.img"},
        {{"--drive-b=../b.img", "tolmera"}, &Options::driveB, "../b.img"},
        {{"--mtoolsrc", "~/rc", "tolmera"}, &Options::mtoolsrc, "~/rc"},
        {{"--programs", "p", "tolmera"}, &Options::programs, "p"},
        {{"--", "--work"}, &Options::edition, "--work"},
        {{"TOLMERA.COM"}, &Options::edition, "TOLMERA.COM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        Options o;
        EXPECT_EQ(parsed(c.args, o), "");
        EXPECT_EQ(o.*c.field, c.value);
    }
}

TEST(LauncherOptions, WrongCommandLinesSayWhy) {
    struct {
        std::vector<const char*> args;
        std::string why;
    } cases[] = {
        {{"--work"}, "--work needs a folder"},
        {{"--work=", "tolmera"}, "--work needs a folder, not an empty name"},
        {{"--drive-a", "", "tolmera"}, "--drive-a needs an image file or a floppy device, not an empty name"},
        {{"--mtoolsrc"}, "--mtoolsrc needs a file"},
        {{"tolmera", "varnisk"}, "one edition at a time"},
        {{"--wrok", "x", "tolmera"}, "unknown option --wrok"},
        {{"--log=x"}, "unknown option --log=x"},  // a flag takes no value
        {{"--\x1b]0;t\x07"}, "unknown option --?]0;t?"},
        {{"--caf\xc3\xa9"}, "unknown option --caf\xc3\xa9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Options o;
        EXPECT_EQ(parsed(c.args, o), c.why);
    }
    Options flags;
    EXPECT_EQ(parsed({"--list-drives", "--log", "-h"}, flags), "");
    EXPECT_TRUE(flags.listDrives && flags.showLog && flags.help && flags.edition.empty());
}

// Each option once in --help with its argument, and the manual page's OPTIONS the same set.
TEST(LauncherOptions, HelpAndManualPageFollowTheTable) {
    size_t count = 0;
    const launch::OptionRow* rows = launch::optionTable(count);
    const std::string help = launch::helpText();
    std::set<std::string> table;
    for (size_t i = 0; i < count; ++i) {
        const std::string arg = rows[i].argument ? std::string(" ") + rows[i].argument : "";
        EXPECT_NE(help.find(std::string("  ") + (rows[i].alias ? std::string(rows[i].alias) + ", " : "") + rows[i].name + arg + " "),
                  std::string::npos)
            << rows[i].name;
        table.insert(rows[i].name + arg);
        if (rows[i].alias) table.insert(rows[i].alias + arg);
    }
    std::ifstream in(KELTRO_RUN_MAN);
    ASSERT_TRUE(in) << KELTRO_RUN_MAN;
    std::set<std::string> page;
    bool options = false, heading = false;
    const std::regex option(R"((-{1,2}[a-z][a-z-]*)( " ?([a-z]+))?)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) options = line == ".SH OPTIONS";
        if (!options) continue;
        if (line == ".TP") {
            heading = true;
            continue;
        }
        if (!heading) continue;
        heading = false;
        std::string plain;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line.compare(i, 2, "\\-") == 0) plain += '-', ++i;
            else if (line.compare(i, 2, "\\f") == 0) i += 2;
            else plain += line[i];
        }
        for (std::sregex_iterator m(plain.begin(), plain.end(), option), end; m != end; ++m) {
            std::string arg = (*m)[3].str();
            for (char& c : arg) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            page.insert((*m)[1].str() + (arg.empty() ? "" : " " + arg));
        }
    }
    EXPECT_EQ(page, table);
}

// Every character the refusal promises, and the ones mtools takes as they are.
TEST(LauncherDriveMap, NamesTheMapCannotHoldAreRefused) {
    for (char c : std::string("$\\~*?[]{}()`\"\n\t\x1b\x7f")) {
        SCOPED_TRACE(std::string(1, c));
        EXPECT_NE(launch::mapPathProblem(std::string("/home/ann/w") + c + "x"), "");
    }
    for (const char* fine : {"/home/ann/it's #1; a&b", "/home/ann/caf\xc3\xa9", "/w/a.img", "/w with blanks/-x"}) {
        EXPECT_EQ(launch::mapPathProblem(fine), "") << fine;
    }
}

TEST(LauncherDrives, DiskettesAreImagesOfEveryKnownSizeOrFloppies) {
    TempDir t;
    struct {
        off_t bytes;
        bool diskette;
    } sizes[] = {{0, true}, {163840, true}, {184320, true}, {327680, true}, {368640, true}, {737280, true}, {1228800, true}, {1474560, true}, {2949120, true}, {1474561, false}, {512, false}, {1000000, false}, {5000000, false}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.bytes);
        const std::string name = "size-" + std::to_string(s.bytes) + ".img";
        t.write(name, "");
        const std::string image = t / name;
        ASSERT_EQ(::truncate(image.c_str(), s.bytes), 0);
        std::string canonical;
        EXPECT_EQ(launch::notADiskette(image, "", canonical).empty(), s.diskette);
    }
    std::string canonical;
    EXPECT_NE(launch::notADiskette("/dev/null", "", canonical).find("a character device"), std::string::npos);
    EXPECT_NE(launch::notADiskette(t.path.string(), "", canonical).find("a folder"), std::string::npos);
}

TEST(LauncherDrives, OneDisketteForTwoDrivesOrTwoNamesIsRefused) {
    TempDir t;
    t.write("a.img", "");
    t.write("b.img", "");
    t.write("two.img", "");
    ASSERT_EQ(::symlink((t / "a.img").c_str(), (t / "link.img").c_str()), 0);
    ASSERT_EQ(::link((t / "two.img").c_str(), (t / "second.img").c_str()), 0);
    struct {
        std::vector<launch::DrivePath> drives;
        std::string why;  // empty when each drive has a diskette of its own
    } cases[] = {
        {{{'a', t / "a.img"}, {'b', t / "b.img"}}, ""},
        {{{'a', t / "a.img"}, {'b', t / "missing.img"}}, ""},  // to be made: nothing to compare
        {{{'a', t / "a.img"}, {'b', t / "a.img"}}, "A: and B: are the same diskette"},
        {{{'a', t / "link.img"}, {'b', t / "a.img"}}, "A: and B: are the same diskette"},
        {{{'a', "/dev/null"}, {'b', "/dev/null"}}, "A: and B: are the same diskette"},
        {{{'a', t / "a.img"}, {'b', t / "two.img"}}, "has 2 names (hard links)"},
        {{{'a', t / "second.img"}}, "has 2 names (hard links)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drives.back().path);
        const std::string why = launch::sharedDiskettes(c.drives);
        if (c.why.empty()) EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

struct LauncherWorkFolder : ::testing::Test {
    TempDir t;
    int dir = ::open(t.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string error;
    ~LauncherWorkFolder() override {
        ::close(dir);
        launch::testTempName = nullptr;
    }
};

// A link planted where the next new file goes is neither followed nor truncated: the write
// fails and what the link names keeps its bytes.
TEST_F(LauncherWorkFolder, NewFilesNeverGoThroughALinkAtTheirName) {
    t.write("victim", "precious");
    ASSERT_EQ(::symlink((t / "victim").c_str(), (t / ".mtoolsrc.planted").c_str()), 0);
    launch::testTempName = [](const char*) { return std::string(".mtoolsrc.planted"); };
    EXPECT_FALSE(launch::replaceFile(dir, "mtoolsrc", "drive a: file=\"x\"\n", 0644, error));
    EXPECT_EQ(t.read("victim"), "precious");
    EXPECT_FALSE(std::filesystem::exists(t / "mtoolsrc"));
    t.write("victim", "precious");
    ASSERT_EQ(::unlink((t / ".mtoolsrc.planted").c_str()), 0);
    ASSERT_EQ(::link((t / "victim").c_str(), (t / ".mtoolsrc.planted").c_str()), 0);  // a hard link is a file there too
    EXPECT_FALSE(launch::replaceFile(dir, "mtoolsrc", "x", 0644, error));
    EXPECT_EQ(t.read("victim"), "precious");
}

TEST_F(LauncherWorkFolder, ReplacedFilesAreWholeAndLinksAtTheNameReplacedNotFollowed) {
    t.write("victim", "precious");
    ASSERT_EQ(::symlink((t / "victim").c_str(), (t / "mtoolsrc").c_str()), 0);
    ASSERT_TRUE(launch::replaceFile(dir, "mtoolsrc", "new map\n", 0600, error)) << error;
    EXPECT_EQ(t.read("victim"), "precious");
    EXPECT_EQ(t.read("mtoolsrc"), "new map\n");
    struct stat st {};
    ASSERT_EQ(::lstat((t / "mtoolsrc").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(LauncherWorkFolder, ABlankImageIsMadeOnlyWhereNothingIs) {
    ASSERT_TRUE(launch::createBlankImage(dir, "a.img", 1228800, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(t / "a.img"), 1228800u);
    t.write("b.img", "a formatted diskette");
    EXPECT_FALSE(launch::createBlankImage(dir, "b.img", 1474560, error));
    EXPECT_EQ(t.read("b.img"), "a formatted diskette");
    EXPECT_NE(error.find("cannot make b.img"), std::string::npos) << error;
    const auto names = std::distance(std::filesystem::directory_iterator(t.path), std::filesystem::directory_iterator());
    EXPECT_EQ(names, 2) << "no unfinished file is left beside them";
}

TEST_F(LauncherWorkFolder, LeftoversOfAKilledStartGoLiveOnesStay) {
    t.write(".a.img.partial-k1x2z3", "partial");
    t.write(".a.img.partial-k1x2z", "another name");
    t.write(".a.img.backup", "the user's");
    t.write(".a.img.formatting-abcdef", "FORMAT's");
    t.write(".a.img.partial-held00", "a living start's");
    int held = ::open((t / ".a.img.partial-held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    launch::removeUnfinished(dir, "a.img");
    launch::removeUnfinished(dir, "a.img");  // a second walk of the same folder sees it all again
    ::close(held);
    EXPECT_FALSE(std::filesystem::exists(t / ".a.img.partial-k1x2z3"));
    for (const char* kept : {".a.img.partial-k1x2z", ".a.img.backup", ".a.img.formatting-abcdef", ".a.img.partial-held00"}) EXPECT_TRUE(std::filesystem::exists(t / kept)) << kept;
}

// What sits at a leftover's name but is not one of this user's own files is no leftover: a
// link (and what it leads to), a FIFO, another user's file all stay as they are.
TEST_F(LauncherWorkFolder, ALeftoverNameHoldingSomethingElseIsLeftAlone) {
    t.write("victim", "the user's data");
    ASSERT_EQ(::symlink((t / "victim").c_str(), (t / ".a.img.partial-link00").c_str()), 0);
    ASSERT_EQ(::symlink((t / "nowhere").c_str(), (t / ".a.img.partial-dangle").c_str()), 0);
    ASSERT_EQ(::mkfifo((t / ".a.img.partial-fifo00").c_str(), 0600), 0);
    std::vector<const char*> kept = {".a.img.partial-link00", ".a.img.partial-dangle", ".a.img.partial-fifo00"};
    if (::geteuid() == 0) {
        t.write(".a.img.partial-other0", "another user's");
        ASSERT_EQ(::chown((t / ".a.img.partial-other0").c_str(), 65534, 65534), 0);
        kept.push_back(".a.img.partial-other0");
    }
    launch::removeUnfinished(dir, "a.img");
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::is_symlink(t / name) || std::filesystem::exists(t / name)) << name;
    EXPECT_EQ(t.read("victim"), "the user's data");
    EXPECT_FALSE(std::filesystem::exists(t / "nowhere")) << "nothing made through the dangling link";
}

TEST(LauncherFolder, UnsafeLauncherWorkFoldersAreRefusedWithTheReason) {
    TempDir t;
    struct {
        mode_t mode;
        const char* why;  // empty: safe
    } cases[] = {{0700, ""}, {0755, ""}, {0770, "writable by its group"}, {0777, "writable by everyone"}, {0702, "writable by everyone"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(::chmod(t.path.c_str(), c.mode), 0);
        int fd = ::open(t.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const std::string why = launch::unsafeFolder(fd, "w");
        ::close(fd);
        if (*c.why == '\0') EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    ::chmod(t.path.c_str(), 0700);
}

}  // namespace

namespace {

// A machine's sysfs as the kernel lays out a USB disk: /sys/block/NAME with its size and
// removable flag, its device a link into the USB interface's folder, which says the class.
struct SysFixture {
    TempDir t;
    void disk(const std::string& name, const char* subclass, long sectors, bool sg) {
        const std::string usb = "sys/devices/pci0000:00/usb1/1-" + name + "/1-" + name + ":1.0";
        const std::string scsi = usb + "/host6/target6:0:0/6:0:0:" + name;
        t.write(usb + "/bInterfaceClass", "08\n");
        t.write(usb + "/bInterfaceSubClass", std::string(subclass) + "\n");
        t.write(scsi + "/type", "0\n");
        if (sg) t.write(scsi + "/scsi_generic/sg2/dev", "21:2\n");
        t.write("sys/block/" + name + "/removable", "1\n");
        t.write("sys/block/" + name + "/size", std::to_string(sectors) + "\n");
        std::filesystem::create_directory_symlink(t.path / scsi, t.path / ("sys/block/" + name + "/device"));
    }
};

TEST(LauncherDrives, UsbFloppyDrivesAreKnownByWhatTheySayWithOrWithoutADiskette) {
    SysFixture sys;
    sys.disk("sdb", "04", 0, true);         // a UFI drive, empty
    sys.disk("sdc", "04", 0, false);        // a UFI drive with a blank diskette: no size either
    sys.disk("sdd", "04", 2880, true);      // a UFI drive with a 1.44 MB diskette
    sys.disk("sde", "06", 62521344, true);  // a card reader holding 32 GB
    sys.disk("sdf", "06", 0, true);         // a card reader, empty
    sys.disk("sdg", "06", 2880, true);      // a drive that speaks only SCSI, holding 1.44 MB
    const std::string root = sys.t.path.string();
    std::vector<std::string> found;
    for (const launch::FloppyDevice& d : launch::listFloppies(root)) {
        found.push_back(d.node.substr(root.size()) + " " + (d.usb ? "USB" : "legacy") + ", " + d.drive + ": " + d.formats + " with " + d.tool);
    }
    const std::vector<std::string> expected = {
        "/dev/sdb USB, 3.5\", empty or holding an unformatted diskette: 720K and 1.44M with ufiformat",
        "/dev/sdc USB, 3.5\", empty or holding an unformatted diskette: 720K and 1.44M with ufiformat (which needs the sg module: modprobe sg)",
        "/dev/sdd USB, 3.5\", holding a 1.44 MB diskette: 720K and 1.44M with ufiformat",
        "/dev/sdg USB, 3.5\", holding a 1.44 MB diskette: 720K and 1.44M with ufiformat",
    };
    EXPECT_EQ(found, expected);
}

}  // namespace

namespace {

// What mtools itself reads from a map: the file= of each drive, as mtoolstest prints it.
std::string mtoolsFile(const std::string& map, char drive) {
    const std::string command = "MTOOLSRC='" + map + "' mtoolstest 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    if (out == nullptr) return "(mtoolstest did not start)";
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    ::pclose(out);
    const size_t at = text.find(std::string("drive ") + static_cast<char>(std::toupper(drive)) + ":\n");
    const size_t file = at == std::string::npos ? at : text.find("file=\"", at);
    if (file == std::string::npos) return "(no drive " + std::string(1, drive) + ": in mtoolstest's output)";
    return text.substr(file + 6, text.find("\" ", file) - file - 6);
}

// The map names each drive's very file, as mtools reads it, for every name the launcher lets
// through: blanks, quotes, #, ;, &, UTF-8, a leading dash.
TEST(LauncherDriveMap, MtoolsReadsTheVeryFilesTheMapNames) {
    TempDir t;
    const std::vector<launch::DrivePath> drives = {{'a', "/home/ann/it's #1; a&b caf\xc3\xa9/a.img"}, {'b', "/w/-x with  blanks/b.img"}};
    for (const auto& d : drives) ASSERT_EQ(launch::mapPathProblem(d.path), "") << d.path;
    t.write("mtoolsrc", launch::driveMap("tolmera", drives));
    for (const auto& d : drives) EXPECT_EQ(mtoolsFile(t / "mtoolsrc", d.letter), d.path);
}

}  // namespace
