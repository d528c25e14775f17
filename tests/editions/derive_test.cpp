// An edition that shares another's parts with one value changed (editions/derive.hpp): the
// copy differs from the parts it comes from in that value alone, and a run of it differs from
// the other edition's run in that alone: the same screens, the one pause or the one text.
#include <gtest/gtest.h>

#include <vector>

#include "editions/derive.hpp"
#include "editions/editions.hpp"
#include "editions/tolmera.hpp"
#include "tests/support/screen_rig.hpp"

namespace screentest {
namespace {

using namespace editions::tolmeraParts;

constexpr uint8_t longerPause = 72;

constexpr auto slowerA = editions::derive(jobs, [](auto& copy) {
    editions::withLetter(copy, 'A').run.afterDiskTicks = longerPause;
});
constexpr auto renamedB = editions::derive(menuEntries, [](auto& copy) {
    editions::withLetter(copy, 'B').text = u8" B = FLOPPY DRIVE B: AT 1.44 MB.   "_cp;
});
// The reformat menu is one record: its jobs derived, the rest as it was.
constexpr auto slowerReformatJobs = editions::derive(reformatJobs, [](auto& copy) {
    editions::withLetter(copy, 'B').run.afterDiskTicks = longerPause;
});
constexpr engine::ReformatMenuTable slowerReformat = editions::derive(reformatMenu, [](auto& copy) {
    copy.jobs = slowerReformatJobs.items;
});

// base with the jobs, menu entries and reformat menu given: made when the test starts, since
// tolmera's own table, defined in its own file, is no constant expression here.
engine::Edition derived(const engine::Edition& base, engine::List<engine::FormatJob> withJobs,
                        engine::List<engine::MenuEntry> withEntries,
                        const engine::ReformatMenuTable* withReformat) {
    engine::Edition e = base;
    e.jobs = withJobs;
    e.menuEntries = withEntries;
    e.reformatMenu = withReformat;
    return e;
}
const engine::Edition slowTolmera = derived(editions::tolmera, slowerA.items, menuEntries, &reformatMenu);
const engine::Edition renamedTolmera = derived(editions::tolmera, jobs, renamedB.items, &reformatMenu);
const engine::Edition slowReformat = derived(editions::tolmera, jobs, menuEntries, &slowerReformat);

TEST(Derive, TheCopyDiffersInTheChangedValueAloneAndSharesItsTexts) {
    static_assert(sizeof slowerA.items == sizeof jobs, "every job is copied");
    for (size_t i = 0; i < std::size(jobs); ++i) {
        SCOPED_TRACE(std::string("job ") + jobs[i].letter);
        const engine::FormatJob &copy = slowerA.items[i], &base = jobs[i];
        EXPECT_EQ(copy.letter, base.letter);
        EXPECT_EQ(copy.kind, base.kind);
        EXPECT_EQ(copy.run.afterDiskTicks, base.letter == 'A' ? longerPause : base.run.afterDiskTicks);
        // The texts are the shared ones themselves, not copies of them.
        EXPECT_EQ(copy.run.commandLine, base.run.commandLine);
        EXPECT_EQ(copy.run.countPrompt.text, base.run.countPrompt.text);
        EXPECT_EQ(copy.run.errorWarning, base.run.errorWarning);
        for (int line = 0; line < 3; ++line) EXPECT_EQ(copy.run.headerLines[line], base.run.headerLines[line]);
    }
    EXPECT_NE(jobs[0].run.afterDiskTicks, longerPause) << "the parts themselves are unchanged";
}

// Two runs with the same keys, one of tolmera and one of the derived edition.
struct Runs {
    ScreenRig base, changed;
    Runs(const engine::Edition& edition, const char* keys) {
        for (ScreenRig* rig : {&base, &changed}) rig->keys(keys).key(con::keyEsc);
        base.runEdition(editions::tolmera);
        changed.runEdition(edition);
    }
    std::vector<std::string> rowsThatDiffer() {
        const auto &a = base.terminal().snapshots(), &b = changed.terminal().snapshots();
        std::vector<std::string> rows;
        EXPECT_EQ(a.size(), b.size()) << "as many screens";
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int row = 1; row <= 25; ++row)
                if (a[i].row(row) != b[i].row(row)) rows.push_back(b[i].row(row));
        return rows;
    }
};

TEST(Derive, APauseChangedIsThatPauseAloneInARun) {
    // One diskette of job A (the changed one), then one of job B.
    Runs runs(slowTolmera, "A1\r B1\r ");
    std::vector<uint32_t> expected = runs.base.terminal().pauses();
    const uint8_t basePause = editions::tolmera.jobs[0].run.afterDiskTicks;
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(expected[0], basePause) << "job A's pause after its diskette comes first";
    expected[0] = longerPause;
    EXPECT_EQ(runs.changed.terminal().pauses(), expected);
    EXPECT_TRUE(runs.rowsThatDiffer().empty());
}

TEST(Derive, AReformatJobsPauseChangedIsThatPauseAloneInARun) {
    // The reformat menu, its job B, one diskette.
    Runs runs(slowReformat, "GB1\r ");
    std::vector<uint32_t> expected = runs.base.terminal().pauses();
    bool found = false;
    for (uint32_t& p : expected)
        if (!found && p == reformatJobs[1].run.afterDiskTicks) p = longerPause, found = true;
    ASSERT_TRUE(found) << "no pause of the reformat job's length in the run";
    EXPECT_EQ(runs.changed.terminal().pauses(), expected);
    EXPECT_TRUE(runs.rowsThatDiffer().empty());
}

TEST(Derive, ATextChangedIsThatTextAloneOnEveryScreen) {
    Runs runs(renamedTolmera, "x");
    const std::vector<std::string> differ = runs.rowsThatDiffer();
    ASSERT_FALSE(differ.empty());
    for (const std::string& row : differ) EXPECT_NE(row.find("B = FLOPPY DRIVE B: AT 1.44 MB."), std::string::npos) << row;
    EXPECT_EQ(runs.changed.terminal().pauses(), runs.base.terminal().pauses());
}

}  // namespace
}  // namespace screentest
