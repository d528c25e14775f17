// The main menus as the operator sees them: text of every cell and, for tolmera, the colours;
// and the screens the engine tests share with the editions' tests.
#pragma once
#include "tests/support/pictures/shared.hpp"

namespace screentest {

// Holds whole menu screens as raw strings, with no logic, for tests to include. Text and colour
// are separate strings tied only by position: line n of a text and line n of the map describe the
// same screen row. A newline follows the opening parenthesis, so row 1 is the line below it, and
// the empty line after the title is row 2; dropping it would shift the whole box up. Frame glyphs
// take several bytes in UTF-8, so a byte offset in a text is not a screen column, while in the map
// one letter is one cell.
inline constexpr const char* tolmeraMenu = R"(
 TOLMERA  Ver. 1.0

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
               ║ │      G = REFORMAT USED FLOPPYS            │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";
// Read this against tolmeraMenu: 25 rows of 80 letters, so it also covers row 25, which the text
// leaves out because nothing stands there. The box fills columns 16 to 64 (p for the border, r
// inside), and its shadow k is shifted three columns right and one row down, to columns 65 to 67
// and row 22. Options A to G sit on the odd rows 7 to 19, and their w stripes start one cell left
// of the option letter and share one width, whatever the length of the entry. Moving an entry
// means moving its stripe too.
inline constexpr const char* menuColours = R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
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
bbbhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb)";

// Apart from the title on row 1 this is the same picture as tolmeraMenu, down to the drive sizes,
// so a change to the common menu layout has to be made in both strings. The texts are written out
// in full rather than built from one another, so nothing here keeps them in step.
inline constexpr const char* keltroMenu = R"(
 KELTRO  Ver. 2.03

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
               ║ │      G = REFORMAT USED FLOPPYS            │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";
// Here the drives are the other way round: A: takes 1.44 MEG. and 720 KB., B: takes 1.2 MEG. and
// 360 KB. The system disk entries E and F are both on drive A:, so their sizes follow A and C, not
// B and D. "1.44 MEG." is one character longer than "1.2 MEG.", so entries A and E carry one space
// less before the right-hand frame and B one more; otherwise the frame would step out of line.
inline constexpr const char* varniskMenu = R"(
 VARNISK  Ver. 1.0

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
               ║ │      G = REFORMAT USED FLOPPYS            │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";
}  // namespace screentest
