// The fixture's own screens (fixture.hpp), as its operator would see them: the main menu, text
// and colours, and the reformat menu over it. The family's shared screens (warnings, checks)
// are in tests/support/pictures.
#pragma once

namespace screentest {

// Expected screens for the engine tests, held as plain string constants: what a test finds on the
// screen is compared with a text picture and, where there is one, a colour grid of the same
// layout. Each picture opens with a line break right after the raw string's bracket, so row 1 is
// the line below it and rows and columns count from 1. Leading blanks are therefore part of the
// expectation. A retry row is a single line that withRow puts in place of row 24 of a picture, so
// one picture serves both before and after a wrong key.
inline constexpr const char* fixtureMenu = R"(
 FIXTURE  Ver. 0

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │      D = NEW DISKETTES IN B:              │ ║  │
               ║ │                                           │ ║  │
               ║ │      S = SYSTEM DISKETTE IN A:            │ ║  │
               ║ │                                           │ ║  │
               ║ │      G = REFORMAT MENU                    │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";

// One letter per screen cell, 25 rows of 80, each letter looked up in the legend the test passes
// along. The grid must move with fixtureMenu: the frame's left edge is column 16 in both, and its
// shadow takes columns 65 to 67 from row 4 down. Coloured runs follow the length of the words, so
// a longer option label needs a longer run of w. On row 24 only "Press ESC" has the hint colour
// and the prompt keeps the background's, which is why the same grid also fits the screen with
// fixtureRetryRow in it.
inline constexpr const char* fixtureMenuColours = R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrwwwwwwwwwwwwwwwwwwrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb)";

// The retry prompt's row once a key was wrong.
inline constexpr const char* fixtureRetryRow = "   Press ESC               Pick one of D, S and G here:";

// The smaller window covers rows 6 to 16 of fixtureMenu, its shadow included, and hides the
// options D, S and G; the other rows repeat the main menu, so a change there has to be made here
// too. Its top edge runs from column 13 to 67 and so also hides the main frame's shadow on row 6.
// Row 24 still belongs to the menu beneath, and a test that expects the retry prompt there swaps
// it with withRow. The window names no way back and no fallback, though the table has both: ESC, X
// and x go back, and a key like C leads to job B.
inline constexpr const char* fixtureReformatMenu = R"(
 FIXTURE  Ver. 0

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
            ╔═════════════════════════════════════════════════════╗
            ║ ┌─────────────────────────────────────────────────┐ ║──┐
            ║ │   ■ ■ ■    R E F O R M A T   M E N U    ■ ■ ■   │ ║  │
            ║ │                                                 │ ║  │
            ║ │    A  =  REFORMAT IN A:                         │ ║  │
            ║ │    B  =  REFORMAT IN B:                         │ ║  │
            ║ │    E  =  REFORMAT IN A:, CHECKED                │ ║  │
            ║ │                                                 │ ║  │
            ║ └─────────────────────────────────────────────────┘ ║  │
            ╚═════════════════════════════════════════════════════╝  │
               └─────────────────────────────────────────────────────┘
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘
    To Exit
   Press ESC               Please Select Option Letter:
)";

// Laid out like the main menu's grid, with the window's cells replacing those they cover. A letter
// stands for a colour and not for a part of the picture: p is the main frame on row 3 and an
// option label on row 10. Case counts as well, since B in the window's title and b in the margin
// are separate keys. The window's shadow starts one row below its top edge, at columns 68 to 70,
// and closes on row 16 from column 16 to 70, three columns right of the window's left edge. Row 17
// returns to the main frame and its own shadow.
inline constexpr const char* fixtureReformatMenuColours = R"(
cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrtttttttttttttttttttttttttttttttttttttrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnbbbbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBoooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnoooooppppppppppppppppppppoooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnoooooppppppppppppppppppppoooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooopppppppppppppppppppppppppppppooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnooooooooooooooooooooooooooooooooooooooooooooooooooonnkkkbbbbbbbbbb
bbbbbbbbbbbbnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnkkkbbbbbbbbbb
bbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpprrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbpppppppppppppppppppppppppppppppppppppppppppppppppkkkbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkbbbbbbbbbbbbb
bbbhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbhhhhhhhhhhbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb
bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb)";

// The classic table's opening notice and its menu: a plain title, no hint lines.
inline constexpr const char* fixtureClassicNotice = R"(
 FIXTURE  Ver. 0 notice

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │   The fixture's notice, line one.         │ ║  │
               ║ │                                           │ ║  │
               ║ │   And its second line.                    │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘

                           Any key:
)";

// The frame and the option rows 9, 11 and 13 match fixtureMenu, but row 23 is empty and row 24
// holds nothing before the prompt, as leaving is an option of its own here, X. The prompt still
// starts at column 28, where it stands behind "Press ESC" in the other menu, so the 27 blanks
// before it have to stay.
inline constexpr const char* fixtureClassicMenu = R"(
 FIXTURE  Ver. 0 classic

               ╔═══════════════════════════════════════════════╗
               ║ ┌───────────────────────────────────────────┐ ║──┐
               ║ │    ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■    │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │      N = NEW DISKETTES IN A:              │ ║  │
               ║ │                                           │ ║  │
               ║ │      S = SYSTEM DISKETTE IN A:            │ ║  │
               ║ │                                           │ ║  │
               ║ │      X = EXIT                             │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ │                                           │ ║  │
               ║ └───────────────────────────────────────────┘ ║  │
               ╚═══════════════════════════════════════════════╝  │
                  └───────────────────────────────────────────────┘

                           Please Select Option Letter:
)";

// Takes the place of row 24 in the classic menu, so it has no opening line break, unlike the full
// pictures. Its text is 28 characters long from column 28 on, just as long as "Please Select
// Option Letter:", and so covers columns 28 to 55 with nothing of the first prompt left over. It
// names the menu's letters, so a changed option in fixtureClassicMenu means a change here.
inline constexpr const char* fixtureClassicRetryRow = "                           Pick one of N, S and X here:";

}  // namespace screentest
