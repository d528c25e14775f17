// The serial verdict on every counted job of every DOS 5 table of the list, and the reports
// of the classic tables, whose FORMAT is trusted.
#include <gtest/gtest.h>

#include "tests/editions/cases.hpp"
#include "tests/support/serial_verdicts.hpp"

namespace screentest {
namespace {

using namespace verdicts;

std::vector<const engine::Edition*> editionsOf(engine::Generation generation) {
    std::vector<const engine::Edition*> found;
    for (const tables::EditionCase& c : tables::allEditions)
        if (c.edition->generation == generation) found.push_back(c.edition);
    return found;
}

std::vector<CountedJob> judgedJobs() { return countedJobs(editionsOf(engine::Generation::Dos5)); }

TEST(SerialVerdict, ZeroWithTheSerialUnchangedWarnsExactlyAsAFailedFormat) {
    zeroWithTheSerialUnchangedWarnsExactlyAsAFailedFormat(judgedJobs());
}

TEST(SerialVerdict, ANewSerialGoesOnAsTheExitCodeAloneWould) { aNewSerialGoesOnAsTheExitCodeAloneWould(judgedJobs()); }

TEST(SerialVerdict, WithoutSerialsAFormatNotFoundFailsWithoutTheInterpreter) {
    withoutSerialsAFormatNotFoundFailsWithoutTheInterpreter(judgedJobs());
}

TEST(SerialVerdict, ClassicEditionsTrustFormatAndReportTheirDoneLine) {
    for (const engine::Edition* edition : editionsOf(engine::Generation::Dos31)) {
        SCOPED_TRACE(edition->name);
        ScreenRig rig;
        rig.keys("x").keys("B2\r ").keys(" ").keys("Ek").keys("g");
        rig.os().replyWithoutFormat(0).exitCodes({4, 0});
        EXPECT_EQ(rig.runEdition(*edition), 0);
        EXPECT_EQ(rig.os().serialReads(), "");
        const std::vector<mem::Report> expected = {
            {'B', 1, "2", 'B', 0, DisketteVerdict::Done},
            {'B', 2, "2", 'B', 4, DisketteVerdict::Done},
            {'E', 1, "", 'A', 0, DisketteVerdict::SystemMade},
        };
        EXPECT_EQ(rig.os().reports(), expected);
    }
}

}  // namespace
}  // namespace screentest
