// The program's own break and critical-error handlers (intr.S). They are in place from the
// start to the end of the run, so no DOS prompt lands on a job screen whatever disk the
// program touches (the program search, the drive query, a key file, a redirected output);
// a child gets DOS's own for its run, as it would from the command prompt. DOS itself puts
// the vectors found at start back when the program ends, however it ends.
#pragma once

namespace dos {

class DosTerminal;

void installHandlers(DosTerminal& terminal);
void lendHandlersToChild();
void takeHandlersBack();

// The mark of a critical error: cleared before a disk access, read after it.
void clearCriticalError();
bool criticalErrorSince();

}  // namespace dos
