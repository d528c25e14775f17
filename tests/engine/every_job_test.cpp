// Every job of the fixture's editions through one diskette: each kind of job, the classic
// flow, the effects and the one-drive reformat put each field of the table where it belongs.
#include <gtest/gtest.h>

#include "tests/engine/fixture.hpp"
#include "tests/support/job_flows.hpp"

namespace screentest {
namespace {

TEST(EveryJob, RunsOneDisketteWithItsOwnCommandDriveAndLines) {
    for (const engine::Edition* edition : fixture::all) flows::everyJob(*edition);
}

}  // namespace
}  // namespace screentest
