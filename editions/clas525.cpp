// keltro-classic-a525: a 5.25-inch drive A: (1.2 MB, 360 KB) and a 3.5-inch drive B: (1.44 MB,
// 720 KB), FORMAT of DOS 3.1: no exit-code test, no drive checks, no reformat, G ends.
#include "editions/editions.hpp"
#include "editions/shared.hpp"

namespace editions {

using namespace engine;
using namespace editions::shared;

namespace {

// The text is converted to code page 437 while compiling, so a character outside that page stops
// the build instead of showing wrongly on the screen. The result is a named constant because
// openingNotice below takes its lines from it, and it has to stand before that notice. Only the
// line given here belongs to this edition; the title and the prompt of the notice come from names
// defined outside this table.
constexpr NoticeLines notice = noticeLines(u8"KELTRO ver 2.01 with all the bells and"_cp);

// The notice keeps the version line of the other classic edition; only its menu says 1.01.
constexpr NoticeScreen openingNotice = {
    .titleText = noticeTitle,
    .lines = notice.lines,
    .prompt = noticePrompt,
};

// Each entry holds the letter, its label, and the column and row where the label stands; the rows
// run from 7 to 19 in steps of two. The labels are padded with blanks to 34 characters each, so
// they form one even block, and a changed label needs its padding adjusted. The letter is written
// twice, as the key and inside the label, and appears again in jobs, so all three must change
// together. It is not the drive letter: C formats in drive A: and D in drive B:.
constexpr MenuEntry menuEntries[] = {
    {'A', u8" A = FLOPPY DRIVE A: AT 1.2 MEG.  "_cp, menuColumn, 7},
    {'B', u8" B = FLOPPY DRIVE B: AT 1.44 MEG. "_cp, menuColumn, 9},
    {'C', u8" C = FLOPPY DRIVE A: AT 360 KB.   "_cp, menuColumn, 11},
    {'D', u8" D = FLOPPY DRIVE B: AT 720 KB.   "_cp, menuColumn, 13},
    {'E', u8" E = DRIVE A: SYSTEM DISK 1.2 MEG."_cp, menuColumn, 15},
    {'F', u8" F = DRIVE A: SYSTEM DISK 360 KB. "_cp, menuColumn, 17},
    {'G', u8" G = EXIT A: & B: FORMAT MENU     "_cp, menuColumn, 19},
};

// A to D redirect FORMAT's input from a file and its output to NUL, so its questions get their
// answers there and its messages stay hidden. E and F redirect nothing, so FORMAT talks to the
// operator directly, and /S adds the system files. /T:80/N:9 means 80 tracks of 9 sectors: two
// sides of 512-byte sectors make 737,280 bytes, or 720 KB. Start columns are centred by hand: 42
// characters from column 21 end at 62, 38 from column 23 end at 60, both centred on 41.5. The
// drive must agree in .drive, the header, the command and the tails.
constexpr FormatJob jobs[] = {
    {
        .letter = 'A',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 1.2MEG **."_cp,
                u8"          Insert a blank unformatted High Density floppy in drive [ A ]."_cp,
                notInstalledLine,
            },
            .commandLine = u8"FORMAT A: < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {14, 7, u8"HOW MANY DISKETTES OF 1.2 Meg. DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {8, 10, u8"INSERT 1.2 Meg. DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = formatStopHint,
            .progressText = {11, 10, u8"-   NOW FORMATTING 1.2 Meg. DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = {25, 12, u8"Approx. Run Time:  1 Min. 20 Sec."_cp},
            .afterDiskTicks = newDisksTicks,
            .completeText = {21, 7, u8"1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
        .doneText = doneTextA,
    },
    {
        .letter = 'B',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'B',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 1.44MEG **."_cp,
                u8"           Insert a blank unformatted High Density floppy in drive [ B ]."_cp,
                notInstalledLine,
            },
            .commandLine = u8"FORMAT B: < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {14, 7, u8"HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {7, 10, u8"INSERT 1.44 Meg. DISKETTE # "_cp},
            .insertTail = insertTailB,
            .stopHint = formatStopHint,
            .progressText = {10, 10, u8"-   NOW FORMATTING 1.44 Meg. DISKETTE # "_cp},
            .progressTail = progressTailB,
            .runTimeText = {25, 12, u8"Approx. Run Time:  1 Min. 30 Sec."_cp},
            .afterDiskTicks = newDisksTicks,
            .completeText = {20, 7, u8"1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
        .doneText = doneTextB,
    },
    {
        .letter = 'C',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 360K **."_cp,
                u8"         Insert a blank unformatted Double Density floppy in drive [ A ]."_cp,
                notInstalledLineShort,
            },
            .commandLine = u8"FORMAT A:/4 < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {16, 7, u8"HOW MANY DISKETTES OF 360K DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {9, 10, u8"INSERT 360K DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = formatStopHint,
            .progressText = {13, 10, u8"-   NOW FORMATTING 360K DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = {27, 12, u8"Approx. Run Time:  40 Seconds"_cp},
            .afterDiskTicks = newDisksTicks,
            .completeText = {23, 7, u8"360K DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
        .doneText = doneTextA,
    },
    {
        .letter = 'D',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'B',
            .screenColour = newDisksColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 720K.**."_cp,
                u8"          Insert a blank unformatted Low Density floppy in drive [ B ]."_cp,
                notInstalledLineShort,
            },
            .commandLine = u8"FORMAT B:/T:80/N:9 < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {16, 7, u8"HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "_cp},
            .insertText = {9, 10, u8"INSERT 720K DISKETTE # "_cp},
            .insertTail = insertTailB,
            .stopHint = formatStopHint,
            .progressText = {13, 10, u8"-   NOW FORMATTING 720K DISKETTE # "_cp},
            .progressTail = progressTailB,
            .runTimeText = {25, 12, u8"Approx. Run Time:  1 Min. 30 Sec."_cp},
            .afterDiskTicks = newDisksTicks,
            .completeText = {23, 7, u8"720K DISKETTE FORMAT RUN NOW COMPLETE."_cp},
        },
        .doneText = doneTextB,
    },
    {
        .letter = 'E',
        .kind = JobKind::SystemDisk,
        .run = {
            .drive = 'A',
            .screenColour = systemDiskColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 1.2MEG **."_cp,
                u8"           Insert a blank unformatted High Density floppy in drive [ A ]."_cp,
                installedLine,
            },
            .commandLine = u8"format A:/S"_cp,
        },
        .listing = classicListing,
    },
    {
        .letter = 'F',
        .kind = JobKind::SystemDisk,
        .run = {
            .drive = 'A',
            .screenColour = systemDiskColour,
            .headerLines = {
                u8"              This file formats and checks new disks ** AT 360K **."_cp,
                u8"         Insert a blank unformatted Double Density floppy in drive [ A ]"_cp,
                installedLine,
            },
            .commandLine = u8"format A:/4/S"_cp,
        },
        .listing = classicListing,
    },
    {.letter = 'G', .kind = JobKind::Exit},
};

}  // namespace

// Ties the tables above into the one object that describes this edition. The notice is held by
// address, which a constant may do only because openingNotice lives at namespace scope and lasts
// for the whole program; a local notice would not compile here. The two null pointers say that
// this edition has neither a reformat menu nor a transitions table, and escExits is false, which
// leaves G as the exit offered by the menu. The designated fields must stay in the order in which
// Edition declares them, or the compiler rejects the initializer.
constexpr Edition keltroClassicA525 = {
    .name = u8"keltro-classic-a525"_cp,
    .generation = Generation::Dos31,
    .titleStyle = TitleStyle::Plain,
    .titleText = u8"KELTRO  Ver. 1.01"_cp,
    .escExits = false,
    .openingNotice = &openingNotice,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = menuEntries,
    .retryPrompt = retryThruG,
    .jobs = jobs,
    .reformatMenu = nullptr,
    .transitions = nullptr,
};

}  // namespace editions
