// The serial verdict on the fixture's counted jobs, and the report of each diskette: what the
// operator was shown, in the order the diskettes were met.
#include <gtest/gtest.h>

#include "tests/engine/fixture.hpp"
#include "tests/support/serial_verdicts.hpp"

namespace screentest {
namespace {

using namespace verdicts;

std::vector<CountedJob> fixtureJobs() { return countedJobs({&fixture::edition, &fixture::animated}); }

TEST(SerialVerdict, ZeroWithTheSerialUnchangedWarnsExactlyAsAFailedFormat) {
    zeroWithTheSerialUnchangedWarnsExactlyAsAFailedFormat(fixtureJobs());
}

TEST(SerialVerdict, ANewSerialGoesOnAsTheExitCodeAloneWould) { aNewSerialGoesOnAsTheExitCodeAloneWould(fixtureJobs()); }

TEST(SerialVerdict, WithoutSerialsAFormatNotFoundFailsWithoutTheInterpreter) {
    withoutSerialsAFormatNotFoundFailsWithoutTheInterpreter(fixtureJobs());
}

// The reports of one run, in the order the operator met the diskettes.
TEST(SerialVerdict, EachDisketteOfARunIsReportedAsShown) {
    ScreenRig rig;
    // Job D, 12 diskettes typed as "012": a good one, a write-protected one (FORMAT's 4),
    // one whose FORMAT never ran, one unreadable afterwards, then ESC at the fifth.
    rig.keys("D012\r");
    rig.keys(" ").keys(" k").keys(" k").keys(" k").key(con::keyEsc);
    rig.os().exitCodes({0, 4}).replyWithoutFormat(0).exitCodes({0});
    rig.os().driveAnswers({true, false});
    rig.keys("S").keys("k").key(con::keyEsc);  // the system job, then the exit
    rig.os().exitCodes({5});
    EXPECT_EQ(rig.runEdition(fixture::edition), 0);
    const std::vector<mem::Report> expected = {
        {'D', 1, "012", 'B', 0, DisketteVerdict::Formatted},
        {'D', 2, "012", 'B', 4, DisketteVerdict::FormatFailed},
        {'D', 3, "012", 'B', 0, DisketteVerdict::SerialUnchanged},
        {'D', 4, "012", 'B', 0, DisketteVerdict::NotReadyAfter},
        {'D', 5, "012", 'B', 0, DisketteVerdict::Stopped},
        {'S', 1, "", 'A', 5, DisketteVerdict::SystemNotMade},
    };
    EXPECT_EQ(rig.os().reports(), expected);
    EXPECT_EQ(rig.os().serialReads(), "BBBBBBB");  // two for each 0, one for the 4
    EXPECT_EQ(rig.unusedKeys(), 0u);
}

TEST(SerialVerdict, AClassicTableTrustsFormatAndReportsItsDoneLine) {
    aClassicTableTrustsFormatAndReportsItsDoneLine(fixture::classic, 'N', 'S');
}

}  // namespace
}  // namespace screentest
