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

void judgeDiskette(con::Console& con, sys::Services& sys, const RunTexts& run, const RunRules& rules,
                   uint8_t exitCode) {
    con.clearPlain();
    // Any code but 0 is a diskette that did not get formatted: an interpreter that could not
    // start (1), a break (3), an error (4) or a FORMAT that declined (5) alike. Calling such a
    // diskette done would send the operator on with an untouched one.
    if (rules.testExitCode && exitCode != 0 && run.errorWarning != nullptr) {
        showWarning(con, *run.errorWarning);
        return;
    }
    if (rules.verdict == Verdict::DisketteCheck)
        checkDiskette(con, sys, run.drive);
    else
        writeAt(con, rules.closingLine);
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

    // Counted so that a count of 32767 ends instead of wrapping round to the first diskette.
    for (int16_t diskNumber = 1;; ++diskNumber) {
        if (!waitForDiskette(con, run, diskNumber)) return;
        con.clearPlain();
        if (rules.checkDriveFirst) checkDrive(con, sys, run.drive);
        showProgress(con, run, diskNumber, answer.typed);
        const uint8_t exitCode = sys.runCommand(con::coded::PlainText(run.commandLine).get());
        con.resync();
        judgeDiskette(con, sys, run, rules, exitCode);
        con.beep();
        con.pause(run.afterDiskTicks);
        if (diskNumber == answer.count) break;
    }
    finishRun(con, run, rules);
}

}  // namespace engine
