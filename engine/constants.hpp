// Values that are the same in every edition; the tables do not repeat them.
#pragma once
#include "engine/edition.hpp"

namespace engine {

// Column first, then row.
inline constexpr PlacedText selectPrompt = {28, 24, u8"Please Select Option Letter: "_cp};
// The different columns centre the lines on each other: after the leading blank, "To Exit" covers
// columns 5 to 11 and "Press ESC" 4 to 12, both around column 8.
inline constexpr PlacedText exitHintLines[] = {
    {4, 23, u8"<BRIGHT RED> To Exit"_cp},
    {3, 24, u8"<BRIGHT RED> Press ESC"_cp},
};
inline constexpr uint8_t menuTitleColumn = 22;
// Leaves row 6 empty above a menu whose entries start on row 7.
inline constexpr uint8_t menuTitleRow = 5;
// The blanks at both ends separate it from its neighbours.
inline constexpr Text ofText = u8" OF "_cp;
inline constexpr int countInputLimit = 65;
inline constexpr uint8_t completePauseTicks = 36;

inline constexpr PlacedText standardWarningLines[] = {
    {11, 7, u8"<RED> WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!"_cp},
    {12, 8, u8"REMOVE THIS DISKETTE & SET ASIDE UNTIL RUN IS COMPLETE."_cp},
    {10, 9, u8"IF YOU WISH, RETRY THE FORMAT WITH THIS DISK AT THAT TIME."_cp},
    {10, 10, u8"Do a visual inspection of the diskette.  Does it appear to"_cp},
    {10, 11, u8"be in good condition?   A binding disk will cause errors."_cp},
};
inline constexpr Text standardKeyWaitText =
    u8"WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO CONTINUE..."_cp;
inline constexpr PlacedText standardResumeLines[] = {
    {12, 10, u8"The number of diskettes to format will continue as before."_cp},
    {35, 12, u8"Please Wait..."_cp},
};
// Jobs that find standardWarning through editions::shared use that namespace's own copy, so a
// change of wording here does not reach them.
inline constexpr WarningScreen standardWarning = {
    .lines = standardWarningLines,
    .keyWaitText = standardKeyWaitText,
    .resumeLines = standardResumeLines,
};

// The message when the memory for the reformat menu's saved screen cannot be had.
inline constexpr Text allocationMessage = u8"Not enough memory to open the reformat menu."_cp;
inline constexpr uint8_t allocationExitCode = 8;

}  // namespace engine
