// The texts and places of every job's screens, written out from the product's tables of
// texts, one job a line: what the operator must see, independent of the edition tables in
// editions/. A slip in a table (a column off, a stray point) shows against these.
#pragma once
#include <vector>

namespace screentest {

// A text and the cell where it starts. The tests turn it into a full screen row with rowOf, so it
// stands for everything on that row and not only for its own cells.
struct At {
    // Counted from 1, so the text gets column - 1 blanks in front. Zero is allowed only in a place
    // whose text is null and which is therefore not drawn.
    int column;
    // Counted from 1, from the top of the screen; the jobs below use rows 7, 10 and 12 for their
    // placed texts.
    int row;
    // Tags take no cell and are removed before comparing, so the column is that of the first
    // character after a leading tag, even if that character is a blank.
    const char* text;  // with its colour tags
};

// Everything newDiskRun compares for one job, in the order the operator meets it. The entries
// below are filled by position, and neighbouring fields often share a type, so swapping two of
// them here would still compile and put texts on the wrong screens.
struct NewDiskTexts {
    // Typed as a key at the main menu, and also named in the trace when a check fails.
    char letter;
    // Screen rows 2 to 4. The place across the row is part of the text: 14 leading blanks start
    // the words in column 15. Trailing blanks do not count.
    const char* header[3];
    // Ends in two blanks, after which the typed number appears. For 1.2 Meg. the prompt has 55
    // characters from column 14, so it fills columns 14 to 68 and the digit lands in 69. It is
    // compared twice, before and after the "1" is typed.
    At count;
    // Only the part before the diskette number. For 1.2 Meg. it has 27 characters from column 8,
    // which puts the number in column 35.
    At insert;
    // Follows the number directly, so its leading blank is needed to keep the two apart. With the
    // number in column 35 its 41 characters end in column 76. It also names the drive, which must
    // agree with the command.
    const char* insertTail;
    // The part before the count, which the test fills in as "1 OF 1". For 1.2 Meg. on drive A its
    // 39 characters run from column 10 to 48 and the count takes 49 to 54.
    At progress;
    // Follows the count directly. In the same example its 16 characters take columns 55 to 70, the
    // closing dash in the last of them.
    const char* progressTail;
    // Stands on row 12, where the stop hint was. As the whole row is compared, a hint not wiped
    // before the command starts would show up here.
    At runTime;
    // The complete line as the interpreter must receive it. The input comes from a file so that
    // FORMAT's questions are answered without the operator, and the output goes to NUL so that it
    // does not disturb the screen. The test reads the drive from place 7, so the line must begin
    // with "FORMAT " and the letter.
    const char* command;
    // Takes row 7 again, the row of the count prompt, so the comparison also shows that the prompt
    // is gone. It is looked for in the 36-tick pause, after the 55-tick pause of the closing line.
    At complete;
};

// A system-disk job asks for no count and has no texts for insert, progress or completion here;
// systemDiskRun compares its header and its command only.
struct SystemDiskTexts {
    // Follows on from the letters of the new-disk jobs, since both kinds are chosen at the same
    // main menu.
    char letter;
    // Same rows and same indentation rule as in the new-disk jobs, but the screen is taken when
    // the command starts, and it must be green rather than cyan.
    const char* header[3];
    // Written with a small "format" and without redirection, so FORMAT talks to the operator
    // itself. A classic edition hands over the line whole; a Dos5 edition starts the program
    // directly, so there the test puts the name back in front of the recorded arguments before
    // comparing.
    const char* command;
};

// Like NewDiskTexts, but reached through the reformat menu, with the drive given separately and no
// run time, because all reformat jobs show the same one. It is filled by position too, so the
// field order has to match the entries.
struct ReformatTexts {
    // A letter of the reformat menu, not of the main one. 'A' stands in both menus and means a
    // different job in each, so the test types the opener's letter first.
    char letter;
    // Compared with the drives the run queried, and used to build the closing line where remove
    // has no text. In the entries below it equals the letter.
    char drive;
    // The first line changes colour twice by its tags. They take no cells, so they must be left
    // out when columns are counted.
    const char* header[3];
    // The fraction sign fills one cell but more than one byte in UTF-8, so a byte length of this
    // text is not its width. The comparison is not affected, as rowOf pads only on the left.
    At count;
    // Its 21 cells from column 10 put the diskette number in column 31.
    At insert;
    const char* insertTail;
    // Its 35 cells run from column 13 to 47, then "1 OF 1" takes 48 to 53 and the tail ends in
    // column 69.
    At progress;
    const char* progressTail;
    // Has no density switch in any entry, which agrees with the header's offer of either density;
    // only the drive letter differs.
    const char* command;
    // Test the text before using the place: the empty form has column 0, which rowOf cannot turn
    // into blanks. The choice also decides how often the drive must have been queried, once with a
    // text and twice without.
    At remove;  // text nullptr: the diskette check follows instead
    // Shown in the second of two pauses of equal length, the first being that of the closing line.
    At complete;
};

// All the written jobs of one edition. The sizes of the lists are compared with the job counts of
// the tables, so a job missing here fails even though no text of it could be compared.
struct EditionTexts {
    // Each job runs on a rig of its own, so the order in the list does not affect the result.
    std::vector<NewDiskTexts> newDisks;
    // Counted together with the new-disk jobs, plus one for the reformat menu or the exit job, to
    // give the size of the main menu.
    std::vector<SystemDiskTexts> systemDisks;
    // Compared with the job count of the reformat menu, not of the main one. Empty for the classic
    // editions, which have no such menu.
    std::vector<ReformatTexts> reformats;
};

// Shared by every job of its kind.
inline constexpr At newDiskStopHint = {20, 12, "<RED> ( Or press ESC to stop the format run )"};
// One column further left than the new-disk hint, whose text is shorter by two characters. The
// blank after the tag is part of the text, so the bracket itself stands in column 20.
inline constexpr At reformatStopHint = {19, 12, "<RED> ( Or press ESC to stop the reformat run )"};
// Fixed for both drives and all densities. It must agree with the run-time values that the
// invariants test demands of every reformat job.
inline constexpr At reformatRunTime = {27, 12, "Approx. Run Time:  4 Seconds."};

// clang-format off
inline const EditionTexts tolmeraTexts = {
    .newDisks = {
        {'A', {"              This file formats and checks new disks ** AT 1.2MEG **.", "          Insert a blank unformatted High Density floppy in drive [ A ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.2 Meg. DO YOU WISH TO FORMAT?  "}, {8, 10, "INSERT 1.2 Meg. DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {10, 10, "-   NOW FORMATTING 1.2 Meg. DISKETTE # "}, " ON DRIVE A:   -", {24, 12, "Approx. Run Time:  1 Min. 20 Sec."}, "FORMAT A:/U < C:\\KELTRO.DAT > NUL", {21, 7, "1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'B', {"              This file formats and checks new disks ** AT 1.44MEG **.", "           Insert a blank unformatted High Density floppy in drive [ B ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "}, {7, 10, "INSERT 1.44 Meg. DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {9, 10, "-   NOW FORMATTING 1.44 Meg. DISKETTE # "}, " ON DRIVE B:   -", {24, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT B:/U < C:\\KELTRO.DAT > NUL", {20, 7, "1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'C', {"              This file formats and checks new disks ** AT 360K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 360K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 360K DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {12, 10, "-   NOW FORMATTING 360K DISKETTE # "}, " ON DRIVE A:   -", {26, 12, "Approx. Run Time:  40 Seconds"}, "FORMAT A:/U/F:360 < C:\\KELTRO.DAT > NUL", {23, 7, "360K DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'D', {"              This file formats and checks new disks ** AT 720K.**.", "          Insert a blank unformatted Low Density floppy in drive [ B ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 720K DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {12, 10, "-   NOW FORMATTING 720K DISKETTE # "}, " ON DRIVE B:   -", {24, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL", {23, 7, "720K DISKETTE FORMAT RUN NOW COMPLETE."}},
    },
    .systemDisks = {
        {'E', {"              This file formats and checks new disks ** AT 1.2MEG **.", "           Insert a blank unformatted High Density floppy in drive [ A ].", "                 The system WILL be installed on this diskette."}, "format A:/U/S"},
        {'F', {"              This file formats and checks new disks ** AT 360K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ]", "                 The system WILL be installed on this diskette."}, "format A:/U/F:360/S"},
    },
    .reformats = {
        {'A', 'A', {"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 360K or 1.2 Meg.", "       Insert a previously formatted either density floppy in drive [ A ].", "              For increased speed, the disks are not unformatable."}, {15, 7, "HOW MANY 5¼ inch DISKETTES DO YOU WISH TO REFORMAT?  "}, {10, 10, "INSERT 5¼ DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW REFORMATTING 5¼ DISKETTE # "}, " ON DRIVE A:   -", "FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL", {24, 10, "REMOVE REFORMATTED DISKETTE FROM A:"}, {23, 7, "5¼ DISKETTE REFORMAT RUN NOW COMPLETE."}},
        {'B', 'B', {"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 720K or 1.44 Meg.", "       Insert a previously formatted either density floppy in drive [ B ].", "              For increased speed, the disks are not unformatable."}, {15, 7, "HOW MANY 3½ inch DISKETTES DO YOU WISH TO REFORMAT?  "}, {10, 10, "INSERT 3½ DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW REFORMATTING 3½ DISKETTE # "}, " ON DRIVE B:   -", "FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL", {24, 10, "REMOVE REFORMATTED DISKETTE FROM B:"}, {23, 7, "3½ DISKETTE REFORMAT RUN NOW COMPLETE."}},
    },
};

// The drives are the other way round from tolmera: 3½ inch in A, 5¼ inch in B, and the density
// switches follow, /F:720 on A and /F:360 on B. The columns do not simply move along with the
// texts: the completion line for 1.2 Meg. starts in column 21 there and in 20 here. Take each
// column from its own entry and do not carry it over or work it out from the text's length.
inline const EditionTexts varniskTexts = {
    .newDisks = {
        {'A', {"             This file formats and checks new disks ** AT 1.44MEG **.", "          Insert a blank unformatted High Density floppy in drive [ A ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "}, {7, 10, "INSERT 1.44 Meg. DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {9, 10, "-   NOW FORMATTING 1.44 Meg. DISKETTE # "}, " ON DRIVE A:   -", {24, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT A:/U < C:\\KELTRO.DAT > NUL", {21, 7, "1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'B', {"              This file formats and checks new disks ** AT 1.2MEG **.", "           Insert a blank unformatted High Density floppy in drive [ B ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.2 Meg. DO YOU WISH TO FORMAT?  "}, {7, 10, "INSERT 1.2 Meg. DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {9, 10, "-   NOW FORMATTING 1.2 Meg. DISKETTE # "}, " ON DRIVE B:   -", {24, 12, "Approx. Run Time:  1 Min. 20 Sec."}, "FORMAT B:/U < C:\\KELTRO.DAT > NUL", {20, 7, "1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'C', {"              This file formats and checks new disks ** AT 720K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 720K DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {12, 10, "-   NOW FORMATTING 720K DISKETTE # "}, " ON DRIVE A:   -", {24, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT A:/U/F:720 < C:\\KELTRO.DAT > NUL", {23, 7, "720K DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'D', {"              This file formats and checks new disks ** AT 360K.**.", "          Insert a blank unformatted Low Density floppy in drive [ B ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 360K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 360K DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {12, 10, "-   NOW FORMATTING 360K DISKETTE # "}, " ON DRIVE B:   -", {26, 12, "Approx. Run Time:  40 Seconds"}, "FORMAT B:/U/F:360 < C:\\KELTRO.DAT > NUL", {23, 7, "360K DISKETTE FORMAT RUN NOW COMPLETE."}},
    },
    .systemDisks = {
        {'E', {"              This file formats and checks new disks ** AT 1.44MEG **.", "           Insert a blank unformatted High Density floppy in drive [ A ].", "                 The system WILL be installed on this diskette."}, "format A:/U/S"},
        {'F', {"              This file formats and checks new disks ** AT 720K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ]", "                 The system WILL be installed on this diskette."}, "format A:/U/F:720/S"},
    },
    .reformats = {
        {'A', 'A', {"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 720K or 1.44 Meg.", "       Insert a previously formatted either density floppy in drive [ A ].", "              For increased speed, the disks are not unformatable."}, {15, 7, "HOW MANY 3½ inch DISKETTES DO YOU WISH TO REFORMAT?  "}, {10, 10, "INSERT 3½ DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW REFORMATTING 3½ DISKETTE # "}, " ON DRIVE A:   -", "FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL", {24, 10, "REMOVE REFORMATTED DISKETTE FROM A:"}, {23, 7, "3½ DISKETTE REFORMAT RUN NOW COMPLETE."}},
        {'B', 'B', {"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 360K or 1.2 Meg.", "       Insert a previously formatted either density floppy in drive [ B ].", "              For increased speed, the disks are not unformatable."}, {15, 7, "HOW MANY 5¼ inch DISKETTES DO YOU WISH TO REFORMAT?  "}, {10, 10, "INSERT 5¼ DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW REFORMATTING 5¼ DISKETTE # "}, " ON DRIVE B:   -", "FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL", {24, 10, "REMOVE REFORMATTED DISKETTE FROM B:"}, {23, 7, "5¼ DISKETTE REFORMAT RUN NOW COMPLETE."}},
    },
};

// With drive A alone there are two new-disk jobs, two system-disk jobs and one reformat job. That
// last job has no remove text, so its run must end with the diskette check, two queries of the
// drive and the "REMOVE FORMATTED" line. The columns again differ from the two-drive editions:
// progress for 1.44 Meg. starts in 10, not 9.
inline const EditionTexts pyrdexTexts = {
    .newDisks = {
        {'A', {"              This file formats and checks new disks ** AT 1.44MEG **.", "           Insert a blank unformatted High Density floppy in drive [ A ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "}, {7, 10, "INSERT 1.44 Meg. DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {10, 10, "-   NOW FORMATTING 1.44 Meg. DISKETTE # "}, " ON DRIVE A:   -", {25, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT A:/U < C:\\KELTRO.DAT > NUL", {20, 7, "1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'B', {"              This file formats and checks new disks ** AT 720K.**.", "          Insert a blank unformatted Low Density floppy in drive [ A ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 720K DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {12, 10, "-   NOW FORMATTING 720K DISKETTE # "}, " ON DRIVE A:   -", {24, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT A:/U/F:720 < C:\\KELTRO.DAT > NUL", {23, 7, "720K DISKETTE FORMAT RUN NOW COMPLETE."}},
    },
    .systemDisks = {
        {'C', {"              This file formats and checks new disks ** AT 1.44MEG **.", "           Insert a blank unformatted High Density floppy in drive [ A ].", "                 The system WILL be installed on this diskette."}, "format A:/U/S"},
        {'D', {"              This file formats and checks new disks ** AT 720K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ]", "                 The system WILL be installed on this diskette."}, "format A:/U/F:720/S"},
    },
    .reformats = {
        {'A', 'A', {"            This proceedure <CYAN>REFORMATS USED DISKS <YELLOW>at 720K or 1.44 Meg.", "       Insert a previously formatted either density floppy in drive [ A ].", "              For increased speed, the disks are not unformatable."}, {15, 7, "HOW MANY 3½ inch DISKETTES DO YOU WISH TO REFORMAT?  "}, {10, 10, "INSERT 3½ DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW REFORMATTING 3½ DISKETTE # "}, " ON DRIVE A:   -", "FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL", {0, 0, nullptr}, {23, 7, "3½ DISKETTE REFORMAT RUN NOW COMPLETE."}},
    },
};

// The classic commands have neither /U nor /F and set the low densities by older switches.
// /T:80/N:9 means 80 tracks of 9 sectors: on two sides with 512 bytes a sector that is 737,280
// bytes, or 720K. /4 asks for 360K in a 1.2 Meg. drive. The endings of the run-time texts, "Sec."
// or "Seconds", vary from job to job and are compared letter by letter.
inline const EditionTexts classicA35Texts = {
    .newDisks = {
        {'A', {"              This file formats and checks new disks ** AT 1.44MEG **.", "          Insert a blank unformatted High Density floppy in drive [ A ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "}, {8, 10, "INSERT 1.44 Meg. DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {11, 10, "-   NOW FORMATTING 1.44 Meg. DISKETTE # "}, " ON DRIVE A:   -", {25, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT A: < C:\\KELTRO.DAT > NUL", {21, 7, "1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'B', {"              This file formats and checks new disks ** AT 1.2 MEG **.", "           Insert a blank unformatted High Density floppy in drive [ B ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.2 Meg. DO YOU WISH TO FORMAT?  "}, {7, 10, "INSERT 1.2 Meg. DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {10, 10, "-   NOW FORMATTING 1.2 Meg. DISKETTE # "}, " ON DRIVE B:   -", {25, 12, "Approx. Run Time:  1 Min. 20 Sec."}, "FORMAT B: < C:\\KELTRO.DAT > NUL", {20, 7, "1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'C', {"              This file formats and checks new disks ** AT 720K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 720K DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW FORMATTING 720K DISKETTE # "}, " ON DRIVE A:   -", {25, 12, "Approx. Run Time:  1 Min. 30 Seconds"}, "FORMAT A:/T:80/N:9 < C:\\KELTRO.DAT > NUL", {23, 7, "720K DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'D', {"              This file formats and checks new disks ** AT 360K.**.", "          Insert a blank unformatted Low Density floppy in drive [ B ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 360K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 360K DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW FORMATTING 360K DISKETTE # "}, " ON DRIVE B:   -", {27, 12, "Approx. Run Time:  40 Sec."}, "FORMAT B:/4 < C:\\KELTRO.DAT > NUL", {23, 7, "360K DISKETTE FORMAT RUN NOW COMPLETE."}},
    },
    .systemDisks = {
        {'E', {"              This file formats and checks new disks ** AT 1.44MEG **.", "           Insert a blank unformatted High Density floppy in drive [ A ].", "                 The system WILL be installed on this diskette."}, "format A:/S"},
        {'F', {"              This file formats and checks new disks ** AT 720K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ]", "                 The system WILL be installed on this diskette."}, "format A:/T:80/N:9/S"},
    },
    .reformats = {
    },
};

// The counterpart with the 5¼ inch drive as A, so /4 now goes with drive A and /T:80/N:9 with
// drive B. With the exit job the main menu comes to 4 + 2 + 1 = 7. The empty reformat list keeps
// reformatRun from being called for this edition, which has no letter that would open a reformat
// menu.
inline const EditionTexts classicA525Texts = {
    .newDisks = {
        {'A', {"              This file formats and checks new disks ** AT 1.2MEG **.", "          Insert a blank unformatted High Density floppy in drive [ A ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.2 Meg. DO YOU WISH TO FORMAT?  "}, {8, 10, "INSERT 1.2 Meg. DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {11, 10, "-   NOW FORMATTING 1.2 Meg. DISKETTE # "}, " ON DRIVE A:   -", {25, 12, "Approx. Run Time:  1 Min. 20 Sec."}, "FORMAT A: < C:\\KELTRO.DAT > NUL", {21, 7, "1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'B', {"              This file formats and checks new disks ** AT 1.44MEG **.", "           Insert a blank unformatted High Density floppy in drive [ B ].", "                The system will NOT be installed on this diskette."}, {14, 7, "HOW MANY DISKETTES OF 1.44 Meg. DO YOU WISH TO FORMAT?  "}, {7, 10, "INSERT 1.44 Meg. DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {10, 10, "-   NOW FORMATTING 1.44 Meg. DISKETTE # "}, " ON DRIVE B:   -", {25, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT B: < C:\\KELTRO.DAT > NUL", {20, 7, "1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'C', {"              This file formats and checks new disks ** AT 360K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 360K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 360K DISKETTE # "}, " IN A: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW FORMATTING 360K DISKETTE # "}, " ON DRIVE A:   -", {27, 12, "Approx. Run Time:  40 Seconds"}, "FORMAT A:/4 < C:\\KELTRO.DAT > NUL", {23, 7, "360K DISKETTE FORMAT RUN NOW COMPLETE."}},
        {'D', {"              This file formats and checks new disks ** AT 720K.**.", "          Insert a blank unformatted Low Density floppy in drive [ B ].", "               The system will NOT be installed on this diskette."}, {16, 7, "HOW MANY DISKETTES OF 720K DO YOU WISH TO FORMAT?  "}, {9, 10, "INSERT 720K DISKETTE # "}, " IN B: and PRESS ANY KEY TO BEGIN FORMAT.", {13, 10, "-   NOW FORMATTING 720K DISKETTE # "}, " ON DRIVE B:   -", {25, 12, "Approx. Run Time:  1 Min. 30 Sec."}, "FORMAT B:/T:80/N:9 < C:\\KELTRO.DAT > NUL", {23, 7, "720K DISKETTE FORMAT RUN NOW COMPLETE."}},
    },
    .systemDisks = {
        {'E', {"              This file formats and checks new disks ** AT 1.2MEG **.", "           Insert a blank unformatted High Density floppy in drive [ A ].", "                 The system WILL be installed on this diskette."}, "format A:/S"},
        {'F', {"              This file formats and checks new disks ** AT 360K **.", "         Insert a blank unformatted Double Density floppy in drive [ A ]", "                 The system WILL be installed on this diskette."}, "format A:/4/S"},
    },
    .reformats = {
    },
};

// clang-format on

}  // namespace screentest
