#include "engine/engine.hpp"
#include "engine/drawing.hpp"
#include "engine/texts.hpp"

namespace engine {

namespace {

// DOS 5 hands the screen and keyboard to the program; the console writes through the system
// meanwhile so that FORMAT's and DIR's output and ours do not fight over the cursor.
uint8_t runInteractive(con::Console& con, sys::Services& sys, Text commandLine) {
    con.useSystemOutput();
    const uint8_t exitCode = sys.runProgram(con::coded::PlainText(commandLine).get());
    con.resync();
    con.useDirectOutput();
    return exitCode;
}

void showListing(con::Console& con, sys::Services& sys, const Edition& edition, const FormatJob& job, bool made) {
    con.clearScreen(listingColour.fg, listingColour.bg);
    emptyLine(con);
    emptyLine(con);
    con.setColour(bannerColour.fg, bannerColour.bg);
    for (Text line : listingBanner) con.sayLine(line);
    con.setColour(listingColour.fg, listingColour.bg);
    emptyLine(con);
    // DOS 3.1 lists nothing: its system files always have the same names.
    if (edition.generation == Generation::Dos5)
        runInteractive(con, sys, job.listing);
    else
        con.sayLine(job.listing);
    emptyLine(con);
    emptyLine(con);
    con.setColour(readyColour.fg, readyColour.bg);
    con.sayLine(made ? readyLine : notMadeLine);
    emptyLine(con);
    emptyLine(con);
    con.setColour(listingColour.fg, listingColour.bg);
    writeWithLineEnd(con, returnKeyLine);
    con.waitKey();
}

}  // namespace

void runSystemDiskJob(con::Console& con, sys::Services& sys, const Edition& edition, const FormatJob& job) {
    playTransition(con, edition, &TransitionSet::beforeSystemDisk);
    drawJobHeader(con, job.run.screenColour, job.run.headerLines);
    emptyLine(con);
    // FORMAT asks its own questions from row 6. Only its exit code 0 makes a boot disk: one
    // that failed, was not found or was abandoned must not be labelled as one.
    uint8_t exitCode;
    if (edition.generation == Generation::Dos5) {
        exitCode = runInteractive(con, sys, job.run.commandLine);
    } else {
        exitCode = sys.runCommand(con::coded::PlainText(job.run.commandLine).get());
        con.resync();
    }
    const bool made = exitCode == 0;
    sys.reportDiskette({job.letter, 1, "", job.run.drive, exitCode,
                        made ? sys::DisketteVerdict::SystemMade : sys::DisketteVerdict::SystemNotMade});
    showListing(con, sys, edition, job, made);
}

}  // namespace engine
