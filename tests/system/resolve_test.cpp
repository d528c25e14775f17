// The program search of runProgram and the interpreter runs of runCommand, as tables of
// command lines against the memory platform's operating system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/services.hpp"
#include "platform/memory/rig.hpp"

namespace {

// The memory platform's system with what these tests read from it: every start as
// "interpreter PATH|LINE" or "file PATH|ARGUMENTS", all printed text as one string.
class World {
public:
    // Both references lead into `rig_`, so a World must outlive the services taken from it.
    mem::MemoryOs& os() { return rig_.os(); }
    sys::Services& services() { return rig_.services(); }

    // Must come before files(), which splits paths at the separator in force when it is called.
    World& host() {
        os().setPathListSeparator(':').setDirectorySeparator('/').setBareProgramNames(true);
        return *this;
    }
    World& set(const std::string& name, const std::string& value) {
        os().setEnvironment(name, value);
        return *this;
    }
    // Files by the path findFile reports: the directory up to the last separator, the root
    // with its separator ("/", "C:\\"), a drive alone ("C:FORMAT.COM"), "" for a bare name.
    World& files(const std::vector<std::string>& paths) {
        const char separator = os().directorySeparator();
        for (const std::string& path : paths) {
            const size_t last = path.rfind(separator);
            if (last != std::string::npos) {
                // Decides how much of the path is the directory. In "C:\\DOS\\FORMAT.COM" the last
                // separator is at 6 and the first six characters remain, "C:\\DOS". In "/format"
                // it is at 0 and in "C:\\FORMAT.EXE" at 2 after the colon; there the separator
                // stays, giving "/" and "C:\\". Testing for 0 first also keeps `last - 1` from
                // wrapping round.
                const size_t directory = last == 0 || path[last - 1] == ':' ? last + 1 : last;
                os().addFile(path.substr(0, directory), path.substr(last + 1));
            } else if (path.size() > 2 && path[1] == ':') {
                os().addFile(path.substr(0, 2), path.substr(2));
            } else {
                os().addFile("", path);
            }
        }
        return *this;
    }
    // Sets what every start of each kind answers; with different numbers a test can tell from the
    // code alone which kind took place.
    World& codes(int interpreter, int file) {
        os().defaultCode(mem::CommandRun::Kind::Interpreter, interpreter);
        os().defaultCode(mem::CommandRun::Kind::File, file);
        return *this;
    }

    std::vector<std::string> runs() const {
        std::vector<std::string> out;
        for (const mem::CommandRun& r : rig_.os().runs())
            out.push_back((r.kind == mem::CommandRun::Kind::Interpreter ? "interpreter " : "file ") + r.path + "|" + r.text);
        return out;
    }
    // Every findFile in order as "directory|file", with an empty directory for the current one.
    const std::vector<std::string>& probes() const { return rig_.os().probes(); }
    // Joined because a message may be printed in several pieces; the tests fix the text, not how
    // it is divided.
    std::string printed() const {
        std::string out;
        for (const std::string& p : rig_.os().printed()) out += p;
        return out;
    }

private:
    mem::MemoryRig rig_;
};

constexpr const char* comspec = "C:\\COMMAND.COM";

struct Case {
    // Also becomes the name of the test, so it must be unique in the table and made of letters and
    // digits.
    const char* title;
    const char* line;
    std::vector<std::string> files;
    const char* path;  // nullptr: PATH unset
    std::string run;   // the one start expected, "" for none
    // The exact text, line ends included; empty when nothing may be printed.
    std::string printed;
    int code = 0;
};

// The record of a line given to the interpreter, which must be the whole line as typed, leading
// blanks included.
std::string interp(const std::string& line) { return std::string("interpreter ") + comspec + "|" + line; }

class DosSearch : public testing::TestWithParam<Case> {};

TEST_P(DosSearch, StartsWhatTheInterpreterWould) {
    const Case& c = GetParam();
    World os;
    os.set("COMSPEC", comspec);
    // An unset PATH is not the same as an empty one: when the search fails, the unset one adds
    // "Path not found." before the usual message.
    if (c.path) os.set("PATH", c.path);
    // 9 for the interpreter and 7 for a program: neither can be mistaken for the other, nor for
    // the 1 of a failed start.
    os.files(c.files).codes(9, 7);
    sys::Services& services = os.services();

    const int code = services.runProgram(c.line);

    // An empty `run` leaves this list empty, so the comparison then demands that nothing was
    // started.
    std::vector<std::string> expected;
    if (!c.run.empty()) expected.push_back(c.run);
    EXPECT_EQ(os.runs(), expected);
    EXPECT_EQ(os.printed(), c.printed);
    EXPECT_EQ(code, c.code);
}

// The one installed program that many rows share; rows about search order bring their own files.
const std::vector<std::string> dosFormat = {"C:\\DOS\\FORMAT.COM"};

INSTANTIATE_TEST_SUITE_P(
    Lines, DosSearch,
    testing::Values(
        Case{"InternalCommandWithSwitches", "DIR A:/W/A", dosFormat, "C:\\DOS", interp("DIR A:/W/A"), "", 9},
        Case{"InternalLowerCase", "dir", dosFormat, "C:\\DOS", interp("dir"), "", 9},
        Case{"InternalMixedCase", "Cls", dosFormat, "C:\\DOS", interp("Cls"), "", 9},
        Case{"InternalAfterBlanksKeepsTheLine", "  ver", {}, nullptr, interp("  ver"), "", 9},
        Case{"InternalEndsAtSlash", "dir/w", {"DIR.COM"}, "C:\\DOS", interp("dir/w"), "", 9},
        Case{"BareDrive", "B:", dosFormat, "C:\\DOS", interp("B:"), "", 9},
        Case{"LongerWordIsNoInternal", "verifyx", {"VERIFYX.EXE"}, "", "file VERIFYX.EXE|", "", 7},
        Case{"NameEndsAtBlank", "format A:/U/S", dosFormat, "C:\\DOS", "file C:\\DOS\\FORMAT.COM| A:/U/S", "", 7},
        Case{"NameEndsAtSlash", "FORMAT/U A:", dosFormat, "C:\\DOS", "file C:\\DOS\\FORMAT.COM|/U A:", "", 7},
        Case{"NameEndsAtTab", "FORMAT\tA:", dosFormat, "C:\\DOS", "file C:\\DOS\\FORMAT.COM|\tA:", "", 7},
        Case{"ArgumentsExactlyAsWritten", "FORMAT  A: < C:\\KELTRO.DAT ", dosFormat, "C:\\DOS",
             "file C:\\DOS\\FORMAT.COM|  A: < C:\\KELTRO.DAT ", "", 7},
        Case{"PathGetsTheEndings", "C:\\DOS\\FORMAT A:", dosFormat, "C:\\BIN", "file C:\\DOS\\FORMAT.COM| A:", "", 7},
        Case{"PathAsWritten", "C:\\DOS\\FORMAT.COM A:", dosFormat, nullptr, "file C:\\DOS\\FORMAT.COM| A:", "", 7},
        Case{"PathInRoot", "C:\\FORMAT A:", {"C:\\FORMAT.EXE"}, "", "file C:\\FORMAT.EXE| A:", "", 7},
        Case{"DriveWithoutDirectory", "C:FORMAT", {"C:FORMAT.COM"}, "", "file C:FORMAT.COM|", "", 7},
        Case{"PathIsNotSearchedAlongPath", "BIN\\FORMAT", {"C:\\DOS\\FORMAT.COM"}, "C:\\DOS", "", "Unable to run BIN\\FORMAT\r\n", 1},
        Case{"CurrentDirectoryBeforePath", "format", {"C:\\DOS\\FORMAT.COM", "FORMAT.EXE"}, "C:\\DOS", "file FORMAT.EXE|", "", 7},
        Case{"ComBeforeExeBeforeBat", "format", {"C:\\DOS\\FORMAT.BAT", "C:\\DOS\\FORMAT.EXE", "C:\\DOS\\FORMAT.COM"}, "C:\\DOS", "file C:\\DOS\\FORMAT.COM|", "", 7},
        Case{"ExeBeforeBat", "format", {"C:\\DOS\\FORMAT.BAT", "C:\\DOS\\FORMAT.EXE"}, "C:\\DOS", "file C:\\DOS\\FORMAT.EXE|", "", 7},
        Case{"DirectoryOrderBeforeEnding", "format x", {"C:\\B\\FORMAT.COM", "C:\\A\\FORMAT.BAT"}, "C:\\A;C:\\B", interp("format x"), "", 9},
        Case{"PathEntriesInOrder", "format", {"C:\\B\\FORMAT.COM", "C:\\A\\FORMAT.COM"}, "C:\\A;C:\\B", "file C:\\A\\FORMAT.COM|", "", 7},
        Case{"EmptyPathEntriesSkipped", "format", dosFormat, ";;C:\\DOS;", "file C:\\DOS\\FORMAT.COM|", "", 7},
        Case{"BatchInAnyCaseGoesToTheInterpreter", "GO A:", {"C:\\TOOLS\\go.bat"}, "C:\\TOOLS", interp("GO A:"), "", 9},
        Case{"NameWithEndingIsFound", "FORMAT.COM A:", dosFormat, "C:\\DOS", "file C:\\DOS\\FORMAT.COM| A:", "", 7},
        Case{"NoBareNamesOnDos", "format", {"C:\\DOS\\FORMAT"}, "C:\\DOS", "", "Unable to run format\r\n", 1},
        Case{"NotFound", "XYZ A:", dosFormat, "C:\\DOS", "", "Unable to run XYZ A:\r\n", 1},
        Case{"NotFoundPathUnset", "XYZ A:", dosFormat, nullptr, "", "Path not found.\r\nUnable to run XYZ A:\r\n", 1},
        Case{"NotFoundPathEmpty", "XYZ", {}, "", "", "Unable to run XYZ\r\n", 1},
        Case{"EmptyDirectoryPart", "C:\\DOS\\ A:", dosFormat, "C:\\DOS", "", "Unable to run C:\\DOS\\ A:\r\n", 1},
        Case{"EmptyLine", "", dosFormat, "C:\\DOS", "", "Unable to run \r\n", 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.title); });

// With '/' as the separator a slash no longer ends the name, as it does in "FORMAT/U" on DOS. The
// program of the same name on PATH must not be started instead.
TEST(HostSearch, SlashBelongsToTheName) {
    World os;
    os.host().set("PATH", "/usr/bin");
    os.files({"bin/format", "/usr/bin/format"});
    sys::Services& services = os.services();
    EXPECT_EQ(services.runProgram("bin/format A:/U"), 0);
    EXPECT_EQ(os.runs(), std::vector<std::string>{"file bin/format| A:/U"});
    // The file part alone is what the directory is searched for, the path as written first.
    ASSERT_FALSE(os.probes().empty());
    // A name with a path is tried as written before any ending is added, whereas the search along
    // PATH tries the bare name last.
    EXPECT_EQ(os.probes().front(), "bin|format");
}

TEST(HostSearch, RootKeepsItsSeparator) {
    World os;
    os.host().set("PATH", "");
    os.files({"/format"});
    sys::Services& services = os.services();
    services.runProgram("/format");
    // Without its separator the directory would be empty, and an empty directory means the current
    // one.
    EXPECT_EQ(os.probes().front(), "/|format");
    EXPECT_EQ(os.runs(), std::vector<std::string>{"file /format|"});
}

TEST(HostSearch, EndingsBeforeTheBareName) {
    World os;
    os.host().set("PATH", ":/opt/a::/opt/b:");  // empty entries are not the current directory
    // In /opt/a the bare name loses to the .EXE, and the .COM in /opt/b is not reached because the
    // earlier directory already has an answer.
    os.files({"/opt/a/format", "/opt/a/FORMAT.EXE", "/opt/b/FORMAT.COM"});
    sys::Services& services = os.services();
    services.runProgram("format A:");
    EXPECT_EQ(os.runs(), std::vector<std::string>{"file /opt/a/FORMAT.EXE| A:"});
    // The current directory is asked once, with the three endings and then the bare name, however
    // many empty entries PATH has. The list stops at the hit, and the request "format.EXE" finds
    // FORMAT.EXE.
    EXPECT_EQ(os.probes(), (std::vector<std::string>{"|format.COM", "|format.EXE", "|format.BAT", "|format",
                                                     "/opt/a|format.COM", "/opt/a|format.EXE"}));

    World other;
    // The same PATH with a lone file without ending: found by the last attempt in the last
    // directory, where the DOS spelling would refuse it.
    other.host().set("PATH", ":/opt/a::/opt/b:").files({"/opt/b/format"});
    other.services().runProgram("format");
    EXPECT_EQ(other.runs(), std::vector<std::string>{"file /opt/b/format|"});
}

TEST(ProgramName, LongNamesAreSearchedUpToTheLimitAndNeverCut) {
    // 127 is the longest name accepted, 128 the first refused, and 400 lies well beyond.
    for (int length : {127, 128, 400}) {
        SCOPED_TRACE(length);
        World os;
        os.set("COMSPEC", comspec).set("PATH", "C:\\DOS");
        const std::string name(length, 'F');
        const std::string line = name + " A:";
        // The file exists under the full name at every length, so a refusal comes from the limit
        // and not from a missing file.
        os.files({"C:\\DOS\\" + name + ".COM"});
        sys::Services& services = os.services();
        const int code = services.runProgram(line.c_str());
        if (length <= 127) {
            EXPECT_EQ(os.runs(), std::vector<std::string>{"file C:\\DOS\\" + name + ".COM| A:"});
            EXPECT_EQ(code, 0);
        } else {
            // No search at all: looking for a shortened name could start a different program. The
            // message still shows the line in full.
            EXPECT_TRUE(os.probes().empty());
            EXPECT_TRUE(os.runs().empty());
            EXPECT_EQ(os.printed(), "Unable to run " + line + "\r\n");
            EXPECT_EQ(code, 1);
        }
    }
}

TEST(ProgramName, LongArgumentsAndPathEntriesPassSafely) {
    World os;
    // An entry too long to use is left out as a whole, and the search goes on to C:\\DOS. That no
    // probe contains "DDD" shows that no cut piece of it was tried either.
    const std::string longEntry(600, 'D');
    os.set("COMSPEC", comspec).set("PATH", longEntry + ";C:\\DOS");
    os.files({"C:\\DOS\\FORMAT.COM"});
    sys::Services& services = os.services();
    // The blank and the 2000 characters must reach the program uncut; the limit on names does not
    // extend to arguments.
    const std::string arguments = " " + std::string(2000, 'x');
    services.runProgram(("FORMAT" + arguments).c_str());
    EXPECT_EQ(os.runs(), std::vector<std::string>{"file C:\\DOS\\FORMAT.COM|" + arguments});
    for (const auto& probe : os.probes()) EXPECT_EQ(probe.find("DDD"), std::string::npos) << probe;

    const std::string longCommand = "DIR " + std::string(3000, 'y');
    // The interpreter's route has no such limit either. The record still holds the earlier start,
    // so the last entry is the one compared.
    services.runProgram(longCommand.c_str());
    EXPECT_EQ(os.runs().back(), interp(longCommand));
}

TEST(RunCommand, InterpreterAndItsFailures) {
    struct Row {
        const char* comspec;  // nullptr: unset
        int answer;
        int expected;
    };
    // Codes 0 to 255 pass through unchanged; -1, a start that failed, becomes 1. An unset and an
    // empty COMSPEC also give 1, but without any attempt.
    for (const Row& row : {Row{comspec, 0, 0}, Row{comspec, 4, 4}, Row{comspec, 255, 255}, Row{comspec, -1, 1},
                           Row{nullptr, 0, 1}, Row{"", 0, 1}}) {
        SCOPED_TRACE(row.answer);
        World os;
        if (row.comspec) os.set("ComSpec", row.comspec);
        os.codes(row.answer, 0);
        sys::Services& services = os.services();
        EXPECT_EQ(services.runCommand("FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL"), row.expected);
        // The failed start counts as a run, since it was tried; the rows without an interpreter
        // leave no record.
        EXPECT_EQ(os.runs().size(), row.comspec && *row.comspec ? 1u : 0u);
        // runCommand reports failure by its code alone, unlike runProgram, which prints "Unable to
        // run".
        EXPECT_EQ(os.printed(), "");
        if (!os.runs().empty()) EXPECT_EQ(os.runs()[0], interp("FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL"));
    }
}

TEST(RunProgram, ExitCodesOfTheProgram) {
    for (int answer : {0, 4, 255, -1}) {
        World os;
        os.set("PATH", "C:\\DOS");
        os.files({"C:\\DOS\\FORMAT.COM"});
        // The interpreter would answer 0, so a program sent to it by mistake shows in the rows
        // with another code.
        os.codes(0, answer);
        sys::Services& services = os.services();
        EXPECT_EQ(services.runProgram("FORMAT A:"), answer < 0 ? 1 : answer) << answer;
    }
    // A batch file with no interpreter to run it cannot start either.
    World os;
    // COMSPEC is left unset: the search finds GO.BAT, yet there is nothing to hand it to.
    os.set("PATH", "C:\\DOS");
    os.files({"C:\\DOS\\GO.BAT"});
    sys::Services& services = os.services();
    EXPECT_EQ(services.runProgram("GO"), 1);
    EXPECT_TRUE(os.runs().empty());
}

struct Parse {
    const char* line;
    // Decides whether a slash belongs to the name or ends it.
    char separator;
    sys::Route route;
    const char* name;
    // The rest of the line from the first character after the name, with its leading blank or
    // slash.
    const char* arguments;
    // True when the name itself says where to look, by a separator or a drive, so PATH plays no
    // part.
    bool hasPath;
};

TEST(ProgramName, ParsesTheFirstWord) {
    using sys::Route;
    // "a:" is a drive change for the interpreter, but "1:" is an ordinary name because a drive is
    // a letter. A backslash is no path where '/' separates. "./" has a path but no file part, and
    // an empty line gives an empty name; both are still routed to the search, which is where they
    // fail.
    for (const Parse& p : {
             Parse{"  FORMAT A:", '\\', Route::Search, "FORMAT", " A:", false},
             Parse{"\tformat/q", '\\', Route::Search, "format", "/q", false},
             Parse{"a:", '\\', Route::Interpreter, "a:", "", true},
             Parse{"A:\\X", '\\', Route::Search, "A:\\X", "", true},
             Parse{"1:", '\\', Route::Search, "1:", "", false},
             Parse{"RENAME a b", '\\', Route::Interpreter, "RENAME", " a b", false},
             Parse{"bin/format -x", '/', Route::Search, "bin/format", " -x", true},
             Parse{"bin\\format", '/', Route::Search, "bin\\format", "", false},
             Parse{"./", '/', Route::Search, "./", "", true},
             Parse{"", '\\', Route::Search, "", "", false},
         }) {
        SCOPED_TRACE(p.line);
        const sys::ProgramName n = sys::parseProgramName(p.line, p.separator);
        EXPECT_EQ(n.route, p.route);
        // The name is compared by its length, since it need not end in a NUL; the arguments are
        // read as a terminated string.
        EXPECT_EQ(std::string(n.name, n.nameLength), p.name);
        EXPECT_STREQ(n.arguments, p.arguments);
        EXPECT_EQ(n.hasPath, p.hasPath);
    }
}

}  // namespace
