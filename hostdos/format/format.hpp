// FORMAT on mtools: one diskette after another in one drive, as DOS's FORMAT asks for them.
#pragma once
#include "hostdos/format/switches.hpp"

#include <string>

namespace hostdos {

struct FormatOutcome {
    // Exit status as DOS's FORMAT leaves it: 0 done, 3 break, 4 fatal error, 5 the operator said no.
    int code = 0;
    std::string medium;  // the drive's file, as mtools names it
    std::string reason;  // FORMAT's own message for a failure; empty when done
};

FormatOutcome runFormat(const FormatRequest& request);

}  // namespace hostdos
