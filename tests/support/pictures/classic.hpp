// The classic editions' screens as the operator sees them: the text of every cell, and the
// colours (one letter a colour pair, the legend in tests/support/screen_rig.hpp).
#pragma once
#include "tests/support/pictures/shared.hpp"

namespace screentest {

// keltro-classic-a35's opening notice: the menu's frame with the notice inside it; a525's
// differs only on row 18.
inline constexpr const char* classicA35Notice = R"(
 KELTRO  Ver. 1.02

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │   This version of KELTRO allows a user    │ ║  │
               ║ │   of DOS 3.1 and above to menu format     │ ║  │
               ║ │   on their system. Although not having    │ ║  │
               ║ │   many of the improvements of version 2   │ ║  │
               ║ │   such as error checking & true diskette  │ ║  │
               ║ │   reads, you can get a feel of the idea   │ ║  │
               ║ │   behind KELTRO.  We do highly recommend  │ ║  │
               ║ │   that you upgrade to DOS 5  if you are   │ ║  │
               ║ │   still using an earlier version.  It is  │ ║  │
               ║ │   well worth the price.  Of course, our   │ ║  │
               ║ │   ax to grind is that you can then use    │ ║  │
               ║ │   KELTRO ver 2.x with all the bells and   │ ║  │
               ║ │   whistles. Whatever, happy formatting!   │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘

                           Please Press ESC to Continue:
)";

// One letter for each cell of a screen of 25 rows and 80 columns; the line break after the opening
// bracket is not a row, so counting starts at 1 on the line below it. The frame is p in columns 16
// to 64 of rows 3 to 21, and its shadow k lies three columns right and one row down, ending in
// column 67 and row 22. On rows 7 to 19 the w run covers exactly the words, from column 22 to the
// last letter: row 7 has 36 letters and blanks and ends in column 57. Rewording a notice line
// therefore means changing its run here.
inline constexpr const char* classicNoticeColours = R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)";

// The classic menus: a plain title, no exit hints under the frame.
inline constexpr const char* classicA35Menu = R"(
 KELTRO  Ver. 1.02

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │      A = FLOPPY DRIVE A: AT 1.44 MEG.     │ ║  │
               ║ │                                           │ ║  │
               ║ │      B = FLOPPY DRIVE B: AT 1.2 MEG.      │ ║  │
               ║ │                                           │ ║  │
               ║ │      C = FLOPPY DRIVE A: AT 720 KB.       │ ║  │
               ║ │                                           │ ║  │
               ║ │      D = FLOPPY DRIVE B: AT 360 KB.       │ ║  │
               ║ │                                           │ ║  │
               ║ │      E = DRIVE A: SYSTEM DISK 1.44 MEG.   │ ║  │
               ║ │                                           │ ║  │
               ║ │      F = DRIVE A: SYSTEM DISK 720 KB.     │ ║  │
               ║ │                                           │ ║  │
               ║ │      G = EXIT A: & B: FORMAT MENU         │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘

                           Please Select Option Letter:
)";

// Against the a35 menu the two drives trade sizes: A: has 1.2 MEG. and 360 KB., B: has 1.44 MEG.
// and 720 KB., and both system disk entries follow drive A:. The version on row 1 differs as well.
// Options stand on the odd rows 7 to 19 with their letters in column 25. "1.2" is one character
// shorter than "1.44", so its line takes one more blank to keep the inner frame's right edge in
// column 62. Frame characters and squares take several bytes each in UTF-8 but one cell on screen,
// so count characters, not bytes, when editing.
inline constexpr const char* classicA525Menu = R"(
 KELTRO  Ver. 1.01

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │      A = FLOPPY DRIVE A: AT 1.2 MEG.      │ ║  │
               ║ │                                           │ ║  │
               ║ │      B = FLOPPY DRIVE B: AT 1.44 MEG.     │ ║  │
               ║ │                                           │ ║  │
               ║ │      C = FLOPPY DRIVE A: AT 360 KB.       │ ║  │
               ║ │                                           │ ║  │
               ║ │      D = FLOPPY DRIVE B: AT 720 KB.       │ ║  │
               ║ │                                           │ ║  │
               ║ │      E = DRIVE A: SYSTEM DISK 1.2 MEG.    │ ║  │
               ║ │                                           │ ║  │
               ║ │      F = DRIVE A: SYSTEM DISK 360 KB.     │ ║  │
               ║ │                                           │ ║  │
               ║ │      G = EXIT A: & B: FORMAT MENU         │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘

                           Please Select Option Letter:
)";

// Frame, shadow and title are coloured as in the notice, but here the w runs do not simply follow
// the words. Each starts in column 24, one blank before the option letter. Most end in column 57,
// even where the text is shorter: option G stops in column 52 and the run goes on over five
// blanks. Two rows differ: B on row 9 ends in column 56, one blank after its text, and E on row 15
// ends in column 58, right on the full stop of "1.44 MEG.". The blank rows between options stay r
// from column 18 to 62.
inline constexpr const char* classicA35MenuColours = R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)";

// Here all seven option rows have the same w run, columns 24 to 57, 34 cells wide. The longest
// text, option E with its 33 characters from column 25, just fills it to the last cell; the others
// leave one or more w blanks at the end. That is why this map cannot stand in for the a35 one,
// where row 9 is one cell shorter and row 15 one cell longer; the remaining rows are alike. The
// title's t run on row 5 spans columns 22 to 58, a blank wider than the title on either side. The
// heading on row 1 and the prompt on row 24 keep the surrounding b.
inline constexpr const char* classicA525MenuColours = R"(
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
)";

// A classic system diskette while FORMAT asks its questions from row 6.
inline constexpr const char* classicA35SystemDiskE = R"(

              This file formats and checks new disks ** AT 1.44MEG **.
           Insert a blank unformatted High Density floppy in drive [ A ].
                 The system WILL be installed on this diskette.

Insert new diskette for drive A:
and press ENTER when ready...
)";

// A classic new-diskette run after FORMAT, whatever its exit code.
inline constexpr const char* doneFromB = R"(









                   - DONE -  REMOVE FORMATTED DISKETTE FROM B:
)";

// Built by colourMap instead of drawn, because a single run stands out from the g given as the
// base letter. The numbers are row, first column and last column, counted from 1 with both ends
// included: the message in doneFromB is on row 10, starts after 19 blanks in column 20 and is 43
// characters long, so it ends in column 20 + 43 - 1 = 62. If the wording or its place changes,
// these three numbers must change with it. The result is a std::string made at run time, hence
// const where the drawn pictures are constexpr.
inline const std::string doneFromBColours = colourMap('g', {{10, 20, 62, 'C'}});

}  // namespace screentest
