// Text the launcher puts in its messages (paths, names typed, what a file holds), shown by
// the floppy world's one printable filter: UTF-8 letters as themselves, anything that could
// steer the terminal as '?'. A message is one line, so a newline stands in as well.
#pragma once
#include "hostdos/common/text.hpp"

#include <string>
#include <string_view>

namespace launch {

inline std::string shown(std::string_view text) {
    std::string line = hostdos::printable(text);
    for (char& c : line) {
        if (c == '\n') c = hostdos::kStandIn;
    }
    return line;
}

}  // namespace launch
