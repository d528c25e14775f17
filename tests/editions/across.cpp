// Facts that tie the tables to each other: keltro is tolmera under another title with
// transitions, the classic notices differ in one line, some lines are the same everywhere.
#include <gtest/gtest.h>

#include "cases.hpp"

namespace tables {
namespace {

using engine::WarningScreen;

// Deep comparisons: texts by content, never by address, so that a copy that drifted shows.
::testing::AssertionResult samePlaced(const PlacedText& a, const PlacedText& b) {
    // The int casts make the failure message show column and row as numbers, since a byte-sized
    // integer would be streamed as a character.
    if (a.column == b.column && a.row == b.row && sameText(a.text, b.text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << int(a.column) << "," << int(a.row) << " \"" << utf8(a.text) << "\" vs "
                                         << int(b.column) << "," << int(b.row) << " \"" << utf8(b.text) << "\"";
}

// Same is called with one item from each list and must return an AssertionResult, as samePlaced
// does. The first unequal pair ends the comparison, and its own message is returned with the
// item's 0-based index added, so a difference in the third item ends in "(item 2)".
template <typename T, typename Same>
::testing::AssertionResult sameList(const engine::List<T>& a, const engine::List<T>& b, Same same) {
    // Counts are compared first because the loop is bounded by a.count alone and would otherwise
    // read past a shorter b.
    if (a.count != b.count) return ::testing::AssertionFailure() << a.count << " items vs " << b.count;
    for (uint8_t i = 0; i < a.count; ++i)
        if (auto r = same(a[i], b[i]); !r) return r << " (item " << int(i) << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameWarning(const WarningScreen* a, const WarningScreen* b) {
    // Two absent warnings count as the same and one absent warning is a failure. Past this point
    // both pointers can be dereferenced.
    if (a == nullptr || b == nullptr)
        return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "one warning missing";
    if (auto r = sameList(a->lines, b->lines, samePlaced); !r) return r;
    if (!sameText(a->keyWaitText, b->keyWaitText)) return ::testing::AssertionFailure() << "key wait text";
    return sameList(a->resumeLines, b->resumeLines, samePlaced);
}

TEST(EditionsAcross, KeltroIsTolmeraWithItsOwnNameTitleAndTransitions) {
    const Edition& k = editions::keltro;
    const Edition& t = editions::tolmera;
    EXPECT_STREQ(k.name, "keltro");
    EXPECT_STREQ(t.name, "tolmera");
    EXPECT_FALSE(sameText(k.titleText, t.titleText));
    EXPECT_NE(k.transitions, nullptr);
    EXPECT_EQ(t.transitions, nullptr);

    EXPECT_EQ(k.generation, t.generation);
    EXPECT_EQ(k.titleStyle, t.titleStyle);
    EXPECT_EQ(k.escExits, t.escExits);
    EXPECT_EQ(k.openingNotice, nullptr);
    EXPECT_EQ(t.openingNotice, nullptr);
    // keltro's menu, prompts, jobs and reformat menu are tolmera's very parts: compared here
    // they could not differ. Its screens are checked whole in the engine's menu and job tests.
}

// varnisk exchanges the drives' kinds, not what each letter does.
TEST(EditionsAcross, VarniskKeepsTolmerasKindsDrivesAndMenuPlaces) {
    const Edition& v = editions::varnisk;
    const Edition& t = editions::tolmera;
    // ASSERT rather than EXPECT, because the loop below indexes tolmera's jobs by varnisk's count.
    ASSERT_EQ(v.jobs.count, t.jobs.count);
    for (uint8_t i = 0; i < v.jobs.count; ++i) {
        EXPECT_EQ(v.jobs[i].letter, t.jobs[i].letter);
        EXPECT_EQ(v.jobs[i].kind, t.jobs[i].kind);
        EXPECT_EQ(v.jobs[i].run.drive, t.jobs[i].run.drive);
        // Menu entries are looked up by the job's position, so this relies on entry i belonging to
        // job i in both tables.
        EXPECT_EQ(v.menuEntries[i].row, t.menuEntries[i].row);
        EXPECT_TRUE(samePlaced(v.jobs[i].run.stopHint, t.jobs[i].run.stopHint));
    }
    EXPECT_TRUE(sameText(v.menuTitle, t.menuTitle));
    EXPECT_TRUE(sameText(v.retryPrompt, t.retryPrompt));
    ASSERT_NE(v.reformatMenu, nullptr);
    const auto& vr = v.reformatMenu->jobs;
    const auto& tr = t.reformatMenu->jobs;
    ASSERT_EQ(vr.count, tr.count);
    for (uint8_t i = 0; i < vr.count; ++i) {
        // Adds the job's letter to each failure in this pass, as the comparisons themselves report
        // only texts and positions.
        SCOPED_TRACE(std::string("reformat job ") + vr[i].letter);
        EXPECT_EQ(vr[i].run.drive, tr[i].run.drive);
        EXPECT_TRUE(sameText(vr[i].run.commandLine, tr[i].run.commandLine));
        EXPECT_TRUE(samePlaced(vr[i].removeText, tr[i].removeText));
        // Passes when neither job has an error warning. If only one has, it fails with "one
        // warning missing".
        EXPECT_TRUE(sameWarning(vr[i].run.errorWarning, tr[i].run.errorWarning));
        EXPECT_TRUE(sameText(vr[i].run.headerLines[1], tr[i].run.headerLines[1]));
        EXPECT_TRUE(sameText(vr[i].run.headerLines[2], tr[i].run.headerLines[2]));
        // The first header line must differ while the two after it match, so a varnisk table with
        // tolmera's first line copied in fails here.
        EXPECT_FALSE(sameText(vr[i].run.headerLines[0], tr[i].run.headerLines[0]));
    }
}

TEST(EditionsAcross, ClassicNoticesDifferOnlyInTheirRow18) {
    const engine::NoticeScreen* a35 = editions::keltroClassicA35.openingNotice;
    const engine::NoticeScreen* a525 = editions::keltroClassicA525.openingNotice;
    ASSERT_NE(a35, nullptr);
    ASSERT_NE(a525, nullptr);
    EXPECT_TRUE(sameText(a35->titleText, a525->titleText));
    EXPECT_TRUE(samePlaced(a35->prompt, a525->prompt));
    EXPECT_TRUE(samePlaced(a35->prompt, {28, 24, "Please Press ESC to Continue: "}));
    // Both counts are fixed at 13 before the loop, which indexes the two lists up to 12.
    ASSERT_EQ(a35->lines.count, 13);
    ASSERT_EQ(a525->lines.count, 13);
    for (uint8_t i = 0; i < 13; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a35->lines[i].column, 22);
        // The lines stand on consecutive rows from 7 to 19, so the row 18 singled out below is the
        // item at index 11.
        EXPECT_EQ(a35->lines[i].row, 7 + i);
        if (a35->lines[i].row == 18) {
            // The row is checked by itself here because samePlaced would also require equal texts,
            // and on this row they must differ.
            EXPECT_EQ(a525->lines[i].row, 18);
            EXPECT_FALSE(sameText(a35->lines[i].text, a525->lines[i].text));
        } else {
            EXPECT_TRUE(samePlaced(a35->lines[i], a525->lines[i]));
        }
    }
}

TEST(EditionsAcross, ClassicA525ShowsAnotherVersionOnItsNoticeThanOnItsMenu) {
    const Edition& a525 = editions::keltroClassicA525;
    const Edition& a35 = editions::keltroClassicA35;
    EXPECT_FALSE(sameText(a525.openingNotice->titleText, a525.titleText));
    EXPECT_STREQ(a525.openingNotice->titleText, "KELTRO  Ver. 1.02");
    EXPECT_STREQ(a525.titleText, "KELTRO  Ver. 1.01");
    EXPECT_TRUE(sameText(a35.openingNotice->titleText, a35.titleText));
}

TEST(EditionsAcross, LinesEveryEditionSharesAreTheSameText) {
    // The two null references are filled from the first matching job met in the loop, while the
    // menu title is held against tolmera's from the start.
    Text installed = nullptr, classicListing = nullptr, menuTitle = editions::tolmera.menuTitle;
    for (const EditionCase& c : allEditions) {
        SCOPED_TRACE(c.name);
        const Edition& ed = *c.edition;
        // One-drive editions are exempt from the shared menu title, but their jobs are still
        // checked below.
        if (!c.oneDrive) EXPECT_TRUE(sameText(ed.menuTitle, menuTitle)) << utf8(ed.menuTitle);
        for (const FormatJob& job : ed.jobs) {
            if (job.kind != JobKind::SystemDisk) continue;
            // The first system-disk job of any edition supplies the reference, so its own
            // comparison passes trivially and later jobs are held to it.
            if (!installed) installed = job.run.headerLines[2];
            EXPECT_TRUE(sameText(job.run.headerLines[2], installed)) << job.letter << ": " << utf8(job.run.headerLines[2]);
            if (ed.generation == engine::Generation::Dos31) {
                if (!classicListing) classicListing = job.listing;
                EXPECT_TRUE(sameText(job.listing, classicListing)) << job.letter;
            }
        }
    }
    // Ties the collected references to literal texts. This also catches a loop that found no
    // matching job, since a reference still null does not equal the literal.
    EXPECT_STREQ(installed, "                 The system WILL be installed on this diskette.");
    EXPECT_STREQ(classicListing, "                      COMMAND.COM   IBMBIO.COM   IBMDOS.COM");
}

}  // namespace
}  // namespace tables
