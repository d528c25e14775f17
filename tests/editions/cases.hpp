// The edition tables as one list for table-driven suites, and small helpers to read
// their CP437 texts.
#pragma once
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

#include "console/cp437.hpp"
#include "editions/editions.hpp"
#include "editions/shared.hpp"
#include "engine/texts.hpp"
#include "engine/edition.hpp"

namespace tables {

using engine::Edition;
using engine::FormatJob;
using engine::JobKind;
using engine::MenuEntry;
using engine::PlacedText;
using engine::ReformatJob;
using engine::Text;

// A case holds pointers only, so the test framework can copy it freely and `edition` still names
// the one shared table.
struct EditionCase {
    const char* name;  // the program's name, as in the build's list
    const Edition* edition;
    // True when the last column of the edition's row is 0; the job tests then expect two
    // new-diskette jobs instead of four.
    bool oneDrive;
};

// Every edition of the build's list (cmake/editions.cmake), in its order.
#define KELTRO_EDITION_CASE(name, dosName, table, kbA, kbB) {name, &editions::table, (kbB) == 0},
// The list macro applies the case macro to each row, and each expansion ends in a comma, which an
// initializer list allows after its last element too. A row added to the build's list thus joins
// every suite that takes its values from here.
inline const EditionCase allEditions[] = {KELTRO_EDITIONS(KELTRO_EDITION_CASE)};
#undef KELTRO_EDITION_CASE

// A case's name in a test's name, which takes letters, digits and '_' only.
inline std::string label(const EditionCase& c) {
    // Replacement is one for one, so names that differ only in punctuation would give the same
    // label, and the test framework needs distinct names within a suite.
    std::string out = c.name;
    for (char& ch : out)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return out;
}

// The suffix of a table-driven suite's cases: the edition's name.
struct EditionLabel {
    // A template, so the framework's parameter-info type need not be spelled out; its `param` must
    // be an EditionCase.
    template <class Info>
    std::string operator()(const Info& info) const { return label(info.param); }
};

// The test framework finds this by argument-dependent lookup, so it must stay in the namespace of
// EditionCase; otherwise a failing case is printed as raw bytes.
inline void PrintTo(const EditionCase& c, std::ostream* os) { *os << c.name; }

// A CP437 text as UTF-8, for readable failure messages.
inline std::string utf8(Text text) {
    if (text == nullptr) return "(null)";
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Where char is signed, bytes from 0x80 up are negative; the cast brings them back to
        // 128..255 before the lookup.
        char32_t c = cp437::toUnicode(static_cast<uint8_t>(*p));
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) {
            // Two bytes: ½ is U+00BD, which gives C2 BD.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // Three bytes: ■ is U+25A0, which gives E2 96 A0. No longer form is needed, as CP437's
            // characters all lie below U+10000.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Null becomes an empty string, so the three searches below accept unset texts. The bytes stay
// CP437, so what is searched for must be CP437 as well.
inline std::string str(Text text) { return text ? std::string(text) : std::string(); }
inline bool has(Text text, const std::string& part) { return str(text).find(part) != std::string::npos; }
// Searching backwards from position 0 can match only at the start.
inline bool startsWith(Text text, const std::string& head) { return str(text).rfind(head, 0) == 0; }
inline bool endsWith(Text text, const std::string& tail) {
    const std::string s = str(text);
    // The size test must come first: with a longer tail the subtraction would wrap round and
    // compare would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
inline bool sameText(Text a, Text b) {
    // Null equals only null, not an empty text, and strcmp must never receive it.
    if (a == nullptr || b == nullptr) return a == b;
    return std::strcmp(a, b) == 0;
}

// The columns a text takes on the screen: colour tags such as "<RED>" take none.
inline size_t visibleLength(Text text) {
    // The text must not be null. In CP437 one byte is one column, so "<RED>Hi" counts 2.
    size_t n = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '<') {
            const char* q = p + 1;
            while (*q && *q != '>' && (std::isalpha(static_cast<unsigned char>(*q)) || *q == ' ')) ++q;
            // A tag needs at least one letter or blank and a closing '>'; "<>" or "<5>" is counted
            // as ordinary characters.
            if (*q == '>' && q > p + 1) {
                // Leaves p on the '>', which the loop's own increment then steps over.
                p = q;
                continue;
            }
        }
        ++n;
    }
    return n;
}

inline const MenuEntry* entryFor(const engine::List<MenuEntry>& entries, char letter) {
    // Case matters, and the first match wins; the result points into the list's elements.
    for (const MenuEntry& e : entries)
        if (e.letter == letter) return &e;
    return nullptr;
}

// The string is built first because adding a char to a literal would be pointer arithmetic.
inline std::string driveText(char drive) { return std::string(1, drive) + ":"; }

// The code page 437 characters the tables show besides printable ASCII: ■ ½ ¼.
inline constexpr unsigned char square = 0xFE, half = 0xAB, quarter = 0xAC;

// Calls visit(where, placedText) for every placed text of an edition that is set, and
// visitText(where, text) for every text at all (placed ones included).
template <typename VisitPlaced, typename VisitText>
void forEachText(const Edition& ed, VisitPlaced visit, VisitText visitText) {
    // A set text goes to both visitors, placed first, so checks on position and on wording each
    // see it.
    auto placed = [&](const std::string& where, const PlacedText& p) {
        if (p.text == nullptr) return;
        visit(where, p);
        visitText(where, p.text);
    };
    auto plain = [&](const std::string& where, Text t) {
        if (t != nullptr) visitText(where, t);
    };
    // A null screen means the job has no warning, as with system diskettes.
    auto warning = [&](const std::string& where, const engine::WarningScreen* w) {
        if (w == nullptr) return;
        for (const PlacedText& p : w->lines) placed(where + " warning line", p);
        plain(where + " warning key line", w->keyWaitText);
        for (const PlacedText& p : w->resumeLines) placed(where + " resume line", p);
    };
    plain("name", ed.name);
    plain("titleText", ed.titleText);
    plain("menuTitle", ed.menuTitle);
    plain("retryPrompt", ed.retryPrompt);
    if (ed.openingNotice) {
        plain("notice title", ed.openingNotice->titleText);
        for (const PlacedText& p : ed.openingNotice->lines) placed("notice line", p);
        placed("notice prompt", ed.openingNotice->prompt);
    }
    // The PlacedText is a temporary made from the entry, so a visitor must not keep its address.
    for (const MenuEntry& e : ed.menuEntries)
        placed(std::string("menu entry ") + e.letter, {e.column, e.row, e.text});
    // Fields are named one by one, so a text added to the run must be added here and in the
    // reformat loop below, or no visitor sees it.
    for (const FormatJob& j : ed.jobs) {
        const std::string job = std::string("job ") + j.letter;
        for (Text h : j.run.headerLines) plain(job + " header", h);
        plain(job + " commandLine", j.run.commandLine);
        placed(job + " countPrompt", j.run.countPrompt);
        placed(job + " insertText", j.run.insertText);
        plain(job + " insertTail", j.run.insertTail);
        placed(job + " stopHint", j.run.stopHint);
        placed(job + " progressText", j.run.progressText);
        plain(job + " progressTail", j.run.progressTail);
        placed(job + " runTimeText", j.run.runTimeText);
        warning(job, j.run.errorWarning);
        placed(job + " doneText", j.doneText);
        placed(job + " completeText", j.run.completeText);
        plain(job + " listing", j.listing);
    }
    // Null in editions without a reformat menu. The "reformat" prefix keeps its letters apart from
    // the same letters in the main menu.
    if (ed.reformatMenu) {
        for (const MenuEntry& e : ed.reformatMenu->entries)
            placed(std::string("reformat entry ") + e.letter, {e.column, e.row, e.text});
        for (const ReformatJob& j : ed.reformatMenu->jobs) {
            const std::string job = std::string("reformat job ") + j.letter;
            for (Text h : j.run.headerLines) plain(job + " header", h);
            plain(job + " commandLine", j.run.commandLine);
            placed(job + " countPrompt", j.run.countPrompt);
            placed(job + " insertText", j.run.insertText);
            plain(job + " insertTail", j.run.insertTail);
            placed(job + " stopHint", j.run.stopHint);
            placed(job + " progressText", j.run.progressText);
            plain(job + " progressTail", j.run.progressTail);
            placed(job + " runTimeText", j.run.runTimeText);
            warning(job, j.run.errorWarning);
            placed(job + " completeText", j.run.completeText);
            placed(job + " removeText", j.removeText);
        }
    }
}

}  // namespace tables
