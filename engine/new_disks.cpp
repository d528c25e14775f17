#include "engine/engine.hpp"
#include "engine/counted_run.hpp"
#include "engine/drawing.hpp"

namespace engine {

void runNewDisksJob(con::Console& con, sys::Services& sys, const Edition& edition, const FormatJob& job) {
    playTransition(con, edition, &TransitionSet::beforeNewDisks);
    // DOS 3.1 editions trust FORMAT: every diskette ends with the job's "- DONE -" line.
    const bool dos5 = edition.generation == Generation::Dos5;
    runCounted(con, sys, job.run, {
        .jobLetter = job.letter,
        .checkDriveFirst = false,
        .testExitCode = dos5,
        .verdict = dos5 ? Verdict::DisketteCheck : Verdict::ClosingLine,
        .closingLine = job.doneText,
        .showCursorAtEnd = true,
    });
}

}  // namespace engine
