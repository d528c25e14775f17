// The counted run that a new-diskette job and a reformat job share: the count prompt, then
// for every diskette the insert line, the progress screen, FORMAT, the verdict and the pause,
// and the completion line. Both kinds of job carry their texts in a RunTexts; RunRules holds
// the few points in which the two kinds of run differ.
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
    char jobLetter;           // the option letter the run was chosen by, for its reports
    bool checkDriveFirst;     // the drive check before every FORMAT (reformat runs)
    // false: neither the exit code nor the diskette's serial is looked at (classic editions)
    bool testExitCode;
    Verdict verdict;
    PlacedText closingLine;   // for Verdict::ClosingLine
    bool showCursorAtEnd;     // a new-diskette run gives the cursor back after its last line
};

// The job's texts and the rules of its kind.
void runCounted(con::Console& con, sys::Services& sys, const RunTexts& run, const RunRules& rules);

}  // namespace engine
