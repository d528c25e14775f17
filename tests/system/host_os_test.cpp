// HostOs with real child processes: small scripts in a temporary directory report their
// arguments and exit with given codes; the drive query runs mtools on images made here.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hosted/path.hpp"
#include "platform/host/drive.hpp"
#include "platform/host/os.hpp"
#include "platform/host/spawn.hpp"
#include "system/services.hpp"

namespace {

// The folder of the running test. A death test's child makes its own and ends without
// TearDown, so the folder also goes when the process exits.
std::string folder;

// Called from TearDown and again by the exit handler. Clearing the name makes the second call
// return at once, and the error_code overload keeps a failed removal from throwing while the
// process exits.
void removeFolder() {
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    folder.clear();
}

// The terminal around the runs, as a log of what it was asked to do.
class TerminalLog final : public host::ChildTerminal {
public:
    // Each word ends in a blank, so the calls add up to one string that a test compares for both
    // number and order.
    void beforeChild() override { events += "before "; }
    void afterChild() override { events += "after "; }
    void childStopped() override { events += "stopped "; }
    void beforeDriveQuery() override { events += "query "; }
    // Written straight to descriptor 2 and not to `events`: terminate() ends the child of a death
    // test, whose memory the parent cannot read, while its standard error is what EXPECT_EXIT
    // matches. The 9 is the length of "restored" and its newline.
    void restore() override {
        if (sayRestored) ::write(2, "restored\n", 9);
    }
    void noComspec() override { events += "no-comspec "; }

    std::string events;
    // Set to false when a test wants the message alone on standard error.
    bool sayRestored = true;
};

class HostOsTest : public testing::Test {
protected:
    void SetUp() override {
        // A static is initialised once per process, so the handler is registered once although
        // SetUp runs before every test.
        static const bool registered = atexit(removeFolder) == 0;
        (void)registered;
        const std::filesystem::path base = std::filesystem::temp_directory_path() / "system-host-XXXXXX";
        // mkdtemp writes the real name over the X's in place, so it needs a writable copy;
        // afterwards `pattern` holds the folder's path.
        std::string pattern = base.string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = folder = pattern;
        if (const char* path = getenv("PATH")) path_ = path;
        // Linux keeps both spellings as separate variables, and the lookup under test ignores
        // case, so either one left over from the user's environment would be found.
        unsetenv("COMSPEC");
        unsetenv("ComSpec");
    }
    // Puts back the PATH that tests replace or unset, since the environment is shared by all tests
    // of the process.
    void TearDown() override {
        setenv("PATH", path_.c_str(), 1);
        removeFolder();
    }

    std::string file(const std::string& name) const { return dir_ + "/" + name; }

    // The temporary stream closes at the end of its statement, so the text is on disk and the file
    // no longer open for writing before anything runs it. chmod sets the mode exactly, where
    // creation would be subject to the umask.
    void write(const std::string& name, const std::string& text, mode_t mode = 0644) {
        std::ofstream(file(name)) << text;
        chmod(file(name).c_str(), mode);
    }
    // A script that writes each argument, NUL-terminated, to <name>.args and exits with `code`.
    std::string script(const std::string& name, int code, const std::string& extra = "") {
        // The script empties its .args file first, so each run leaves its own arguments and a run
        // without any leaves an empty file. `extra` stands before the exit line: a script that
        // kills itself there never reaches `code`. A name such as "bin/go.bat" needs its directory
        // made beforehand.
        write(name,
              "#!/bin/sh\n: > '" + file(name) + ".args'\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '" + file(name) +
                  ".args'; done\n" + extra + "exit " +
                  std::to_string(code) + "\n",
              0755);
        return file(name);
    }
    // Splitting at NUL keeps blanks, tabs and quotes inside an argument intact, so the words come
    // back just as the child received them. The NUL after the last word adds no empty one.
    std::vector<std::string> arguments(const std::string& name) const {
        std::ifstream in(file(name + ".args"));
        std::vector<std::string> words;
        for (std::string word; std::getline(in, word, '\0');) words.push_back(word);
        return words;
    }
    // A file that does not exist reads as an empty string, so comparing with the expected text
    // also catches a child that wrote nothing.
    std::string read(const std::string& name) const {
        std::ifstream in(file(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir_;
    std::string path_;
    TerminalLog terminal_;
    // Members are built in the order declared: the system takes the terminal and the services take
    // the system, so these three must keep their order. Each test has a fixture of its own and
    // starts with an empty log.
    host::HostOs os_{terminal_};
    sys::Services services_{os_};
};

TEST_F(HostOsTest, EnvironmentNamesMatchInAnyCase) {
    // The two neighbours, one letter longer and one shorter, catch a comparison that stops at the
    // end of either name.
    setenv("ComSpec", "/x/cmd", 1);
    setenv("COMSPECX", "wrong", 1);
    setenv("COMSPE", "wrong", 1);
    EXPECT_STREQ(os_.environment("COMSPEC"), "/x/cmd");
    EXPECT_STREQ(os_.environment("comspec"), "/x/cmd");
    unsetenv("ComSpec");
    // COMSPECX and COMSPE are still set here, so a null answer shows that neither is taken for the
    // name asked.
    EXPECT_EQ(os_.environment("COMSPEC"), nullptr);
    unsetenv("COMSPECX");
    unsetenv("COMSPE");
}

TEST_F(HostOsTest, InterpreterGetsSlashCAndTheLineUnchanged) {
    setenv("ComSpec", script("command", 42).c_str(), 1);
    // Redirections, a doubled blank, quotes, a tab, a variable and a star: a shell in between
    // would alter each of them. The line must arrive as one argument after /C.
    const char* line = "FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL  \"a  b\" 'c'\t$HOME *";
    EXPECT_EQ(services_.runCommand(line), 42);
    EXPECT_EQ(arguments("command"), (std::vector<std::string>{"/C", line}));
}

TEST_F(HostOsTest, InterpreterThatCannotStartGivesOne) {
    // Three ways for a start to fail: no such file, a file without execute permission, and a
    // directory, whose execute bits do not make it a program.
    write("plain", "#!/bin/sh\nexit 0\n", 0644);
    mkdir(file("folder").c_str(), 0755);
    EXPECT_EQ(services_.runCommand("DIR"), 1);  // unset
    for (const char* where : {"nowhere", "plain", "folder"}) {
        setenv("COMSPEC", file(where).c_str(), 1);
        EXPECT_EQ(services_.runCommand("DIR"), 1) << where;
    }
}

TEST_F(HostOsTest, ExitStatusAndSignals) {
    struct Row {
        int code;
        std::string extra;
        int expected;
    };
    // The child's signals start at their defaults even when this process ignores them.
    signal(SIGTERM, SIG_IGN);
    // A child ended by a signal answers 128 plus the signal's number: SIGTERM is 15 and gives 143,
    // SIGKILL is 9 and gives 137. The code in those rows is 0, so a child that survived its own
    // signal would be noticed.
    for (const Row& row : {Row{0, "", 0}, Row{4, "", 4}, Row{255, "", 255}, Row{0, "kill -TERM $$\n", 128 + SIGTERM},
                           Row{0, "kill -KILL $$\n", 128 + SIGKILL}}) {
        SCOPED_TRACE(row.expected);
        const std::string program = script("child", row.code, row.extra);
        EXPECT_EQ(os_.runFile(program.c_str(), ""), row.expected);
        EXPECT_EQ(os_.runInterpreter(program.c_str(), "X"), row.expected);
    }
    signal(SIGTERM, SIG_DFL);
    // A program that could not start answers -1, outside the 0 to 255 of exit statuses; the
    // services turn it into 1.
    EXPECT_EQ(os_.runFile(file("nowhere").c_str(), ""), -1);
}

TEST_F(HostOsTest, ProgramArgumentsSplitAtBlanksAndTabs) {
    const std::string program = script("format", 0);
    // No shell takes part: quotes do not group, so "x y" arrives as two words with a quote on
    // each, and the redirection signs are plain text. Blanks at either end make no empty words.
    EXPECT_EQ(os_.runFile(program.c_str(), "  A:/U\t/S  \"x y\" <in >out\t"), 0);
    EXPECT_EQ(arguments("format"), (std::vector<std::string>{"A:/U", "/S", "\"x", "y\"", "<in", ">out"}));
    EXPECT_EQ(os_.runFile(program.c_str(), ""), 0);
    EXPECT_EQ(arguments("format"), std::vector<std::string>{});
}

TEST_F(HostOsTest, ChildrenGetNoDescriptorBeyondTwo) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);  // without close-on-exec, as a careless glue would leave them
    // Also opened without close-on-exec, so the image would be inherited too unless the start
    // closes it.
    const int image = open("/dev/null", O_RDWR);
    ASSERT_GE(image, 0);
    setenv("FD_PROBE_OUT", file("fds").c_str(), 1);

    EXPECT_EQ(os_.runFile(FD_PROBE_PATH, "a b"), 0);
    EXPECT_EQ(read("fds"), "0\n1\n2\n");
    // Removed so that the second read cannot be satisfied by what the first run wrote.
    unlink(file("fds").c_str());
    EXPECT_EQ(os_.runInterpreter(FD_PROBE_PATH, "DIR A:"), 0);
    EXPECT_EQ(read("fds"), "0\n1\n2\n");

    close(pipeEnds[0]);
    close(pipeEnds[1]);
    close(image);
    unsetenv("FD_PROBE_OUT");
}

TEST_F(HostOsTest, FindFileIgnoresCaseAndWantsARunnableFile) {
    // The name differs in case from every request below, and the answer must carry the spelling on
    // disk. NOEXEC.COM fails by its mode; SUB.COM has the mode but is a directory.
    write("Format.Com", "", 0755);
    write("NOEXEC.COM", "", 0644);
    mkdir(file("SUB.COM").c_str(), 0755);
    write("b.exe", "", 0755);
    write("B.EXE", "", 0755);
    write("B.exe", "", 0644);
    char path[256];
    ASSERT_TRUE(os_.findFile(dir_.c_str(), "FORMAT.COM", path, sizeof path));
    EXPECT_EQ(std::string(path), file("Format.Com"));
    // A directory that already ends in a slash gets no second one.
    ASSERT_TRUE(os_.findFile((dir_ + "/").c_str(), "format.com", path, sizeof path));
    EXPECT_EQ(std::string(path), file("Format.Com"));
    EXPECT_FALSE(os_.findFile(dir_.c_str(), "NOEXEC.COM", path, sizeof path));
    EXPECT_FALSE(os_.findFile(dir_.c_str(), "SUB.COM", path, sizeof path));
    // No ending is added here; trying .COM, .EXE and .BAT is the work of the services' search.
    EXPECT_FALSE(os_.findFile(dir_.c_str(), "FORMAT", path, sizeof path));
    EXPECT_FALSE(os_.findFile(dir_.c_str(), "", path, sizeof path));
    // The spelling asked for first, else the first runnable one in byte order.
    ASSERT_TRUE(os_.findFile(dir_.c_str(), "b.exe", path, sizeof path));
    EXPECT_EQ(std::string(path), file("b.exe"));
    // No file has this spelling. Capitals sort before small letters, so B.EXE comes first, ahead
    // of B.exe, which is not runnable anyway, and b.exe.
    ASSERT_TRUE(os_.findFile(dir_.c_str(), "b.EXE", path, sizeof path));
    EXPECT_EQ(std::string(path), file("B.EXE"));
    // A path that does not fit is no answer.
    char small[8];
    EXPECT_FALSE(os_.findFile(dir_.c_str(), "FORMAT.COM", small, sizeof small));

    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    // The result is kept and checked after the return to the old directory: a failed ASSERT leaves
    // the function at once, and later tests would then run in a folder that has been removed.
    const bool found = os_.findFile("", "FORMAT.COM", path, sizeof path);
    ASSERT_EQ(chdir(here), 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(path), "./Format.Com");
}

TEST_F(HostOsTest, RunProgramFindsAlongPathWithoutRegardToCase) {
    mkdir(file("bin").c_str(), 0755);
    script("bin/Format.Com", 3);
    // A directory that does not exist and an empty entry come before the right one; the search
    // must pass over both.
    setenv("PATH", (file("nothing") + "::" + file("bin")).c_str(), 1);
    EXPECT_EQ(services_.runProgram("format A:/U/S"), 3);
    EXPECT_EQ(arguments("bin/Format.Com"), std::vector<std::string>{"A:/U/S"});

    // A batch file goes to the interpreter with the whole line.
    script("bin/go.bat", 0);
    // The batch script would exit with 0 and the interpreter with 5, so the code tells which of
    // them was started.
    setenv("COMSPEC", script("command", 5).c_str(), 1);
    EXPECT_EQ(services_.runProgram("GO A:"), 5);
    EXPECT_EQ(arguments("command"), (std::vector<std::string>{"/C", "GO A:"}));
}

TEST_F(HostOsTest, HandOverBracketsEveryRun) {
    const std::string program = script("child", 0, "echo run >> '" + file("order") + "'\n");
    os_.runFile(program.c_str(), "");
    os_.runInterpreter(program.c_str(), "X");
    // A start that fails is bracketed as well: four before/after pairs in the log, but three lines
    // from the child.
    os_.runFile(file("nowhere").c_str(), "");
    os_.runFile(program.c_str(), "");
    EXPECT_EQ(terminal_.events, "before after before after before after before after ");
    EXPECT_EQ(read("order"), "run\nrun\nrun\n");
}

TEST_F(HostOsTest, NoComspecIsToldOnce) {
    // Looking up another name raises no event. The first lookup of the interpreter does, and the
    // one inside runCommand adds no second.
    EXPECT_EQ(os_.environment("PATH") != nullptr, getenv("PATH") != nullptr);
    EXPECT_EQ(terminal_.events, "");
    EXPECT_EQ(os_.environment("ComSpec"), nullptr);
    EXPECT_EQ(services_.runCommand("DIR"), 1);
    EXPECT_EQ(terminal_.events, "no-comspec ");
}

TEST_F(HostOsTest, NothingOfAChildOutlivesItsRun) {
    // The child leaves one process behind that obeys SIGTERM and one that ignores it.
    const std::string program =
        script("child", 0,
               "sleep 1000 & echo $! > '" + file("obeys") + "'\n(trap '' TERM; exec sleep 1000) & echo $! > '" +
                   file("ignores") + "'\n");
    // The script exits at once and leaves both sleepers running. An ignored signal stays ignored
    // across exec, so the second of them can be ended by SIGKILL but not by SIGTERM.
    EXPECT_EQ(os_.runFile(program.c_str(), ""), 0);
    for (const char* name : {"obeys", "ignores"}) {
        const pid_t pid = std::stoi(read(name));
        // Gone, or a zombie that whoever inherited it has yet to reap; a killed process may
        // take a moment on a loaded machine.
        const auto ended = [pid] {
            // A missing stat file reads as empty, which means the process is gone. Otherwise the
            // state letter stands two places after the last closing bracket: in "123 (sleep) Z"
            // the bracket is at 10 and the Z at 12. Searching from the end copes with a bracket in
            // the program's own name.
            std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
            std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
            return text.empty() || text.substr(text.rfind(')') + 2, 1) == "Z";
        };
        // A thousand waits of 10 ms make the 10 s named in the message.
        for (int i = 0; i < 1000 && !ended(); ++i) usleep(10'000);
        EXPECT_TRUE(ended()) << "the process left by the child (" << name << ") still runs after 10 s";
    }
}

TEST_F(HostOsTest, ScreenBufferIsHandedOutOnce) {
    // There is one block: a second request gets null until release, and a smaller one afterwards
    // gets the same address. The last request comes while the block is free, so it is refused for
    // its size: 4000 fits, 4001 does not.
    void* block = os_.allocate(4000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(os_.allocate(4000), nullptr);
    os_.release(block);
    EXPECT_EQ(os_.allocate(2000), block);
    os_.release(block);
    EXPECT_EQ(os_.allocate(4001), nullptr);
}

TEST_F(HostOsTest, PrintWritesToStandardOutput) {
    // Text still buffered by stdio must go to the real output before descriptor 1 is redirected,
    // or it could land in the file.
    fflush(stdout);
    const int saved = dup(1);
    const int out = open(file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    os_.print("Unable to run ");
    os_.print("XYZ\r\n");
    // print must have written its text by now; anything still buffered would miss the file and
    // fail the comparison.
    dup2(saved, 1);
    close(out);
    close(saved);
    EXPECT_EQ(read("out"), "Unable to run XYZ\r\n");
}

using HostOsDeathTest = HostOsTest;

TEST_F(HostOsDeathTest, TerminateRestoresThenExplains) {
    // In this style the child starts the test program anew and repeats the test up to the
    // statement that is to die, SetUp included. It therefore also sees `sayRestored` as set
    // further down. The anchored patterns allow nothing else on standard error.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(os_.terminate(8, "Not enough memory"), testing::ExitedWithCode(8), "^restored\nNot enough memory\n$");
    EXPECT_EXIT(services_.fail(8, "Not enough memory"), testing::ExitedWithCode(8), "^restored\nNot enough memory\n$");
    terminal_.sayRestored = false;
    EXPECT_EXIT(services_.fail(3, "x"), testing::ExitedWithCode(3), "^x\n$");
}

// mtools' own drive map, in a file of the test.
class DriveTest : public HostOsTest {
protected:
    void SetUp() override {
        HostOsTest::SetUp();
        // Drive a: gets a formatted image, b: names a file that is not made, and c: one that holds
        // zeros.
        write("mtoolsrc", "mtools_skip_check=1\ndrive a: file=\"" + file("a.img") + "\"\ndrive b: file=\"" +
                              file("missing.img") + "\"\ndrive c: file=\"" + file("zero.img") + "\"\n");
        setenv("MTOOLSRC", file("mtoolsrc").c_str(), 1);
        const std::optional<std::string> mformat = hosted::findTool("mformat");
        ASSERT_TRUE(mformat) << "mtools is not installed";
        const std::string image = file("a.img");
        // The array borrows its pointers from `mformat` and `image`, which must live until the
        // child has been waited for. -C creates the image file, and the null ends the list.
        const char* const argv[] = {mformat->c_str(), "-C", "-f", "1440", "-i", image.c_str(), "::", nullptr};
        host::SpawnOptions quiet;
        quiet.quiet = true;
        ASSERT_EQ(host::spawnAndWait(argv, quiet), 0);
        // 1474560 is 1440 times 1024, the full size of such a diskette, so the size alone must not
        // make the drive ready.
        std::ofstream(file("zero.img")) << std::string(1474560, '\0');
    }
    void TearDown() override {
        unsetenv("MTOOLSRC");
        HostOsTest::TearDown();
    }
};

TEST_F(DriveTest, ReadyExactlyWhenMtoolsReadsTheDrive) {
    EXPECT_TRUE(services_.driveReady('A'));
    EXPECT_TRUE(services_.driveReady('a'));
    EXPECT_FALSE(services_.driveReady('B'));  // the image is missing
    EXPECT_FALSE(services_.driveReady('C'));  // no file system on it
    EXPECT_FALSE(services_.driveReady('D'));  // not in the map
    EXPECT_FALSE(services_.driveReady(':'));
}

TEST_F(DriveTest, QueryShowsTheScreenAndHandsNothingOver) {
    // The check lines stand on the screen while the drive is asked; minfo never gets the
    // terminal.
    EXPECT_TRUE(services_.driveReady('A'));
    // The whole log is one query; a "before" or "after" here would mean the terminal had been
    // handed to the child.
    EXPECT_EQ(terminal_.events, "query ");
}

TEST_F(DriveTest, FilesThatCanBeNoDisketteAreNotOpened) {
    // Opening a FIFO for reading would wait for a writer for ever.
    ASSERT_EQ(mkfifo(file("fifo.img").c_str(), 0644), 0);
    mkdir(file("folder.img").c_str(), 0755);
    // Replaces the map from SetUp under the same name, so MTOOLSRC needs no change. Opening the
    // FIFO would show as a test that hangs, not one that fails.
    write("mtoolsrc", "mtools_skip_check=1\ndrive a: file=\"" + file("fifo.img") + "\"\ndrive b: file=\"" +
                          file("folder.img") + "\"\ndrive c: file=\"/dev/null\"\n");
    EXPECT_FALSE(services_.driveReady('A'));
    EXPECT_FALSE(services_.driveReady('B'));
    EXPECT_FALSE(services_.driveReady('C'));
}

TEST_F(DriveTest, NotReadyWithoutMtools) {
    // First a PATH whose one directory holds no mtools, then no PATH at all; TearDown restores it.
    setenv("PATH", dir_.c_str(), 1);
    EXPECT_FALSE(services_.driveReady('A'));
    unsetenv("PATH");
    EXPECT_FALSE(services_.driveReady('A'));
}

// The serial and label a diskette carries, read as the drive check reads the drive.
class VolumeTest : public DriveTest {
protected:
    // An image formatted with this serial and label (none: mformat's "NO NAME").
    void image(const std::string& name, const char* serial, const char* label) {
        const std::optional<std::string> mformat = hosted::findTool("mformat");
        ASSERT_TRUE(mformat);
        const std::string path = file(name);
        std::vector<const char*> argv = {mformat->c_str(), "-C", "-f", "1440", "-i", path.c_str(), "-N", serial};
        if (label) argv.insert(argv.end(), {"-v", label});
        argv.insert(argv.end(), {"::", nullptr});
        host::SpawnOptions quiet;
        quiet.quiet = true;
        ASSERT_EQ(host::spawnAndWait(argv.data(), quiet), 0);
    }
    // Overwrites bytes of the boot sector, as a diskette of another system or a damaged one
    // would have them.
    void patch(const std::string& name, long offset, const std::string& bytes) {
        std::fstream f(file(name), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(offset);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void map(const std::string& drives) {
        write("mtoolsrc", "mtools_skip_check=1\n" + drives);
    }
    std::string drive(char letter, const std::string& name) {
        return std::string("drive ") + letter + ": file=\"" + file(name) + "\"\n";
    }
};

TEST_F(VolumeTest, SerialAndLabelAsTheBootSectorHoldsThem) {
    image("named.img", "1A2B3C4D", "WORK DISK");
    image("plain.img", "0000ABCD", nullptr);
    image("dos3.img", "55667788", "OLD");
    patch("dos3.img", 0x26, std::string(1, '\0'));  // no extended boot record: DOS 3's diskette
    image("odd.img", "01020304", "ODDLABEL");
    patch("odd.img", 0x2B, "A\x1b[2J\x07 B");  // a label with an escape sequence and a bell
    ASSERT_EQ(mkfifo(file("fifo.img").c_str(), 0644), 0);
    map(drive('a', "named.img") + drive('b', "plain.img") + drive('c', "dos3.img") + drive('d', "odd.img") +
        drive('e', "zero.img") + drive('f', "missing.img") + drive('g', "fifo.img"));
    std::ofstream(file("zero.img")) << std::string(1474560, '\0');
    struct Case {
        char letter;
        bool present;
        uint32_t serial;
        const char* label;
    };
    const Case cases[] = {
        {'A', true, 0x1A2B3C4D, "WORK DISK"},
        {'b', true, 0x0000ABCD, ""},          // DOS writes "NO NAME" for none
        {'C', false, 0, ""},                  // DOS 3: its boot sector holds neither
        {'D', true, 0x01020304, "A?[2J? B"},  // nothing from a diskette acts on a terminal
        {'E', false, 0, ""},                  // blank: no file system
        {'F', false, 0, ""},                  // no diskette
        {'G', false, 0, ""},                  // a FIFO: never opened, so no hang
        {'H', false, 0, ""},                  // not in the map
        {'1', false, 0, ""},
    };
    for (const Case& c : cases) {
        const host::VolumeId id = host::readVolumeId(terminal_, c.letter);
        EXPECT_EQ(id.present, c.present) << c.letter;
        if (c.present) EXPECT_EQ(id.serial, c.serial) << c.letter;
        EXPECT_STREQ(id.label, c.label) << c.letter;
        uint32_t serial = 0xDEADBEEF;
        EXPECT_EQ(os_.volumeSerial(c.letter, serial), c.present) << c.letter;
        EXPECT_EQ(serial, c.present ? c.serial : 0xDEADBEEF) << c.letter;
    }
    EXPECT_TRUE(os_.serialsProveFormat('A'));
}

TEST_F(VolumeTest, ReportsThatAreNoDiskettesGiveNone) {
    struct Case {
        const char* report;
        bool present;
        uint32_t serial;
    };
    const Case cases[] = {
        {"serial number: 0BADF00D\ndisk label=\"X          \"\n", true, 0x0BADF00D},
        {"serial number: 0badf00d\n", true, 0x0BADF00D},
        {"serial number: 0BADF00\n", false, 0},    // seven digits
        {"serial number: 0BADF00DD\n", false, 0},  // nine
        {"serial number: 0BADG00D\n", false, 0},
        {"serial number:\n", false, 0},
        {"", false, 0},
        // The image's own name comes first in the report; only a line of minfo's own counts.
        {"filename=\"/w/serial number: 11111111\"\nserial number: 0BADF00D\n", true, 0x0BADF00D},
        {"filename=\"/w/serial number: 11111111\"\n", false, 0},
        {"banner:\"serial number: 11111111\"\n", false, 0},
    };
    for (const Case& c : cases) {
        const host::VolumeId id = host::parseVolumeId(c.report);
        EXPECT_EQ(id.present, c.present) << c.report;
        if (c.present) EXPECT_EQ(id.serial, c.serial) << c.report;
    }
    EXPECT_STREQ(host::parseVolumeId("disk label=\"TWELVE CHARSX\"\n").label, "TWELVE CHAR");
    EXPECT_STREQ(host::parseVolumeId("disk label=\"UNCLOSED\n").label, "");
    EXPECT_STREQ(host::parseVolumeId("filename=\"/w/disk label=\"FORGED\"\ndisk label=\"REAL       \"\n").label, "REAL");
}

TEST_F(VolumeTest, SerialQueryShowsTheScreenAndHandsNothingOver) {
    EXPECT_TRUE(host::readVolumeId(terminal_, 'A').present);
    EXPECT_EQ(terminal_.events, "query ");
}

}  // namespace
