// FORMAT's command line: "B:/U/F:720", "A: /q /u", "/S A:" and the like, switches in any
// case, glued or apart.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace hostdos {

struct FormatRequest {
    char drive = 0;  // upper case
    bool unconditional = false;  // /U: nothing is kept for an unformat on this host anyway
    bool quick = false;          // /Q
    bool system = false;         // /S
    std::optional<int> sizeKb;   // from /F, /T with /N, or /4
    std::optional<std::string> label;  // /V:label
    std::string error;           // DOS's message for a command line it refuses
};

FormatRequest parseFormatArgs(const std::vector<std::string>& args);

}  // namespace hostdos
