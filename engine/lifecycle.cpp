// The program from start to end: start-up, the opening notice, the main menu and its option
// letters, the jobs they start, and the exit sequence.
#include "engine/texts.hpp"
#include "engine/engine.hpp"
#include "engine/drawing.hpp"

namespace engine {

namespace {

// Enough blanks to fill the title bar behind any title.
constexpr char blanks[] = "                                                                                ";

void drawTitle(con::Console& con, const Edition& edition, Text titleText) {
    if (edition.titleStyle == TitleStyle::Bar) {
        con.setColour(0, 3);
        con.locate(1, 1);
        con.say(titleText);
        // Blanks up to and including column 80 (the console wraps after it; nothing scrolls
        // on row 1).
        const int used = con.cursorRow() == 1 ? con.cursorColumn() - 1 : con::columns;
        con.sayLine(blanks + used);
    } else {
        writeAt(con, {2, 1, titleText});
    }
}

// The boxed frame behind the notice and every main menu.
void drawFrame(con::Console& con, const Edition& edition, Text titleText) {
    con.clearScreen(14, 1);
    drawTitle(con, edition, titleText);
    con.drawBox(1, 0, 0, 19, 49, 19, 4);   // shadow
    con.drawBox(2, 15, 6, 19, 49, 16, 3);  // panel
    con.drawBox(1, 4, 4, 17, 45, 18, 4);   // field
    con.setColour(15, 0);
    writeAt(con, {menuTitleColumn, menuTitleRow, edition.menuTitle});
}

void showOpeningNotice(con::Console& con, const Edition& edition, const NoticeScreen& notice) {
    drawFrame(con, edition, notice.titleText);
    con.setColour(15, 4);
    for (const PlacedText& line : notice.lines) writeAt(con, line);
    con.setColour(14, 1);
    writeAt(con, notice.prompt);
    con.hideCursor();
    con.readKey();  // any key, whatever the prompt says
}

void writeExitHints(con::Console& con, const Edition& edition) {
    if (!edition.escExits) return;
    for (const PlacedText& hint : exitHintLines) writeAt(con, hint);
}

void drawMainMenu(con::Console& con, const Edition& edition) {
    drawFrame(con, edition, edition.titleText);
    con.setColour(15, 4);
    for (const MenuEntry& entry : edition.menuEntries) writeAt(con, {entry.column, entry.row, entry.text});
    con.setColour(14, 1);
    writeExitHints(con, edition);
    writeAt(con, selectPrompt);
    con.hideCursor();
}

// A wrong key changes only the prompt line; the retry prompt is as long as the select prompt
// and covers it.
void answerWrongKey(con::Console& con, const Edition& edition) {
    writeExitHints(con, edition);
    writeAt(con, {selectPrompt.column, selectPrompt.row, edition.retryPrompt});
}

uint8_t runExitSequence(con::Console& con, const Edition& edition) {
    playTransition(con, edition, &TransitionSet::atExit);
    con.showCursor();
    con.clearScreen(14, 0);
    return 0;
}

}  // namespace

const FormatJob* findJob(const Edition& edition, con::Key key) {
    for (const FormatJob& job : edition.jobs)
        if (isLetterKey(key, job.letter)) return &job;
    return nullptr;
}

uint8_t runEdition(con::Console& con, sys::Services& sys, const Edition& edition) {
    con.adoptCursor();
    sys.shrinkMemory();
    con.resync();
    con.useDirectOutput();

    if (edition.openingNotice != nullptr) showOpeningNotice(con, edition, *edition.openingNotice);

    drawMainMenu(con, edition);
    for (;;) {
        const con::Key key = con.readKey();
        if (key == con::keyEsc && edition.escExits) return runExitSequence(con, edition);
        const FormatJob* job = findJob(edition, key);
        if (job == nullptr) {
            answerWrongKey(con, edition);
            continue;
        }
        switch (job->kind) {
        case JobKind::NewDisks:
            runNewDisksJob(con, sys, edition, *job);
            drawMainMenu(con, edition);
            break;
        case JobKind::SystemDisk:
            runSystemDiskJob(con, sys, edition, *job);
            drawMainMenu(con, edition);
            break;
        case JobKind::ReformatMenu:
            // Comes back over the restored menu screen: the next key is read at once.
            runReformatMenu(con, sys, edition);
            break;
        case JobKind::Exit:
            return runExitSequence(con, edition);
        }
    }
}

}  // namespace engine
