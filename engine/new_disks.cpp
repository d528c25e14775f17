#include "engine/engine.hpp"
#include "engine/run.hpp"
#include "engine/screen.hpp"

namespace engine {

void runNewDisksJob(con::Console& con, sys::Services& sys, const Edition& edition, const FormatJob& job) {
    playTransition(con, edition, &TransitionSet::beforeNewDisks);
    // DOS 3.1 editions trust FORMAT: every diskette ends with the job's "- DONE -" line.
    const bool dos5 = edition.generation == Generation::Dos5;
    const CountedRun run = {
        .drive = job.drive,
        .screenColour = job.screenColour,
        .headerLines = job.headerLines,
        .countPrompt = job.countPrompt,
        .insertText = job.insertText,
        .insertTail = job.insertTail,
        .stopHint = job.stopHint,
        .progressText = job.progressText,
        .progressTail = job.progressTail,
        .runTimeText = job.runTimeText,
        .commandLine = job.commandLine,
        .errorWarning = job.errorWarning,
        .afterDiskTicks = job.afterDiskTicks,
        .completeText = job.completeText,
        .checkDriveFirst = false,
        .testExitCode = dos5,
        .verdict = dos5 ? Verdict::DisketteCheck : Verdict::ClosingLine,
        .closingLine = job.doneText,
        .showCursorAtEnd = true,
    };
    runCounted(con, sys, run);
}

}  // namespace engine
