// The counted run that a new-diskette job and a reformat job share: the count prompt, then
// for every diskette the insert line, the progress screen, FORMAT, the verdict and the pause,
// and the completion line. The two callers describe their run with a CountedRun; the fields
// after the job's own texts are the few points in which the two kinds of run differ.
#pragma once
#include "console/console.hpp"
#include "engine/edition.hpp"
#include "system/services.hpp"

namespace engine {

// What follows a FORMAT that ended with code 0 (or, with testExitCode off, every FORMAT).
enum class Verdict : uint8_t {
    DisketteCheck,  // the diskette check on the run's drive
    ClosingLine,    // closingLine alone: a reformat's removal line, a classic edition's doneText
};

// Where the two kinds of run differ.
struct RunRules {
    bool checkDriveFirst;     // the drive check before every FORMAT (reformat runs)
    bool testExitCode;        // false: the exit code is not looked at (classic editions)
    Verdict verdict;
    PlacedText closingLine;   // for Verdict::ClosingLine
    bool showCursorAtEnd;     // a new-diskette run gives the cursor back after its last line
};

struct CountedRun {
    // The job's own texts and values.
    char drive;
    ColourPair screenColour;
    const Text (&headerLines)[3];
    PlacedText countPrompt;
    PlacedText insertText;
    Text insertTail;
    PlacedText stopHint;
    PlacedText progressText;
    Text progressTail;
    PlacedText runTimeText;
    Text commandLine;
    const WarningScreen* errorWarning;
    uint8_t afterDiskTicks;
    PlacedText completeText;
    RunRules rules;
};

// A FormatJob of kind NewDisks and a ReformatJob carry the same run fields under the same
// names; this takes them from either.
template <typename Job>
constexpr CountedRun countedRun(const Job& job, RunRules rules) {
    return {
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
        .rules = rules,
    };
}

void runCounted(con::Console& con, sys::Services& sys, const CountedRun& run);

}  // namespace engine
