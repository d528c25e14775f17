// FORMAT's command line: "B:/U/F:720", "A: /q /u", "/S A:" and the like, switches in any
// case, glued or apart.
#pragma once
#include <optional>
#include <string>
#include <string_view>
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

// At most 11 characters and none of those DOS keeps out of labels (control characters,
// * ? / \ | . , ; : + = [ ] < > and the double quote).
bool validLabel(std::string_view label);
bool validLabelCharacters(std::string_view label);  // the characters alone, at any length
// Only ASCII: a label typed in UTF-8 would stand on the diskette as other characters.
bool asciiLabel(std::string_view label);

}  // namespace hostdos
