// Screens that more than one test looks at, the same in every edition that shows them: the
// text of every cell, and the colours (one letter a colour pair, the legend in screen_rig.hpp).
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.hpp"

namespace screentest {

// A colour picture in one letter, with the cells that differ given as spans of a row
// (1-based, both columns included), later spans over earlier ones.
struct Span {
    int row;
    int first;
    int last;
    char letter;
};
inline std::string colourMap(char ground, std::initializer_list<Span> spans = {}) {
    std::vector<std::string> rows(con::rows, std::string(con::columns, ground));
    for (const Span& s : spans)
        for (int column = s.first; column <= s.last; ++column)
            rows.at(static_cast<size_t>(s.row - 1)).at(static_cast<size_t>(column - 1)) = s.letter;
    std::string out = "\n";
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

// A picture with every cell of one colour in another: the same screen in another run's colour.
inline std::string recoloured(std::string_view picture, char from, char to) {
    std::string out(picture);
    for (char& c : out)
        if (c == from) c = to;
    return out;
}

// The diskette check after FORMAT, while the query runs.
inline constexpr const char* disketteCheck = R"(









                         ■ ■ ■  Checking Diskette  ■ ■ ■
)";

// Drive B: not ready: the line that waits for a key, in the run's colour.
inline constexpr const char* notReadyB = R"(









         DRIVE B: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY...
)";

// An unreadable diskette in drive A: the warning, its 80-column key line on row 11.
inline constexpr const char* disketteWarningA = R"(






             WARNING!  DRIVE A: DISKETTE FORMAT ERROR HAS OCCURRED!
             REMOVE THIS DISKETTE & SET ASIDE UNTIL RUN IS COMPLETE.
           IF YOU WISH, RETRY THE FORMAT WITH THIS DISK AT THAT TIME.
           (If you do not have a diskette in the drive, shame on you!)
 WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO CONTINUE...
)";

// After the diskette warning's key.
inline constexpr const char* composeMyself = R"(









                     Please wait while I compose myself...
)";

// Exit code 4: the standard warning and its key line.
inline constexpr const char* standardWarningScreen = R"(






           WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!
           REMOVE THIS DISKETTE & SET ASIDE UNTIL RUN IS COMPLETE.
         IF YOU WISH, RETRY THE FORMAT WITH THIS DISK AT THAT TIME.
         Do a visual inspection of the diskette.  Does it appear to
         be in good condition?   A binding disk will cause errors.

WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO CONTINUE...
)";

// Its colours in a new-diskette run: the red first line, the rest in the run's cyan on a
// plain-cleared screen.
inline constexpr const char* standardWarningColours = R"(
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg
ggggggggggRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRRggggggggggggg
gggggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCgggggggggggggg
gggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCggggggggggggg
gggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCggggggggggggg
gggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCgggggggggggggg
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
gggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggggg)";

// After the warning's key: the resume lines.
inline constexpr const char* resumeLines = R"(









           The number of diskettes to format will continue as before.

                                  Please Wait...
)";

// The system-diskette screen FORMAT asks its questions on: green on black all over.
inline const std::string systemDiskColours = colourMap('G');

// keltro-classic-a35's listing screen after a system diskette: every row fixed.
inline constexpr const char* classicListingScreen = R"(


               ╔═════════════════════════════════════════════════╗
               ║ *** System files contained on this diskette *** ║
               ╚═════════════════════════════════════════════════╝

                      COMMAND.COM   IBMBIO.COM   IBMDOS.COM


   This diskette is now ready to use as boot disk...DON'T FORGET TO LABEL IT!


                ( Press any key to return to the format menu )
)";

inline constexpr const char* classicListingColours = R"(
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYYYYYY
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYYYYYY
CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
LLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLLYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
YYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY
)";

}  // namespace screentest
