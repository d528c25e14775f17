// The engine's own editions for its tests, their texts short and their pauses their own:
//  - `edition`: DOS 5, two drives: a new-diskette job (D, drive B:), a system-diskette job (S,
//    drive A:) and a reformat menu (G) whose jobs A and B end with the removal line and whose
//    job E, as a one-drive edition's does, checks the diskette instead;
//  - `animated`: the same with an effect before each kind of job and at the exit;
//  - `classic`: DOS 3.1, a plain title, an opening notice, a new-diskette job (N), a
//    system-diskette job (S) and an Exit job (X).
// Between them they reach every path of the engine that a product table reaches. The engine's tests say what the engine does with whatever a
// table holds; a product table's change (a text, a pause) is the editions' tests' to see, not
// theirs. The warning screens and colours are the family's shared ones, whose pictures the
// tests hold.
#pragma once
#include "editions/derive.hpp"
#include "editions/shared.hpp"
#include "engine/edition.hpp"

namespace fixture {

using namespace engine;
using namespace editions::shared;

// After each diskette of the new-diskette job and of each reformat job: no product's values.
inline constexpr uint8_t newDiskPause = 44;
inline constexpr uint8_t reformatPause = 18;
inline constexpr uint8_t classicPause = 27;

inline constexpr MenuEntry menuEntries[] = {
    {'D', u8" D = NEW DISKETTES IN B:"_cp, menuColumn, 9},
    {'S', u8" S = SYSTEM DISKETTE IN A:"_cp, menuColumn, 11},
    {'G', u8" G = REFORMAT MENU"_cp, menuColumn, 13},
};

inline constexpr FormatJob jobs[] = {
    {
        .letter = 'D',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'B',
            .screenColour = newDisksColour,
            .headerLines = {u8"   New diskettes in drive B."_cp, u8"   Insert blank ones."_cp, u8"   Line three."_cp},
            .commandLine = u8"FORMAT B:/U < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {30, 7, u8"HOW MANY DISKETTES?  "_cp},
            // Long enough to cover the resume line the last warning left on row 10: the
            // engine writes it over that line without clearing the row first.
            .insertText = {3, 10, u8"INSERT BLANK DISKETTE NUMBER # "_cp},
            .insertTail = insertTailB,
            .stopHint = formatStopHint,
            .progressText = {5, 10, u8"-   FORMATTING DISKETTE # "_cp},
            .progressTail = progressTailB,
            .runTimeText = {5, 12, u8"About a minute."_cp},
            .errorWarning = &standardWarning,
            .afterDiskTicks = newDiskPause,
            .completeText = {5, 7, u8"NEW DISKETTES DONE."_cp},
        },
    },
    {
        .letter = 'S',
        .kind = JobKind::SystemDisk,
        .run = {
            .drive = 'A',
            .screenColour = systemDiskColour,
            .headerLines = {u8"   A system diskette in drive A."_cp, u8"   Insert a blank one."_cp, installedLine},
            .commandLine = u8"format A:/U/S"_cp,
        },
        .listing = u8"DIR A:/W"_cp,
    },
    {.letter = 'G', .kind = JobKind::ReformatMenu},
};

inline constexpr MenuEntry reformatEntries[] = {
    {'A', u8"A  =  REFORMAT IN A:"_cp, 20, 10},
    {'B', u8"B  =  REFORMAT IN B:"_cp, 20, 11},
    {'E', u8"E  =  REFORMAT IN A:, CHECKED"_cp, 20, 12},
};

// C, as in the two-drive product menus, is no way back here: the fixture's own key is X.
inline constexpr con::Key reformatBackKeys[] = {con::keyEsc, 'X', 'x'};

inline constexpr RunTexts reformatRun(char drive, Text commandLine, Text insertTail, Text progressTail,
                                      const WarningScreen* warning = &standardWarning) {
    return {
        .drive = drive,
        .screenColour = reformatColour,
        .headerLines = {u8"   Used diskettes, <CYAN>reformatted<YELLOW>."_cp, u8"   Insert a formatted one."_cp, unformatableLine},
        .commandLine = commandLine,
        .countPrompt = {5, 7, u8"HOW MANY TO REFORMAT?  "_cp},
        .insertText = {3, 10, u8"INSERT USED DISKETTE NUMBER # "_cp},
        .insertTail = insertTail,
        .stopHint = reformatStopHint,
        .progressText = {5, 10, u8"-   REFORMATTING DISKETTE # "_cp},
        .progressTail = progressTail,
        .runTimeText = reformatRunTime,
        .errorWarning = warning,
        .afterDiskTicks = reformatPause,
        .completeText = {5, 7, u8"REFORMAT RUN DONE."_cp},
    };
}

inline constexpr ReformatJob reformatJobs[] = {
    {
        .letter = 'A',
        // Its own warning, whose first line names a reformat, as some tables give a job.
        .run = reformatRun('A', u8"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"_cp, insertTailA, progressTailA,
                           &reformatErrorWarning),
        .afterRun = AfterRun::RemoveText,
        .removeText = {24, 10, u8"REMOVE REFORMATTED DISKETTE FROM A:"_cp},
    },
    {
        .letter = 'B',
        .run = reformatRun('B', u8"FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL"_cp, insertTailB, progressTailB),
        .afterRun = AfterRun::RemoveText,
        .removeText = {24, 10, u8"REMOVE REFORMATTED DISKETTE FROM B:"_cp},
    },
    {
        .letter = 'E',
        .run = reformatRun('A', u8"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"_cp, insertTailA, progressTailA),
        .afterRun = AfterRun::DisketteCheck,
    },
};

inline constexpr ReformatMenuTable reformatMenu = {
    .titleRow = twoDriveReformatTitleRow,
    .entries = reformatEntries,
    .backKeys = reformatBackKeys,
    .fallbackLetter = 'B',
    .jobs = reformatJobs,
};

// Each retry prompt is as long as the select prompt it is written over.
inline constexpr Edition edition = {
    .name = u8"fixture"_cp,
    .generation = Generation::Dos5,
    .titleStyle = TitleStyle::Bar,
    .titleText = u8" FIXTURE  Ver. 0"_cp,
    .escExits = true,
    .openingNotice = nullptr,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = menuEntries,
    .retryPrompt = u8"Pick one of D, S and G here: "_cp,
    .jobs = jobs,
    .reformatMenu = &reformatMenu,
    .transitions = nullptr,
};

inline constexpr TransitionSet transitions = {
    .beforeNewDisks = con::Effect::middleOut,
    .beforeSystemDisk = con::Effect::blinds,
    .beforeReformatRun = con::Effect::centreOpen,
    .atExit = con::Effect::edgesIn,
};

inline constexpr Edition animated = editions::derive(edition, [](Edition& e) {
    e.name = u8"fixture-animated"_cp;
    e.transitions = &transitions;
});

inline constexpr PlacedText noticeLines[] = {
    {22, 8, u8"The fixture's notice, line one."_cp},
    {22, 10, u8"And its second line."_cp},
};

inline constexpr NoticeScreen notice = {
    .titleText = u8"FIXTURE  Ver. 0 notice"_cp,
    .lines = noticeLines,
    .prompt = {28, 24, u8"Any key: "_cp},
};

inline constexpr MenuEntry classicEntries[] = {
    {'N', u8" N = NEW DISKETTES IN A:"_cp, menuColumn, 9},
    {'S', u8" S = SYSTEM DISKETTE IN A:"_cp, menuColumn, 11},
    {'X', u8" X = EXIT"_cp, menuColumn, 13},
};

inline constexpr FormatJob classicJobs[] = {
    {
        .letter = 'N',
        .kind = JobKind::NewDisks,
        .run = {
            .drive = 'A',
            .screenColour = newDisksColour,
            .headerLines = {u8"   Classic new diskettes in A."_cp, u8"   Insert blank ones."_cp, u8"   No checks."_cp},
            .commandLine = u8"FORMAT A: < C:\\KELTRO.DAT > NUL"_cp,
            .countPrompt = {30, 7, u8"HOW MANY DISKETTES?  "_cp},
            .insertText = {5, 10, u8"INSERT DISKETTE # "_cp},
            .insertTail = insertTailA,
            .stopHint = formatStopHint,
            .progressText = {5, 10, u8"-   FORMATTING DISKETTE # "_cp},
            .progressTail = progressTailA,
            .runTimeText = {5, 12, u8"A while."_cp},
            .afterDiskTicks = classicPause,
            .completeText = {5, 7, u8"CLASSIC RUN DONE."_cp},
        },
        .doneText = doneTextA,
    },
    {
        .letter = 'S',
        .kind = JobKind::SystemDisk,
        .run = {
            .drive = 'A',
            .screenColour = systemDiskColour,
            .headerLines = {u8"   A classic system diskette."_cp, u8"   Insert a blank one in A."_cp, installedLine},
            .commandLine = u8"format A:/S"_cp,
        },
        .listing = u8"        FIXTURE.SYS"_cp,
    },
    {.letter = 'X', .kind = JobKind::Exit},
};

inline constexpr Edition classic = {
    .name = u8"fixture-classic"_cp,
    .generation = Generation::Dos31,
    .titleStyle = TitleStyle::Plain,
    .titleText = u8"FIXTURE  Ver. 0 classic"_cp,
    .escExits = false,
    .openingNotice = &notice,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = classicEntries,
    .retryPrompt = u8"Pick one of N, S and X here: "_cp,
    .jobs = classicJobs,
    .reformatMenu = nullptr,
    .transitions = nullptr,
};

// Each of them, for the cases that run on every one.
inline constexpr const Edition* all[] = {&edition, &animated, &classic};

}  // namespace fixture
