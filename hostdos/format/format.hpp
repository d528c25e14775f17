// FORMAT on mtools: one diskette after another in one drive, as DOS's FORMAT asks for them.
#pragma once
#include "hostdos/format/switches.hpp"

namespace hostdos {

// Exit status as DOS's FORMAT leaves it: 0 done, 3 break, 4 fatal error, 5 the operator said no.
int runFormat(const FormatRequest& request);

}  // namespace hostdos
