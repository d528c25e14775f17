/*
 * Checks by table how a command line is taken apart. parseCommandLine lifts the redirections out
 * of a line and gives the command that remains, the input and output paths, and an error text.
 * splitName cuts a command into the program's name and the tail after it. The two tests share no
 * state, and splitName is given its own strings rather than the parser's results.
 */
#include "hostdos/command/cmdline.hpp"

#include <gtest/gtest.h>

using namespace hostdos;

namespace {

struct Case {
    const char* line;
    const char* command;
    const char* in;    // "" none
    const char* out;   // "" none
    bool append;
    const char* error;
};

TEST(CommandLine, RedirectionsAreTakenOutWhereverTheyStand) {
    // Where a redirection stood between two parts, the blanks around it stay apart: "DIR
    // A:>C:\ONE.TXT /W" leaves two before /W. At the end of the line nothing is left over. When a
    // later output replaces an earlier one its append flag counts too, so >> followed by > does
    // not append.
    const Case cases[] = {
        {"FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL", "FORMAT B:/U/F:720", "C:\\KELTRO.DAT", "NUL", false, ""},
        {"FORMAT A:/Q/U <C:\\KELTRO.DAT >NUL", "FORMAT A:/Q/U", "C:\\KELTRO.DAT", "NUL", false, ""},
        {"FORMAT A:<C:\\KELTRO.DAT>NUL", "FORMAT A:", "C:\\KELTRO.DAT", "NUL", false, ""},
        {"DIR A:/W/A", "DIR A:/W/A", "", "", false, ""},
        {"DIR A: >> C:\\LOG.TXT", "DIR A:", "", "C:\\LOG.TXT", true, ""},
        {"> OUT.TXT DIR A:", "DIR A:", "", "OUT.TXT", false, ""},
        {"DIR A:>C:\\ONE.TXT /W", "DIR A:  /W", "", "C:\\ONE.TXT", false, ""},
        // the last of a kind wins
        {"DIR A: > FIRST.TXT > SECOND.TXT", "DIR A:", "", "SECOND.TXT", false, ""},
        {"DIR A: >> FIRST.TXT > SECOND.TXT", "DIR A:", "", "SECOND.TXT", false, ""},
        {"X < ONE < TWO", "X", "TWO", "", false, ""},
        // quotes around a path, blanks inside
        {"X < \"C:\\MY FILES\\ANS.DAT\"", "X", "C:\\MY FILES\\ANS.DAT", "", false, ""},
        // a quoted > is text
        {"ECHO \"a > b\"", "ECHO \"a > b\"", "", "", false, ""},
        {"X >", "", "", "", false, "Syntax error"},
        {"X <   ", "", "", "", false, "Syntax error"},
        {"DIR A: | MORE", "", "", "", false, "Pipes are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CommandLine r = parseCommandLine(c.line);
        EXPECT_EQ(r.error, c.error);
        // After an error only its text is checked; the empty strings in those rows promise nothing
        // about the other fields.
        if (*c.error) continue;
        EXPECT_EQ(r.command, c.command);
        // A missing redirection is compared as "", the table's mark for none.
        EXPECT_EQ(r.input ? r.input->path : "", c.in);
        EXPECT_EQ(r.output ? r.output->path : "", c.out);
        if (r.output) EXPECT_EQ(r.output->append, c.append);
    }
}

TEST(CommandLine, NameEndsAtBlankTabOrSlash) {
    // The tail keeps the character that ended the name, so "format/q a:" gives "/q a:". Leading
    // blanks are skipped, the case is kept, and neither a colon nor a backslash ends a name.
    struct {
        const char* command;
        const char* name;
        const char* tail;
    } cases[] = {
        {"FORMAT B:/U/F:720", "FORMAT", " B:/U/F:720"},
        {"format/q a:", "format", "/q a:"},
        {"  DIR\tA:", "DIR", "\tA:"},
        {"C:\\TOOLS\\FMT A:", "C:\\TOOLS\\FMT", " A:"},
        {"A:", "A:", ""},
    };
    for (const auto& c : cases) {
        NameAndTail nt = splitName(c.command);
        EXPECT_EQ(nt.name, c.name) << c.command;
        EXPECT_EQ(nt.tail, c.tail) << c.command;
    }
}

}  // namespace
