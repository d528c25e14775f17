#include "engine/engine.hpp"
#include "engine/drawing.hpp"
#include "engine/texts.hpp"

namespace engine {

// Both checks find the screen just cleared by the run and write in the run's colour. The drive
// is asked once; a key typed while FORMAT ran must not answer a warning, hence waitKey.

void checkDrive(con::Console& con, sys::Services& sys, char drive) {
    const DriveTexts& texts = textsForDrive(drive);
    writeAt(con, checkLinePlace, texts.checkLine);
    const bool ready = sys.driveReady(drive);
    if (!ready) {
        writeAt(con, notReadyPlace, texts.notReadyLine);
        con.waitKey();
    }
    // Ready or not, the run goes on to FORMAT, which has its own verdict.
    con.clearPlain();
}

bool checkDiskette(con::Console& con, sys::Services& sys, char drive) {
    const DriveTexts& texts = textsForDrive(drive);
    writeAt(con, disketteCheckLine);
    const bool ready = sys.driveReady(drive);
    if (!ready) {
        writeAt(con, disketteWarningFirstPlace, texts.warningLine);
        for (const PlacedText& line : disketteWarningRest) writeAt(con, line);
        writeWithLineEnd(con, disketteKeyLine);
        con.waitKey();
    }
    con.clearPlain();
    if (ready)
        writeAt(con, removePlace, texts.removeLine);
    else
        writeAt(con, composeLine);
    return ready;
}

}  // namespace engine
