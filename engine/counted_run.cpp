#include "engine/counted_run.hpp"

#include "engine/texts.hpp"
#include "engine/engine.hpp"
#include "engine/drawing.hpp"

namespace engine {

namespace {

// The operator's answer: the text as typed (the progress line shows it so, tags and all) and
// the count it stands for.
struct Count {
    char typed[countInputLimit + 1];
    int16_t count;
};

void askCount(con::Console& con, const PlacedText& prompt, Count& answer) {
    con.showCursor();
    con.beep();
    con.locate(prompt.column, prompt.row);
    con.say(prompt.text);
    con.readLine(answer.typed, countInputLimit);
    con.hideCursor();
    // Counts are 16-bit: 65537 is one diskette, 40000 a negative count that formats nothing.
    const uint32_t low = static_cast<uint32_t>(con::toNumber(answer.typed)) & 0xFFFFu;
    answer.count = static_cast<int16_t>(low);
}

// The insert line and the stop hint. false when the operator pressed ESC; a key typed while
// the previous diskette was formatting answers this at once.
bool waitForDiskette(con::Console& con, const RunTexts& run, int16_t diskNumber) {
    con.locate(run.insertText.column, run.insertText.row);
    con.say(run.insertText.text);
    con.sayNumber(diskNumber);
    con.sayLine(run.insertTail);
    writeAt(con, run.stopHint);
    return con.readKey() != con::keyEsc;
}

void showProgress(con::Console& con, const RunTexts& run, int16_t diskNumber, const char* typedCount) {
    con.locate(run.progressText.column, run.progressText.row);
    con.say(run.progressText.text);
    con.sayNumber(diskNumber);
    con.say(ofText);
    con.say(typedCount);
    con.sayLine(run.progressTail);
    writeAt(con, run.runTimeText);
}

// The warning for a diskette FORMAT did not finish: the key wait throws away whatever was typed while FORMAT ran.
void showWarning(con::Console& con, const WarningScreen& warning) {
    for (const PlacedText& line : warning.lines) writeAt(con, line);
    emptyLine(con);
    writeWithLineEnd(con, warning.keyWaitText);
    con.waitKey();
    con.clearPlain();
    for (const PlacedText& line : warning.resumeLines) writeAt(con, line);
}

// What FORMAT left: its exit code, and whether the diskette is proven new.
struct FormatResult {
    uint8_t exitCode;
    bool proven;
};

// An interpreter may answer 0 for a FORMAT that never ran (not found, no memory to load it, no
// answer file), so a judged run believes only a diskette whose serial changed. Where serials
// prove nothing, it at least does not hand the interpreter a FORMAT it cannot find.
FormatResult runFormat(con::Console& con, sys::Services& sys, const RunTexts& run, bool judged) {
    const bool bySerial = judged && sys.serialsProveFormat(run.drive);
    const con::coded::PlainText commandLine(run.commandLine);
    if (judged && !bySerial && !sys.findsProgram(commandLine.get())) return {1, false};
    uint32_t before = 0;
    const bool hadSerial = bySerial && sys.volumeSerial(run.drive, before);
    const uint8_t exitCode = sys.runCommand(commandLine.get());
    con.resync();
    if (!bySerial || exitCode != 0) return {exitCode, true};
    uint32_t after = 0;
    // A blank diskette had none before: any serial now is new.
    const bool proven = sys.volumeSerial(run.drive, after) && (!hadSerial || after != before);
    return {exitCode, proven};
}

sys::DisketteVerdict judgeDiskette(con::Console& con, sys::Services& sys, const RunTexts& run,
                                   const RunRules& rules, FormatResult result) {
    using sys::DisketteVerdict;
    con.clearPlain();
    // Any code but 0 is a diskette that did not get formatted: an interpreter that could not
    // start (1), a break (3), an error (4) or a FORMAT that declined (5) alike; so is a
    // diskette that came back with the serial it had. Calling such a diskette done would send
    // the operator on with an untouched one.
    const bool failed = result.exitCode != 0 || !result.proven;
    if (rules.testExitCode && failed && run.errorWarning != nullptr) {
        showWarning(con, *run.errorWarning);
        return result.exitCode != 0 ? DisketteVerdict::FormatFailed : DisketteVerdict::SerialUnchanged;
    }
    if (rules.verdict == Verdict::DisketteCheck)
        return checkDiskette(con, sys, run.drive) ? DisketteVerdict::Formatted : DisketteVerdict::NotReadyAfter;
    writeAt(con, rules.closingLine);
    return rules.testExitCode ? DisketteVerdict::Formatted : DisketteVerdict::Done;
}

void finishRun(con::Console& con, const RunTexts& run, const RunRules& rules) {
    con.clearPlain();
    writeAt(con, run.completeText);
    con.pause(completePauseTicks);
    if (rules.showCursorAtEnd) con.showCursor();
}

}  // namespace

void runCounted(con::Console& con, sys::Services& sys, const RunTexts& run, const RunRules& rules) {
    drawJobHeader(con, run.screenColour, run.headerLines);
    Count answer;
    askCount(con, run.countPrompt, answer);
    if (answer.count < 1) return;

    sys::DisketteReport report{rules.jobLetter, 0, answer.typed, run.drive, 0, sys::DisketteVerdict::Stopped};
    // Counted so that a count of 32767 ends instead of wrapping round to the first diskette.
    for (int16_t diskNumber = 1;; ++diskNumber) {
        report.diskNumber = diskNumber;
        if (!waitForDiskette(con, run, diskNumber)) {
            report.exitCode = 0;
            report.verdict = sys::DisketteVerdict::Stopped;
            sys.reportDiskette(report);
            return;
        }
        con.clearPlain();
        if (rules.checkDriveFirst) checkDrive(con, sys, run.drive);
        showProgress(con, run, diskNumber, answer.typed);
        const FormatResult result = runFormat(con, sys, run, rules.testExitCode);
        report.exitCode = result.exitCode;
        report.verdict = judgeDiskette(con, sys, run, rules, result);
        sys.reportDiskette(report);
        con.beep();
        con.pause(run.afterDiskTicks);
        if (diskNumber == answer.count) break;
    }
    finishRun(con, run, rules);
}

}  // namespace engine
