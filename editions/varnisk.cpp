// varnisk: tolmera with the drives exchanged, a 3.5-inch drive A: (1.44 MB, 720 KB) and a
// 5.25-inch drive B: (1.2 MB, 360 KB); FORMAT of DOS 5. Nearly every job text names the
// medium, so its jobs are written out whole.
#include "editions/editions.hpp"
#include "editions/shared.hpp"

namespace editions {

using namespace engine;
using namespace editions::shared;

namespace {

// The letter is the option to press, not the drive: option C formats in drive A: and option B in
// drive B:. Each letter stands twice, as the key and inside the text, and must also match a job's
// letter below. The last two numbers are column and row. Seven entries at every second row run
// from 7 to 7 + 6 * 2 = 19, which keeps them clear of the title on row 5 and the prompt on row 24.
constexpr MenuEntry menuEntries[] = {
    {'A', u8" A = FLOPPY DRIVE A: AT 1.44 MEG.  "_cp, menuColumn, 7},
    {'B', u8" B = FLOPPY DRIVE B: AT 1.2 MEG. "_cp, menuColumn, 9},
    {'C', u8" C = FLOPPY DRIVE A: AT 720 KB.   "_cp, menuColumn, 11},
    {'D', u8" D = FLOPPY DRIVE B: AT 360 KB.   "_cp, menuColumn, 13},
    {'E', u8" E = DRIVE A: SYSTEM DISK 1.44 MEG."_cp, menuColumn, 15},
    {'F', u8" F = DRIVE A: SYSTEM DISK 720 KB. "_cp, menuColumn, 17},
    {'G', u8" G = REFORMAT USED FLOPPYS        "_cp, menuColumn, 19},
};

// The drive is repeated in each run and nothing derives one place from another. Option D, for
// example, needs 'B' in drive, [ B ] in the header, B: in the command, and both insertTailB and
// progressTailB; a missed one would send the user to the wrong drive. A and B omit /F and get each
// drive's own capacity, 1.44 MB and 1.2 MB, while C and D ask for the lower one with /F:720 and
// /F:360. E and F run FORMAT without redirection, so the user answers it directly. Both stay on
// drive A:, which dos5Listing names in its DIR command; the /A there makes DIR list hidden system
// files as well.
constexpr FormatJob jobs[] = {
    {
        .letter = 'A',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"             This file formats and checks new disks ** AT 1.44MEG **."_cp,
                u8"          Insert a blank unformatted High Density floppy in drive [ A ]."_cp,
                notInstalledLine,
            },
            .commandLine = u8"FORMAT A:/U < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {14, 7, u8"HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {7, 10, u8"INSERT 1.44 Meg. DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = formatStopHint,
            .progressText = {9, 10, u8"-   NOW FORMATTING 1.44 Meg. DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = {24, 12, u8"Approx. Run Time:  1 Min. 30 Sec."_cp},
            .errorWarning = &standardWarning,
            .afterDiskTicks = newDisksTicks,
            .completeText = {21, 7, u8"1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
    },
    {
        .letter = 'B',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'B',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 1.2MEG **."_cp,
                u8"           Insert a blank unformatted High Density floppy in drive [ B ]."_cp,
                notInstalledLine,
            },
            .commandLine = u8"FORMAT B:/U < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {14, 7, u8"HOW MANY DISKETTES OF 1.2 Meg. DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {7, 10, u8"INSERT 1.2 Meg. DISKETTE # "_cp},
            .insertTail = insertTailB,
            .stopHint = formatStopHint,
            .progressText = {9, 10, u8"-   NOW FORMATTING 1.2 Meg. DISKETTE # "_cp},
            .progressTail = progressTailB,
            .runTimeText = {24, 12, u8"Approx. Run Time:  1 Min. 20 Sec."_cp},
            .errorWarning = &standardWarning,
            .afterDiskTicks = newDisksTicks,
            .completeText = {20, 7, u8"1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
    },
    {
        .letter = 'C',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 720K **."_cp,
                u8"         Insert a blank unformatted Double Density floppy in drive [ A ]."_cp,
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
        .letter = 'D',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'B',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 360K.**."_cp,
                u8"          Insert a blank unformatted Low Density floppy in drive [ B ]."_cp,
                notInstalledLineShort,
            },
            .commandLine = u8"FORMAT B:/U/F:360 < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {16, 7, u8"HOW MANY DISKETTES OF 360K DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {9, 10, u8"INSERT 360K DISKETTE # "_cp},
            .insertTail = insertTailB,
            .stopHint = formatStopHint,
            .progressText = {12, 10, u8"-   NOW FORMATTING 360K DISKETTE # "_cp},
            .progressTail = progressTailB,
            .runTimeText = {26, 12, u8"Approx. Run Time:  40 Seconds"_cp},
            .errorWarning = &standardWarning,
            .afterDiskTicks = newDisksTicks,
            .completeText = {23, 7, u8"360K DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
    },
    {
        .letter = 'E',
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
        .letter = 'F',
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
    {.letter = 'G', .kind = JobKind::ReformatMenu},
};

// Rows 10 and 12 continue the spacing below the title on row 8. An entry names only the diskette
// size, because the quick reformat keeps whatever density the diskette already has. The signs ½
// and ¼ both exist in code page 437, so these texts can be shown on a DOS screen; a replacement
// character would have to exist there too.
constexpr MenuEntry reformatEntries[] = {
    {'A', u8"A  =  REFORMAT ANY DENSITY  3 ½  DISKETTE"_cp, 20, 10},
    {'B', u8"B  =  REFORMAT ANY DENSITY  5 ¼  DISKETTE"_cp, 20, 12},
};

// Neither command has /F, so one job covers both densities of its drive, 720K and 1.44 MB in A: or
// 360K and 1.2 MB in B:. /Q needs a diskette that was formatted before, as the headers tell the
// user. The two jobs differ in their warning: A takes reformatErrorWarning, whose first line
// speaks of a REFORMAT error, and B takes standardWarning; the later lines are the same.
// AfterRun::RemoveText goes with the removeText beside it, which names the drive once more and so
// has to follow any change of drive.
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
            .errorWarning = &reformatErrorWarning,
            .afterDiskTicks = reformatTicks,
            .completeText = {23, 7, u8"3½ DISKETTE REFORMAT RUN NOW COMPLETE."_cp},
        },
        .afterRun = AfterRun::RemoveText,
        .removeText = {24, 10, u8"REMOVE REFORMATTED DISKETTE FROM A:"_cp},
    },
    {
        .letter = 'B',
        .run = {
            .drive = 'B',
            .screenColour = reformatColour,
            .headerLines = {
                u8"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 360K or 1.2 Meg."_cp,
                u8"       Insert a previously formatted either density floppy in drive [ B ]."_cp,
                unformatableLine,
            },
            .commandLine = u8"FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {15, 7, u8"HOW MANY 5¼ inch DISKETTES DO YOU WISH TO REFORMAT?  "_cp},
            .insertText = {10, 10, u8"INSERT 5¼ DISKETTE # "_cp},
            .insertTail = insertTailB,
            .stopHint = reformatStopHint,
            .progressText = {13, 10, u8"-   NOW REFORMATTING 5¼ DISKETTE # "_cp},
            .progressTail = progressTailB,
            .runTimeText = reformatRunTime,
            .errorWarning = &standardWarning,
            .afterDiskTicks = reformatTicks,
            .completeText = {23, 7, u8"5¼ DISKETTE REFORMAT RUN NOW COMPLETE."_cp},
        },
        .afterRun = AfterRun::RemoveText,
        .removeText = {24, 10, u8"REMOVE REFORMATTED DISKETTE FROM B:"_cp},
    },
};

// A key that is neither a back key nor the letter of an entry counts as B. Pressing X, for
// example, starts the 5¼ job in drive B: instead of asking again, and this table accordingly has
// no retry prompt. The back keys include C in both cases, so a third entry lettered C would clash
// with them. The fallback letter has to name a job in reformatJobs.
constexpr ReformatMenuTable reformatMenu = {
    .titleRow = twoDriveReformatTitleRow,
    .entries = reformatEntries,
    .backKeys = twoDriveBackKeys,
    .fallbackLetter = 'B',
    .jobs = reformatJobs,
};

}  // namespace

// The earlier extern declaration in editions.hpp makes this constant visible to other files,
// although constexpr alone would keep it local. The shared title and retry prompt fit because the
// title names the drives without their sizes and the menu runs from A to G; another number of
// entries would need its own prompt. Job G depends on reformatMenu being set. Null in
// openingNotice and transitions means this edition supplies neither a notice nor screen effects.
constexpr Edition varnisk = {
    .name = u8"varnisk"_cp,
    .generation = Generation::Dos5,
    .titleStyle = TitleStyle::Bar,
    .titleText = u8" VARNISK  Ver. 1.0"_cp,
    .escExits = true,
    .openingNotice = nullptr,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = menuEntries,
    .retryPrompt = retryThruG,
    .jobs = jobs,
    .reformatMenu = &reformatMenu,
    .transitions = nullptr,
};

}  // namespace editions
