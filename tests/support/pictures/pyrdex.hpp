// pyrdex's screens as the operator sees them: the text of every cell, and the colours (one
// letter a colour pair, the legend in tests/support/screen_rig.hpp).
#pragma once
#include "tests/support/pictures/shared.hpp"

namespace screentest {

// pyrdex: rows 7 and 17 of the field stay empty, the last entry stands on row 19.
inline constexpr const char* pyrdexMenu = R"(
 PYRDEX  Ver. 1.03

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■ DRIVE A: 3½ FORMAT MENU ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │      A = FLOPPY DRIVE A: AT 1.44 MEG.     │ ║  │
               ║ │                                           │ ║  │
               ║ │      B = FLOPPY DRIVE A: AT 720 KB.       │ ║  │
               ║ │                                           │ ║  │
               ║ │      C = DRIVE A: SYSTEM DISK 1.44 MEG.   │ ║  │
               ║ │                                           │ ║  │
               ║ │      D = DRIVE A: SYSTEM DISK 720 KB.     │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │      E = REFORMAT USED FLOPPYS            │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";

// Goes with pyrdexMenu cell for cell. The w stripes lie on rows 9, 11, 13, 15 and 19 only; rows 7
// and 17 are plain r because no entry stands there. The stripes are not all equal: on rows 9 and
// 13, the two 1.44 MEG. entries, they run one cell further right than on the other three, so a row
// cannot simply be copied from its neighbour. The exit hint in h on rows 23 and 24 starts one cell
// left of its text, at columns 4 and 3, while the option prompt on row 24 keeps the background
// letter b.
inline constexpr const char* pyrdexMenuColours = R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)";

// pyrdex's reformat menu over its main menu: one row lower than the two-drive one, a
// single entry on row 12, row 10 empty.
inline constexpr const char* pyrdexReformatMenu = R"(
 PYRDEX  Ver. 1.03

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■ DRIVE A: 3½ FORMAT MENU ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
            ╔═════════════════════════════════════════════════════╗
            ║ ┌─────────────────────────────────────────────────┐ ║──┐
            ║ │   ■ ■ ■    R E F O R M A T   M E N U    ■ ■ ■   │ ║  │
            ║ │                                                 │ ║  │
            ║ │                                                 │ ║  │
            ║ │    A  =  REFORMAT ANY DENSITY  3 ½  DISKETTE    │ ║  │
            ║ │                                                 │ ║  │
            ║ │                                                 │ ║  │
            ║ └─────────────────────────────────────────────────┘ ║  │
            ╚═════════════════════════════════════════════════════╝  │
               └─────────────────────────────────────────────────────┘
               ║ │                                           │ ║  │
               ║ │      E = REFORMAT USED FLOPPYS            │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";

// Two layers in one map. The reformat box covers columns 13 to 67 on rows 7 to 16, with its shadow
// in columns 68 to 70 and along row 17, so the main menu's entries A to D are hidden and its entry
// E on row 19 shows again below. Rows 1 to 6 and 18 to 25 therefore have to match
// pyrdexMenuColours. Case matters: B is the box's title stripe, b the screen background. The
// letter p is used twice, for the main menu's border and for the entry on row 12, so recolouring p
// would change both.
inline constexpr const char* pyrdexReformatMenuColours = R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBoooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooopppppppppppppppppppppppppppppppppppppppppooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnkkkbbbbbbbbbb
bbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)";

// The reformat run waiting for the first diskette: the header (its tags in cyan), the answered
// count prompt, the insert line and the red stop hint.
inline constexpr const char* pyrdexReformatInsert = R"(

            This proceedure REFORMATS USED DISKS at 720K or 1.44 Meg.
       Insert a previously formatted either density floppy in drive [ A ].
              For increased speed, the disks are not unformatable.


              HOW MANY 3½ inch DISKETTES DO YOU WISH TO REFORMAT?  1


         INSERT 3½ DISKETTE # 1 IN A: and PRESS ANY KEY TO BEGIN FORMAT.

                   ( Or press ESC to stop the reformat run )
)";
// The ground is Y, and two spans are painted over it, rows and columns counted from 1 with both
// ends included. On row 2 "REFORMATS USED DISKS" fills columns 29 to 48 and the span runs to 49,
// taking in the space after it. On row 12 the hint fills columns 20 to 60 and the span starts at
// 19, one space before it. A string made by a function cannot be constexpr here, so it is built at
// program start-up; a span outside the screen makes at() throw there, which ends the program
// before main is entered.
inline const std::string pyrdexReformatInsertColours = colourMap('Y', {{2, 29, 49, 'C'}, {12, 19, 60, 'R'}});

// The drive check before a reformat, while the query runs.
inline constexpr const char* driveCheckA = R"(









                         ■ ■ ■  Checking drive A:  ■ ■ ■
)";

// While FORMAT runs: the progress line with the count as typed, the run-time line.
inline constexpr const char* pyrdexReformatProgress = R"(









            -   NOW REFORMATTING 3½ DISKETTE # 1 OF 1 ON DRIVE A:   -

                          Approx. Run Time:  4 Seconds.
)";

// A readable diskette: the closing line alone.
inline constexpr const char* removeFormattedA = R"(









                        REMOVE FORMATTED DISKETTE FROM A:
)";

// The colours for disketteWarningA, whose text is in shared.hpp: R on row 7 for the warning
// itself, Y on rows 8 to 10 for the advice. The key line on row 11 has text but stays in the
// ground letter g, so an all-g row does not mean an empty one. The stripes follow the indents of
// the text: rows 7 and 8 start at column 14, rows 9 and 10 at column 12. Since Y is used for the
// advice alone, recoloured(disketteWarningColours, 'Y', 'C') changes just those three rows and
// leaves the R line and the ground as they are.
inline constexpr const char* disketteWarningColours = R"(
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRggggggggggggg
gggggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYgggggggggggg
gggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYggggggggggg
gggggggggggYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYgggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
)";

}  // namespace screentest
