// pyrdex: one 3.5-inch drive A: (1.44 MB, 720 KB), FORMAT of DOS 5. Five options; its reformat
// run ends each diskette with the diskette check instead of a removal line.
#include "editions/editions.hpp"
#include "editions/shared.hpp"

namespace editions {

using namespace engine;
using namespace editions::shared;

namespace {

// Rows 7 and 17 of the frame stay empty: the list starts lower and jumps to row 19.
constexpr MenuEntry menuEntries[] = {
    {'A', u8" A = FLOPPY DRIVE A: AT 1.44 MEG.  "_cp, menuColumn, 9},
    {'B', u8" B = FLOPPY DRIVE A: AT 720 KB.   "_cp, menuColumn, 11},
    {'C', u8" C = DRIVE A: SYSTEM DISK 1.44 MEG."_cp, menuColumn, 13},
    {'D', u8" D = DRIVE A: SYSTEM DISK 720 KB. "_cp, menuColumn, 15},
    {'E', u8" E = REFORMAT USED FLOPPYS        "_cp, menuColumn, 19},
};

// The letter ties each job to the menu entry with the same letter, so the two tables change
// together. A and B feed FORMAT its answers from a file and send its output to NUL, which leaves
// the screen to the texts given here. C and D redirect nothing: FORMAT shows its own prompts and
// reads the keyboard, so they need no count, insert or progress texts. Without /F the drive's own
// capacity applies, 1.44 MB here, and /F:720 asks for the lower one. E has no run, because its
// work is in the reformatMenu table that the edition points to.
constexpr FormatJob jobs[] = {
    {
        .letter = 'A',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 1.44MEG **."_cp,
                u8"           Insert a blank unformatted High Density floppy in drive [ A ]."_cp,
                notInstalledLine,
            },
            .commandLine = u8"FORMAT A:/U < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {14, 7, u8"HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {7, 10, u8"INSERT 1.44 Meg. DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = formatStopHint,
            .progressText = {10, 10, u8"-   NOW FORMATTING 1.44 Meg. DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = {25, 12, u8"Approx. Run Time:  1 Min. 30 Sec."_cp},
            .errorWarning = &standardWarning,
            .afterDiskTicks = newDisksTicks,
            .completeText = {20, 7, u8"1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
    },
    {
        .letter = 'B',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 720K.**."_cp,
                u8"          Insert a blank unformatted Low Density floppy in drive [ A ]."_cp,
                notInstalledLineShort,
            },
            .commandLine = u8"FORMAT A:/U/F:720 < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {16, 7, u8"HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {9, 10, u8"INSERT 720K DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = formatStopHint,
            .progressText = {12, 10, u8"-   NOW FORMATTING 720K DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = {24, 12, u8"Approx. Run Time:  1 Min. 30 Sec."_cp},
            .errorWarning = &standardWarning,
            .afterDiskTicks = newDisksTicks,
            .completeText = {23, 7, u8"720K DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
    },
    {
        .letter = 'C',
        .kind = JobKind::SystemDisk,
        .run = {
            .drive = 'A',
            .screenColour = systemDiskColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 1.44MEG **."_cp,
                u8"           Insert a blank unformatted High Density floppy in drive [ A ]."_cp,
                installedLine,
            },
            .commandLine = u8"format A:/U/S"_cp,
        },
        .listing = dos5Listing,
    },
    {
        .letter = 'D',
        .kind = JobKind::SystemDisk,
        .run = {
            .drive = 'A',
            .screenColour = systemDiskColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 720K **."_cp,
                u8"         Insert a blank unformatted Double Density floppy in drive [ A ]"_cp,
                installedLine,
            },
            .commandLine = u8"format A:/U/F:720/S"_cp,
        },
        .listing = dos5Listing,
    },
    {.letter = 'E', .kind = JobKind::ReformatMenu},
};

// The only entry; row 10 of the menu stays empty.
constexpr MenuEntry reformatEntries[] = {
    {'A', u8"A  =  REFORMAT ANY DENSITY  3 ½  DISKETTE"_cp, 20, 12},
};

// One command serves both densities: /Q only clears the tables of a diskette that is already
// formatted, so there is no /F to choose and the header asks for a previously formatted floppy. No
// removeText is given because the diskette check writes its own closing line. checkDiskette asks
// the drive once; if it is ready, the remove line follows, otherwise a warning that waits for a
// key and then composeLine. The letter must stay equal to the fallbackLetter of reformatMenu
// below, since that is how a key without an entry of its own finds this job.
constexpr ReformatJob reformatJobs[] = {
    {
        .letter = 'A',
        .run = {
            .drive = 'A',
            .screenColour = reformatColour,
            .headerLines = {
                u8"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 720K or 1.44 Meg."_cp,
                u8"       Insert a previously formatted either density floppy in drive [ A ]."_cp,
                unformatableLine,
            },
            .commandLine = u8"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {15, 7, u8"HOW MANY 3½ inch DISKETTES DO YOU WISH TO REFORMAT?  "_cp},
            .insertText = {10, 10, u8"INSERT 3½ DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = reformatStopHint,
            .progressText = {13, 10, u8"-   NOW REFORMATTING 3½ DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = reformatRunTime,
            .errorWarning = &standardWarning,
            .afterDiskTicks = reformatTicks,
            .completeText = {23, 7, u8"3½ DISKETTE REFORMAT RUN NOW COMPLETE."_cp},
        },
        .afterRun = AfterRun::DisketteCheck,
    },
};

// Every key but ESC starts the one reformat job.
constexpr ReformatMenuTable reformatMenu = {
    .titleRow = oneDriveReformatTitleRow,
    .entries = reformatEntries,
    .backKeys = oneDriveBackKeys,
    .fallbackLetter = 'A',
    .jobs = reformatJobs,
};

}  // namespace

// A constexpr object at namespace scope is normally private to its file. The extern declaration in
// editions.hpp, included above, gives this one external linkage, and without that include the
// program's main would not link. The tables it uses stay in the unnamed namespace, so other
// editions can reuse names such as jobs when the tests link them all together; they have static
// storage, which makes the address of reformatMenu valid in a constant and for the whole run. The
// retry prompt is written out because the shared one ends at G, while this menu ends at E; a sixth
// entry would have to change it too.
constexpr Edition pyrdex = {
    .name = u8"pyrdex"_cp,
    .generation = Generation::Dos5,
    .titleStyle = TitleStyle::Bar,
    .titleText = u8" PYRDEX  Ver. 1.03"_cp,
    .escExits = true,
    .openingNotice = nullptr,
    .menuTitle = u8" ■ ■ ■ DRIVE A: 3½ FORMAT MENU ■ ■ ■ "_cp,
    .menuEntries = menuEntries,
    .retryPrompt = u8"Select Letter From A thru E: "_cp,
    .jobs = jobs,
    .reformatMenu = &reformatMenu,
    .transitions = nullptr,
};

}  // namespace editions
