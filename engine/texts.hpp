// The engine's own texts and values: the same in every edition, so the tables do not carry
// them. The menu prompts and limits, the drive and diskette check lines, the reformat menu's
// title and the listing screen of a system diskette.
#pragma once
#include "console/cp437.hpp"
#include "engine/edition.hpp"

namespace engine {

inline constexpr PlacedText selectPrompt = {28, 24, u8"Please Select Option Letter: "_cp};
inline constexpr PlacedText exitHintLines[] = {
    {4, 23, u8"<BRIGHT RED> To Exit"_cp},
    {3, 24, u8"<BRIGHT RED> Press ESC"_cp},
};
inline constexpr uint8_t menuTitleColumn = 22;
inline constexpr uint8_t menuTitleRow = 5;
inline constexpr Text ofText = u8" OF "_cp;
inline constexpr int countInputLimit = 65;
inline constexpr uint8_t completePauseTicks = 36;

// The reformat menu's title, on the table's title row.
inline constexpr uint8_t reformatTitleColumn = 19;
inline constexpr Text reformatMenuTitle = u8"<BLACK>■ ■ ■    R E F O R M A T   M E N U    ■ ■ ■"_cp;

// The message when the memory for the reformat menu's saved screen cannot be had.
inline constexpr Text allocationMessage = u8"Not enough memory to open the reformat menu."_cp;
inline constexpr uint8_t allocationExitCode = 8;

// The check texts that name the drive, one set per drive letter.
struct DriveTexts {
    Text checkLine;      // the drive check, at 26, 10
    Text notReadyLine;   // at 10, 10, over the check line
    Text warningLine;    // first line of the diskette warning, at 14, 7
    Text removeLine;     // after a good diskette, at 25, 10
};

inline constexpr DriveTexts driveATexts = {
    .checkLine = u8"<CYAN>■ ■ ■  Checking drive A:  ■ ■ ■"_cp,
    .notReadyLine = u8"DRIVE A: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY..."_cp,
    .warningLine = u8"<RED>WARNING!  DRIVE A: DISKETTE FORMAT ERROR HAS OCCURRED!"_cp,
    .removeLine = u8"REMOVE FORMATTED DISKETTE FROM A:"_cp,
};
inline constexpr DriveTexts driveBTexts = {
    .checkLine = u8"<CYAN>■ ■ ■  Checking drive B:  ■ ■ ■"_cp,
    .notReadyLine = u8"DRIVE B: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY..."_cp,
    .warningLine = u8"<RED>WARNING!  DRIVE B: DISKETTE FORMAT ERROR HAS OCCURRED!"_cp,
    .removeLine = u8"REMOVE FORMATTED DISKETTE FROM B:"_cp,
};

constexpr const DriveTexts& textsForDrive(char drive) {
    return drive == 'B' || drive == 'b' ? driveBTexts : driveATexts;
}

inline constexpr PlacedText checkLinePlace = {26, 10, nullptr};
inline constexpr PlacedText notReadyPlace = {10, 10, nullptr};
inline constexpr PlacedText disketteCheckLine = {26, 10, u8"<CYAN>■ ■ ■  Checking Diskette  ■ ■ ■"_cp};
inline constexpr PlacedText disketteWarningRest[] = {
    {14, 8, u8"REMOVE THIS DISKETTE & SET ASIDE UNTIL RUN IS COMPLETE."_cp},
    {12, 9, u8"IF YOU WISH, RETRY THE FORMAT WITH THIS DISK AT THAT TIME."_cp},
    {12, 10, u8"(If you do not have a diskette in the drive, shame on you!)"_cp},
};
inline constexpr PlacedText disketteWarningFirstPlace = {14, 7, nullptr};
// One blank in front of the standard key-wait text: exactly 80 characters, a whole row.
inline constexpr Text disketteKeyLine =
    u8" WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO CONTINUE..."_cp;
inline constexpr PlacedText composeLine = {22, 10, u8"Please wait while I compose myself..."_cp};
inline constexpr PlacedText removePlace = {25, 10, nullptr};

// The listing screen after a system diskette.
inline constexpr ColourPair listingColour = {14, 0};
inline constexpr ColourPair bannerColour = {3, 0};
inline constexpr ColourPair readyColour = {12, 0};
inline constexpr Text listingBanner[] = {
    u8"               ╔═════════════════════════════════════════════════╗"_cp,
    u8"               ║ *** System files contained on this diskette *** ║"_cp,
    u8"               ╚═════════════════════════════════════════════════╝"_cp,
};
inline constexpr Text readyLine =
    u8"   This diskette is now ready to use as boot disk...DON'T FORGET TO LABEL IT!"_cp;
// In place of the ready line, on its row and in its colour, when FORMAT did not succeed.
inline constexpr Text notMadeLine = u8"   This diskette did NOT become a system diskette...FORMAT failed!"_cp;
inline constexpr Text returnKeyLine = u8"                ( Press any key to return to the format menu )"_cp;

}  // namespace engine
