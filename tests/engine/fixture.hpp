// The engine's own edition for its tests: a small DOS 5 table of two drives with a
// new-diskette job (D, drive B:) and a reformat menu (G, its jobs A and B), its texts short and
// its own, its pauses its own. The engine's tests say what the engine does with whatever a
// table holds; a product table's change (a text, a pause) is the editions' tests' to see, not
// theirs. The warning screens and colours are the family's shared ones, whose pictures the
// tests hold.
#pragma once
#include "editions/shared.hpp"
#include "engine/edition.hpp"

namespace fixture {

using namespace engine;
using namespace editions::shared;

// After each diskette of the new-diskette job and of each reformat job: no product's values.
inline constexpr uint8_t newDiskPause = 44;
inline constexpr uint8_t reformatPause = 18;

inline constexpr MenuEntry menuEntries[] = {
    {'D', u8" D = NEW DISKETTES IN B:"_cp, menuColumn, 9},
    {'G', u8" G = REFORMAT MENU"_cp, menuColumn, 11},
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
            .countPrompt = {5, 7, u8"HOW MANY?  "_cp},
            .insertText = {5, 10, u8"INSERT DISKETTE # "_cp},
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
    {.letter = 'G', .kind = JobKind::ReformatMenu},
};

inline constexpr MenuEntry reformatEntries[] = {
    {'A', u8"A  =  REFORMAT IN A:"_cp, 20, 10},
    {'B', u8"B  =  REFORMAT IN B:"_cp, 20, 12},
};

inline constexpr RunTexts reformatRun(char drive, Text commandLine, Text insertTail, Text progressTail) {
    return {
        .drive = drive,
        .screenColour = reformatColour,
        .headerLines = {u8"   Used diskettes, reformatted."_cp, u8"   Insert a formatted one."_cp, unformatableLine},
        .commandLine = commandLine,
        .countPrompt = {5, 7, u8"HOW MANY TO REFORMAT?  "_cp},
        .insertText = {5, 10, u8"INSERT DISKETTE # "_cp},
        .insertTail = insertTail,
        .stopHint = reformatStopHint,
        .progressText = {5, 10, u8"-   REFORMATTING DISKETTE # "_cp},
        .progressTail = progressTail,
        .runTimeText = reformatRunTime,
        .errorWarning = &standardWarning,
        .afterDiskTicks = reformatPause,
        .completeText = {5, 7, u8"REFORMAT RUN DONE."_cp},
    };
}

inline constexpr ReformatJob reformatJobs[] = {
    {
        .letter = 'A',
        .run = reformatRun('A', u8"FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL"_cp, insertTailA, progressTailA),
        .afterRun = AfterRun::RemoveText,
        .removeText = {24, 10, u8"REMOVE REFORMATTED DISKETTE FROM A:"_cp},
    },
    {
        .letter = 'B',
        .run = reformatRun('B', u8"FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL"_cp, insertTailB, progressTailB),
        .afterRun = AfterRun::RemoveText,
        .removeText = {24, 10, u8"REMOVE REFORMATTED DISKETTE FROM B:"_cp},
    },
};

inline constexpr ReformatMenuTable reformatMenu = {
    .titleRow = twoDriveReformatTitleRow,
    .entries = reformatEntries,
    .backKeys = twoDriveBackKeys,
    .fallbackLetter = 'B',
    .jobs = reformatJobs,
};

inline constexpr Edition edition = {
    .name = u8"fixture"_cp,
    .generation = Generation::Dos5,
    .titleStyle = TitleStyle::Bar,
    .titleText = u8" FIXTURE  Ver. 0"_cp,
    .escExits = true,
    .openingNotice = nullptr,
    .menuTitle = twoDriveMenuTitle,
    .menuEntries = menuEntries,
    .retryPrompt = u8"Select D or G: "_cp,
    .jobs = jobs,
    .reformatMenu = &reformatMenu,
    .transitions = nullptr,
};

}  // namespace fixture
