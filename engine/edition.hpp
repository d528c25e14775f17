// The description of one deliverable. Every edition is one constant Edition built from these
// records at compile time; the engine reads it through const references and never changes it.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "console/console.hpp"
#include "console/cp437.hpp"

namespace engine {

// A screen text: NUL-terminated code page 437, colour tags included, shown letter for letter.
using Text = const char*;

// A fixed list in constant data: a pointer to an array and its length.
template <typename T>
struct List {
    const T* items = nullptr;
    uint8_t count = 0;
    constexpr List() = default;
    template <size_t N>
    constexpr List(const T (&array)[N]) : items(array), count(static_cast<uint8_t>(N)) {}
    constexpr const T* begin() const { return items; }
    constexpr const T* end() const { return items + count; }
    constexpr const T& operator[](size_t i) const { return items[i]; }
};

enum class Generation : uint8_t { Dos5, Dos31 };
enum class TitleStyle : uint8_t { Bar, Plain };
enum class JobKind : uint8_t { NewDisks, SystemDisk, ReformatMenu, Exit };
enum class AfterRun : uint8_t { RemoveText, DisketteCheck };

struct PlacedText {
    uint8_t column = 0;
    uint8_t row = 0;
    Text text = nullptr;
};

struct ColourPair {
    uint8_t fg = 7;
    uint8_t bg = 0;
};

struct WarningScreen {
    List<PlacedText> lines;
    Text keyWaitText = nullptr;
    List<PlacedText> resumeLines;
};

struct NoticeScreen {
    Text titleText = nullptr;
    List<PlacedText> lines;
    PlacedText prompt;
};

struct TransitionSet {
    con::Effect beforeNewDisks = con::Effect::None;
    con::Effect beforeSystemDisk = con::Effect::None;
    con::Effect beforeReformatRun = con::Effect::None;
    con::Effect atExit = con::Effect::None;
};

struct MenuEntry {
    char letter = 0;
    Text text = nullptr;
    uint8_t column = 0;
    uint8_t row = 0;
};

// The texts and values of one job's screens and command: all that a counted run (a
// new-diskette or a reformat job) reads, of which a system-diskette job uses the drive, the
// colour, the header lines and the command line. Written once, so that a new field of a run
// is added in one place.
struct RunTexts {
    char drive = 0;
    ColourPair screenColour;
    Text headerLines[3] = {};
    Text commandLine = nullptr;
    PlacedText countPrompt;
    PlacedText insertText;
    Text insertTail = nullptr;
    PlacedText stopHint;
    PlacedText progressText;
    Text progressTail = nullptr;
    PlacedText runTimeText;
    const WarningScreen* errorWarning = nullptr;
    uint8_t afterDiskTicks = 0;
    PlacedText completeText;
};

// One option letter. Which fields a job carries depends on its kind: ReformatMenu and Exit
// jobs carry only letter and kind; Dos5 NewDisks jobs an errorWarning, Dos31 ones a doneText;
// SystemDisk jobs a listing.
struct FormatJob {
    char letter = 0;
    JobKind kind = JobKind::NewDisks;
    RunTexts run;
    PlacedText doneText;
    Text listing = nullptr;
};

struct ReformatJob {
    char letter = 0;
    RunTexts run;
    AfterRun afterRun = AfterRun::RemoveText;
    PlacedText removeText;
};

struct ReformatMenuTable {
    uint8_t titleRow = 0;
    List<MenuEntry> entries;
    List<con::Key> backKeys;
    char fallbackLetter = 0;
    List<ReformatJob> jobs;
};

struct Edition {
    Text name = nullptr;
    Generation generation = Generation::Dos5;
    TitleStyle titleStyle = TitleStyle::Bar;
    Text titleText = nullptr;
    bool escExits = true;
    const NoticeScreen* openingNotice = nullptr;
    Text menuTitle = nullptr;
    List<MenuEntry> menuEntries;
    Text retryPrompt = nullptr;
    List<FormatJob> jobs;
    const ReformatMenuTable* reformatMenu = nullptr;
    const TransitionSet* transitions = nullptr;
};

// Whether the key is this option letter (upper case in the tables) or its lower-case twin. An
// extended key carries its scan code in the high byte and so can never equal either.
constexpr bool isLetterKey(con::Key key, char letter) {
    const con::Key upper = static_cast<uint8_t>(letter);
    return key == upper || key == upper + 32;
}

// The job whose letter, or its lower-case twin, equals the key; nullptr if none.
const FormatJob* findJob(const Edition& edition, con::Key key);

}  // namespace engine
