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
    for (const engine::Edition* edition : editionsOf(engine::Generation::Dos31))
        aClassicTableTrustsFormatAndReportsItsDoneLine(*edition, 'B', 'E');
}

}  // namespace
}  // namespace screentest
