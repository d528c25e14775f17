// Values that every job of one kind shares across the editions, so that each table shows only
// what differs between its entries.
#pragma once
#include "console/cp437.hpp"
#include "console/terminal.hpp"
#include "engine/edition.hpp"

namespace editions::shared {

using engine::AfterRun;
using engine::ColourPair;
using engine::PlacedText;
using engine::Text;
using engine::WarningScreen;

// The warning after a FORMAT that failed, in every job of the DOS 5 editions but one.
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
inline constexpr WarningScreen standardWarning = {
    .lines = standardWarningLines,
    .keyWaitText = standardKeyWaitText,
    .resumeLines = standardResumeLines,
};

// --- New-diskette runs (every edition) ---
inline constexpr ColourPair newDisksColour = {3, 0};
inline constexpr PlacedText formatStopHint = {20, 12, u8"<RED> ( Or press ESC to stop the format run )"_cp};
inline constexpr uint8_t newDisksTicks = 55;
inline constexpr Text notInstalledLine =
    u8"                The system will NOT be installed on this diskette."_cp;
// The 360K and 720K jobs put the same sentence one column further left.
inline constexpr Text notInstalledLineShort =
    u8"               The system will NOT be installed on this diskette."_cp;
inline constexpr Text insertTailA = u8" IN A: and PRESS ANY KEY TO BEGIN FORMAT."_cp;
inline constexpr Text insertTailB = u8" IN B: and PRESS ANY KEY TO BEGIN FORMAT."_cp;
inline constexpr Text progressTailA = u8" ON DRIVE A:   -"_cp;
inline constexpr Text progressTailB = u8" ON DRIVE B:   -"_cp;

// The classic editions test nothing after FORMAT: they always report the diskette as done.
inline constexpr PlacedText doneTextA = {20, 10, u8"- DONE -  REMOVE FORMATTED DISKETTE FROM A:"_cp};
inline constexpr PlacedText doneTextB = {20, 10, u8"- DONE -  REMOVE FORMATTED DISKETTE FROM B:"_cp};

// --- System-diskette jobs ---
inline constexpr ColourPair systemDiskColour = {2, 0};
inline constexpr Text installedLine = u8"                 The system WILL be installed on this diskette."_cp;
inline constexpr Text dos5Listing = u8"DIR A:/W/A"_cp;
// DOS 3.1 lists nothing: the listing screen shows the names the system files always have.
inline constexpr Text classicListing = u8"                      COMMAND.COM   IBMBIO.COM   IBMDOS.COM"_cp;

// --- Reformat runs (the DOS 5 editions) ---
inline constexpr ColourPair reformatColour = {14, 0};
inline constexpr PlacedText reformatStopHint = {19, 12, u8"<RED> ( Or press ESC to stop the reformat run )"_cp};
inline constexpr PlacedText reformatRunTime = {27, 12, u8"Approx. Run Time:  4 Seconds."_cp};
inline constexpr uint8_t reformatTicks = 36;
inline constexpr Text unformatableLine = u8"              For increased speed, the disks are not unformatable."_cp;

// The quick reformat in drive A: of the two-drive editions words its first warning line
// differently; everything after it is the standard warning.
inline constexpr PlacedText reformatErrorLines[] = {
    {11, 7, u8"<RED> WARNING! A REFORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!"_cp},
    standardWarningLines[1],
    standardWarningLines[2],
    standardWarningLines[3],
    standardWarningLines[4],
};
inline constexpr WarningScreen reformatErrorWarning = {
    .lines = reformatErrorLines,
    .keyWaitText = standardKeyWaitText,
    .resumeLines = standardResumeLines,
};

// The reformat menu's title row: the one-drive menu stands a row lower.
inline constexpr uint8_t twoDriveReformatTitleRow = 8;
inline constexpr uint8_t oneDriveReformatTitleRow = 9;
// "C" leaves the two-drive reformat menu like ESC although no entry shows it.
inline constexpr con::Key twoDriveBackKeys[] = {con::keyEsc, 'C', 'c'};
inline constexpr con::Key oneDriveBackKeys[] = {con::keyEsc};

// --- Main menus ---
inline constexpr uint8_t menuColumn = 24;
inline constexpr Text twoDriveMenuTitle = u8" ■ ■ ■   A: & B: FORMAT MENU   ■ ■ ■ "_cp;
inline constexpr Text retryThruG = u8"Select Letter From A thru G: "_cp;

// --- The classic editions' opening notice ---
inline constexpr Text noticeTitle = u8"KELTRO  Ver. 1.02"_cp;
inline constexpr PlacedText noticePrompt = {28, 24, u8"Please Press ESC to Continue: "_cp};

struct NoticeLines {
    PlacedText lines[13];
};

// The notice of both classic editions; only the line on row 18 names another version.
constexpr NoticeLines noticeLines(Text row18) {
    return {{
        {22, 7, u8"This version of KELTRO allows a user"_cp},
        {22, 8, u8"of DOS 3.1 and above to menu format"_cp},
        {22, 9, u8"on their system. Although not having"_cp},
        {22, 10, u8"many of the improvements of version 2"_cp},
        {22, 11, u8"such as error checking & true diskette"_cp},
        {22, 12, u8"reads, you can get a feel of the idea"_cp},
        {22, 13, u8"behind KELTRO.  We do highly recommend"_cp},
        {22, 14, u8"that you upgrade to DOS 5  if you are"_cp},
        {22, 15, u8"still using an earlier version.  It is"_cp},
        {22, 16, u8"well worth the price.  Of course, our"_cp},
        {22, 17, u8"ax to grind is that you can then use"_cp},
        {22, 18, row18},
        {22, 19, u8"whistles. Whatever, happy formatting!"_cp},
    }};
}

}  // namespace editions::shared
