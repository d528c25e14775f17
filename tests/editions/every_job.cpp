// Every job of every edition of the list through one diskette: each table's fields fit their
// job (the drive named in its tails, the command unattended, the closing line of its kind).
#include <gtest/gtest.h>

#include "tests/editions/cases.hpp"
#include "tests/support/job_flows.hpp"

namespace screentest {
namespace {

TEST(EveryJob, RunsOneDisketteWithItsOwnCommandDriveAndLines) {
    for (const tables::EditionCase& c : tables::allEditions) flows::everyJob(*c.edition);
}

}  // namespace
}  // namespace screentest
