#include "engine/texts.hpp"
#include "engine/engine.hpp"
#include "engine/counted_run.hpp"
#include "engine/drawing.hpp"

namespace engine {

namespace {

// The boxes are placed from the title row: a black shadow, the green panel with its white
// double frame, and the brown field inside it.
void drawReformatMenu(con::Console& con, const ReformatMenuTable& menu) {
    const int t = menu.titleRow;
    con.drawBox(1, 0, 0, 10, 55, 16, t - 1);
    con.drawBox(2, 15, 2, 10, 55, 13, t - 2);
    con.drawBox(1, 6, 6, 8, 51, 15, t - 1);
    con.setColour(15, 6);
    writeAt(con, {reformatTitleColumn, menu.titleRow, reformatMenuTitle});
    for (const MenuEntry& entry : menu.entries) writeAt(con, {entry.column, entry.row, entry.text});
}

bool isBackKey(const ReformatMenuTable& menu, con::Key key) {
    if (key == con::keyEsc) return true;
    for (con::Key back : menu.backKeys)
        if (key == back) return true;
    return false;
}

// The job the key starts: an entry letter in either case, else the fallback (there is no
// wrong key in this menu).
const ReformatJob* chooseJob(const ReformatMenuTable& menu, con::Key key) {
    char letter = menu.fallbackLetter;
    for (int i = menu.entries.count - 1; i >= 0; --i) {
        if (isLetterKey(key, menu.entries[i].letter)) {
            letter = menu.entries[i].letter;
            break;
        }
    }
    for (const ReformatJob& job : menu.jobs)
        if (job.letter == letter) return &job;
    return nullptr;
}

}  // namespace

void runReformatMenu(con::Console& con, sys::Services& sys, const Edition& edition) {
    if (edition.reformatMenu == nullptr) return;
    const ReformatMenuTable& menu = *edition.reformatMenu;

    // The main menu underneath is given back exactly as it was, whichever way this ends.
    void* block = sys.allocateScreen(sizeof(con::SavedScreen));
    if (block == nullptr) sys.fail(allocationExitCode, con::coded::PlainText(allocationMessage).get());
    con::SavedScreen& mainMenu = *static_cast<con::SavedScreen*>(block);
    con.saveScreen(mainMenu);

    drawReformatMenu(con, menu);
    con.setColour(14, 1);
    const con::Key key = con.readKey();
    if (!isBackKey(menu, key)) {
        if (const ReformatJob* job = chooseJob(menu, key)) runReformatJob(con, sys, edition, *job);
    }

    con.setColour(14, 1);
    con.restoreScreen(mainMenu);
    sys.releaseScreen(block);
}

void runReformatJob(con::Console& con, sys::Services& sys, const Edition& edition, const ReformatJob& job) {
    playTransition(con, edition, &TransitionSet::beforeReformatRun);
    runCounted(con, sys, job.run, {
        .jobLetter = job.letter,
        .checkDriveFirst = true,
        .testExitCode = true,
        .verdict = job.afterRun == AfterRun::DisketteCheck ? Verdict::DisketteCheck : Verdict::ClosingLine,
        .closingLine = job.removeText,
        // The saved main menu comes back with the cursor hidden, as it was.
        .showCursorAtEnd = false,
    });
}

}  // namespace engine
