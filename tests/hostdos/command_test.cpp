// The interpreter run as COMSPEC runs it: "command /C line".
#include "world.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class Interpreter : public ::testing::Test {
protected:
    World w;
    void SetUp() override {
        w.standIn("show", "echo \"args:$*\"");
        w.standIn("readin", "cat");
    }
    // The path is relative to the world's folder, not to drive C:, so "c/X" lands on the drive and
    // "bin/X" or "cX/X" outside it. With executable false the file keeps only its read bit: the
    // name exists but cannot be run.
    void program(const std::string& rel, const std::string& text, bool executable = true) {
        w.dir.write(rel, "#!/bin/sh\n" + text + "\n");
        std::filesystem::permissions(w.dir / rel, executable ? std::filesystem::perms::owner_all
                                                             : std::filesystem::perms::owner_read);
    }
};

TEST_F(Interpreter, ExitStatusIsTheChilds) {
    program("c/seven", "exit 7");
    // The shell signals itself, so the child never reaches an exit status; the interpreter has to
    // report 128 plus the signal number, here 128 + 15 = 143.
    program("c/killed", "kill -TERM $$");
    // Dumping core is still death by the signal (its core file lands in the C: folder).
    program("c/dumper", "ulimit -c unlimited; kill -ABRT $$");
    EXPECT_EQ(w.command("SEVEN").code, 7);
    EXPECT_EQ(w.command("killed").code, 128 + 15);
    // A core dump sets a flag beside the signal number in the wait status. It must not leak into
    // the result, which stays 128 + 6 = 134.
    EXPECT_EQ(w.command("dumper").code, 128 + 6);
    EXPECT_EQ(w.command("show").code, 0);
}

TEST_F(Interpreter, TheLineMayArriveInPieces) {
    // Arguments after /C are joined again with single blanks, so these three make the line "SHOW
    // B:/U two". The switch counts in either case, and the line may also be glued to it, as in
    // "/CSHOW x".
    Outcome o = w.run({COMMAND_BIN, "/c", "SHOW", "B:/U", "two"}, "", w.dir / "c");
    EXPECT_EQ(o.out, "args:B:/U two\n");
    Outcome glued = w.run({COMMAND_BIN, "/CSHOW x"}, "", w.dir / "c");
    EXPECT_EQ(glued.out, "args:x\n");
    // Without /C there is no line to run: a bare program name and no argument at all both end with
    // 1.
    Outcome none = w.run({COMMAND_BIN, "SHOW"}, "", w.dir / "c");
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(w.run({COMMAND_BIN}, "", w.dir / "c").code, 1);
}

TEST_F(Interpreter, ProgramSearchOrderAndCase) {
    // In the current folder (the C: root here) before PATH; .COM, .EXE, .BAT, bare, in that order.
    program("c/TOOL.EXE", "echo cwd-exe");
    // A .COM would beat an .EXE within one folder, but the current folder is searched through all
    // its extensions first, so cwd-exe is still the one that runs.
    program("bin/tool.com", "echo path-com");
    EXPECT_EQ(w.command("tool").out, "cwd-exe\n");
    program("c/Tool.Com", "echo cwd-com");
    EXPECT_EQ(w.command("TOOL").out, "cwd-com\n");
    // On a case-sensitive host this is a second file beside Tool.Com. Once that one is removed,
    // only a .COM without the execute bit is left, and the search must pass over it and go on to
    // TOOL.EXE rather than stop there.
    program("c/TOOL.COM", "echo not-runnable", false);
    std::filesystem::remove(w.dir / "c/Tool.Com");
    EXPECT_EQ(w.command("tool").out, "cwd-exe\n");
    program("c/SUB/HERE", "echo in-sub");
    EXPECT_EQ(w.command("C:\\SUB\\HERE").out, "in-sub\n");
    // bin/tool.com exists and can be run, so only the step out of the drive's root can make this
    // fail.
    EXPECT_EQ(w.command("C:\\..\\bin\\tool").out, "Bad command or file name\n");
    // Through a link into a sibling whose name only starts like the root's (.../cX beside
    // .../c): that is outside drive C:, and nothing there runs.
    program("cX/OUTSIDE", "echo ran-outside");
    std::filesystem::create_symlink(w.dir.path / "cX", w.dir.path / "c" / "SIB");
    EXPECT_EQ(w.command("C:\\SIB\\OUTSIDE").out, "Bad command or file name\n");
    // Here the link is the program file itself, not a folder on the way to it; it is found by its
    // bare name in the current folder and must be refused just the same.
    std::filesystem::create_symlink(w.dir.path / "cX" / "OUTSIDE", w.dir.path / "c" / "OUTSIDE");
    EXPECT_EQ(w.command("OUTSIDE").out, "Bad command or file name\n");
}

TEST_F(Interpreter, UnknownNamesAreBadCommands) {
    Outcome o = w.command("NOSUCH A:");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "Bad command or file name\n");
    // The file is there but lacks the execute bit, and gets the same answer as a name that does
    // not exist.
    program("c/plain", "echo never", false);
    EXPECT_EQ(w.command("plain").out, "Bad command or file name\n");
}

TEST_F(Interpreter, BatchFilesRunLineByLine) {
    // The first SHOW makes ONE.TXT and the second appends to it, so the file's content proves that
    // both lines ran, in order, each with its own parameter. The lines end in CR LF, and no CR may
    // end up in the file name or the arguments.
    w.dir.write("c/TWICE.BAT", "@ECHO OFF\r\nREM two lines\r\nSHOW %1 > C:\\ONE.TXT\r\nSHOW %2 again >> C:\\ONE.TXT\r\n");
    std::filesystem::permissions(w.dir / "c/TWICE.BAT", std::filesystem::perms::owner_all);
    Outcome o = w.command("twice first second");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(w.dir.read("c/ONE.TXT"), "args:first\nargs:second again\n");
}

TEST_F(Interpreter, RedirectionOutAppendInAndNul) {
    EXPECT_EQ(w.command("SHOW one > C:\\OUT.TXT").out, "");
    EXPECT_EQ(w.dir.read("c/OUT.TXT"), "args:one\n");
    // The lower-case name has to find the existing OUT.TXT. Were a second file made on the
    // case-sensitive host, OUT.TXT would still hold one line only.
    w.command("SHOW two >> c:\\out.txt");
    EXPECT_EQ(w.dir.read("c/OUT.TXT"), "args:one\nargs:two\n");
    // A single > cuts the file: the two lines from before give way to one. The name without drive
    // or folder is taken from the current folder.
    w.command("SHOW three > OUT.TXT");
    EXPECT_EQ(w.dir.read("c/OUT.TXT"), "args:three\n");
    // The answer file reaches the program's standard input unchanged.
    EXPECT_EQ(w.command("READIN < C:\\KELTRO.DAT").out, kAnswers);
    EXPECT_EQ(w.command("READIN < C:\\KELTRO.DAT > NUL").out, "");
    EXPECT_EQ(w.command("SHOW x > nul:").out, "");
    w.dir.write("c/MY FILES/IN.TXT", "quoted\n");
    // The quotes keep the blank inside the path; split there, the name would end at "MY".
    EXPECT_EQ(w.command("READIN < \"C:\\MY FILES\\IN.TXT\"").out, "quoted\n");
}

TEST_F(Interpreter, LastRedirectionOfAKindWins) {
    w.dir.write("c/A.TXT", "a\n");
    w.dir.write("c/B.TXT", "b\n");
    EXPECT_EQ(w.command("READIN < A.TXT < B.TXT").out, "b\n");
    w.command("SHOW x > C:\\FIRST.TXT > C:\\SECOND.TXT");
    EXPECT_EQ(w.dir.read("c/SECOND.TXT"), "args:x\n");
    // The earlier target is not merely left empty, it is never created.
    EXPECT_FALSE(std::filesystem::exists(w.dir.path / "c/FIRST.TXT"));
}

TEST_F(Interpreter, RedirectionsThatCannotBeOpened) {
    struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"READIN < C:\\NOSUCH.DAT", "File not found\n"},
        {"READIN < C:\\NODIR\\X.DAT", "File not found\n"},
        {"SHOW > C:\\NODIR\\X.TXT", "Path not found\n"},
        {"SHOW > C:\\SUB", "Access denied\n"},
        {"READIN < Q:\\X.DAT", "Invalid drive specification\n"},
        {"READIN < C:\\..\\secret", "Access denied - C:\\..\\secret leads outside drive C:\n"},
        {"SHOW > /tmp/escape.txt", "Access denied - /tmp/escape.txt leads outside drive C:\n"},
        {"READIN < C:\\OUTLINK", "Access denied - C:\\OUTLINK leads outside drive C:\n"},
        {"SHOW > C:\\OUTLINK", "Access denied - C:\\OUTLINK leads outside drive C:\n"},
        {"SHOW | SHOW", "Pipes are not supported\n"},
    };
    w.dir.write("secret", "outside\n");
    std::filesystem::create_directories(w.dir.path / "c/SUB");
    // The link stands inside C: but leads to the file outside, so reading and writing through it
    // must both be refused; the check of "secret" after the loop shows that no refused > cut it
    // first.
    std::filesystem::create_symlink(w.dir.path / "secret", w.dir.path / "c/OUTLINK");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Outcome o = w.command(c.line);
        // A redirection that fails ends the whole command with 1, and its message goes to the
        // interpreter's own output, even where > was asked for.
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.out, c.message);
    }
    EXPECT_EQ(w.dir.read("secret"), "outside\n");
    EXPECT_EQ(w.standInLog(), "");  // nothing ran
}

TEST_F(Interpreter, DirListsTheDisketteWithMdir) {
    ASSERT_EQ(w.format({"A:/U"}, kAnswers).code, 0);
    w.dir.write("IO.SYS", "io");
    w.dir.write("README.TXT", "text");
    ASSERT_EQ(w.tool({"mcopy", w.dir / "IO.SYS", "a:IO.SYS"}).code, 0);
    // Hidden and system attributes can only be set once the file is on the diskette, so this
    // follows the copy. They are what makes the listings with and without /A differ.
    ASSERT_EQ(w.tool({"mattrib", "+h", "+s", "a:IO.SYS"}).code, 0);
    ASSERT_EQ(w.tool({"mcopy", w.dir / "README.TXT", "a:README.TXT"}).code, 0);
    Outcome dir = w.command("DIR A:/W/A");
    EXPECT_EQ(dir.code, 0);
    // The expected text comes from mdir itself, so the listing must be passed on unchanged, with
    // /W as -w and /A as -a.
    EXPECT_EQ(dir.out, w.tool({"mdir", "-w", "-a", "a:"}).out);
    EXPECT_NE(dir.out.find("IO.SYS"), std::string::npos);  // hidden, shown by /A
    EXPECT_NE(dir.out.find("README.TXT"), std::string::npos);
    Outcome plain = w.command("dir a:");
    // Without -w mdir puts name and extension in separate columns, so the searches here use only
    // the part before the dot.
    EXPECT_EQ(plain.out.find("IO"), std::string::npos);
    EXPECT_NE(plain.out.find("README"), std::string::npos);
    w.command("DIR A:/W/A > C:\\LIST.TXT");
    EXPECT_EQ(w.dir.read("c/LIST.TXT"), dir.out);
    EXPECT_EQ(w.command("DIR A:/X").out, "Invalid switch - /X\n");
    EXPECT_NE(w.command("DIR Q:").code, 0);
}

// What mdir reports is said in DOS's words, never mtools': a diskette with no file system or
// a drive without one is DOS's critical error, answered Fail (nobody answers a listing).
TEST_F(Interpreter, DirSaysWhatDosWouldWhereMdirFails) {
    ASSERT_EQ(w.format({"B:/U/F:720"}, kAnswers).code, 0);
    // This has the size of a 1.44 MB diskette, 2880 sectors of 512 bytes, but no boot sector, so
    // drive A has a medium without a file system. B is formatted above, so that a missing file
    // there is told apart from an unreadable diskette.
    w.dir.write("a.img", std::string(1474560, '\0'));
    struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"DIR A:", "General failure reading drive A\nAbort, Retry, Fail?\n"},
        {"DIR B:\\NOSUCH.TXT", "File not found\n"},
        {"DIR Q:", "Invalid drive specification\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Outcome o = w.command(c.line);
        EXPECT_NE(o.code, 0);
        EXPECT_EQ(o.out, c.shown);
    }
    // The drive is still configured and only its image is gone, hence "Not ready" and not the
    // "Invalid drive specification" that Q: gets.
    std::filesystem::remove(w.image('B'));
    Outcome gone = w.command("DIR B:");
    EXPECT_EQ(gone.out, "Not ready reading drive B\nAbort, Retry, Fail?\n");
    // A drive mtools would read other than its file says is not listed at all.
    w.dir.write("mtoolsrc", "drive a: file=\"" + w.image('A') + "\" offset=512\n");
    EXPECT_EQ(w.command("DIR A:").out, "Drive A: cannot be read as mtools would use it: it starts at offset 512 inside its file\n");
}

// ECHO is the interpreter's own, as on DOS: no host program reads its words as options.
TEST_F(Interpreter, EchoIsInternal) {
    // Just one blank after the name is dropped, so "echo  two  blanks" keeps its second one in
    // front. ON and OFF alone print nothing, while ECHO without words prints an empty line.
    struct {
        const char* line;
        const char* out;
    } cases[] = {
        {"ECHO hi", "hi\n"},
        {"echo  two  blanks", " two  blanks\n"},
        {"ECHO -n -e a\\tb", "-n -e a\\tb\n"},
        {"ECHO.", "\n"},
        {"ECHO", "\n"},
        {"ECHO OFF", ""},
        {"echo on", ""},
        {"ECHO x > NUL", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Outcome o = w.command(c.line);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.out, c.out);
    }
    // A program of the same name now exists and would log its call; the empty log shows it was
    // never asked.
    w.standIn("echo", "echo from-the-path");
    EXPECT_EQ(w.command("ECHO internal").out, "internal\n");
    EXPECT_EQ(w.standInLog(), "");
}

TEST_F(Interpreter, BareDriveLetters) {
    EXPECT_EQ(w.command("A:").code, 0);
    EXPECT_EQ(w.command("c:").code, 0);
    Outcome o = w.command("Q:");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "Invalid drive specification\n");
}

}  // namespace
