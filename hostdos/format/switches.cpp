/*
 * Turns the arguments into one FormatRequest in a single pass and settles the size afterwards.
 * During the pass problems go through refuse, which keeps the first message and lets the scan go
 * on; the checks after it return at once. The ways of naming a size wait in locals until then, so
 * that they can be weighed against each other before sizeKb is set. A caller has to look at error
 * first, as a refused request may be half filled.
 */
#include "hostdos/format/switches.hpp"

#include "hostdos/common/text.hpp"
#include "hostdos/format/geometry.hpp"

#include <string_view>

namespace hostdos {

namespace {

bool isDrive(std::string_view s) {
    return s.size() == 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

// Three digits at most keep n within 999, so it cannot overflow; an empty value, a sign or a blank
// gives nothing.
std::optional<int> smallNumber(std::string_view s) {
    if (s.empty() || s.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool validLabel(std::string_view s) { return s.size() <= 11 && validLabelCharacters(s); }

bool validLabelCharacters(std::string_view s) {
    // Where char is signed, bytes from 0x80 up are negative; c >= 0 keeps them from passing for
    // control characters, and asciiLabel deals with them.
    for (char c : s)
        if (std::string_view("*?/\\|.,;:+=[]<>\"").find(c) != std::string_view::npos || (c >= 0 && c < ' ') ||
            c == 0x7f)
            return false;
    return true;
}

bool asciiLabel(std::string_view s) {
    for (char c : s)
        if (c < 0) return false;
    return true;
}

FormatRequest parseFormatArgs(const std::vector<std::string>& args) {
    FormatRequest r;
    std::optional<int> fSize, tracks, sectors;
    bool four = false;
    auto refuse = [&r](std::string message) {
        if (r.error.empty()) r.error = std::move(message);
    };
    for (const std::string& arg : args) {
        std::string_view rest = arg;
        size_t slash = rest.find('/');
        std::string_view head = rest.substr(0, slash);
        if (!head.empty()) {
            if (!isDrive(head)) refuse("Invalid parameter - " + std::string(head));
            else if (r.drive) refuse("Too many parameters - " + std::string(head));
            else r.drive = upper(head.substr(0, 1))[0];
        }
        // "B:/U/F:720" leaves "U/F:720" after the first slash, so sw is "U"; the next turn has
        // "F:720", name "F" and value "720", and finds no further slash.
        while (slash != std::string_view::npos) {
            rest.remove_prefix(slash + 1);
            slash = rest.find('/');
            std::string_view sw = rest.substr(0, slash);
            std::string name = upper(sw.substr(0, sw.find(':')));
            std::string_view value = sw.find(':') == std::string_view::npos ? std::string_view() : sw.substr(sw.find(':') + 1);
            // Tells "/F:" from "/F": the first has an empty value to be checked, the second
            // matches no branch and is an invalid switch, as is "/Q:1".
            bool hasValue = sw.find(':') != std::string_view::npos;
            if (name == "U" && !hasValue) r.unconditional = true;
            else if (name == "Q" && !hasValue) r.quick = true;
            else if (name == "S" && !hasValue) r.system = true;
            else if (name == "4" && !hasValue) four = true;
            else if (name == "F" && hasValue) {
                fSize = parseCapacity(value);
                if (!fSize) refuse("Invalid parameter - " + std::string(value));
            } else if (name == "T" && hasValue) {
                tracks = smallNumber(value);
                if (!tracks) refuse("Invalid parameter - " + std::string(value));
            } else if (name == "N" && hasValue) {
                sectors = smallNumber(value);
                if (!sectors) refuse("Invalid parameter - " + std::string(value));
            } else if (name == "V") {
                // /V alone asks for the label, which FORMAT does anyway.
                if (hasValue) {
                    if (!validLabel(value) || !asciiLabel(value)) refuse("Invalid characters in volume label");
                    else r.label = upper(value);
                }
            } else refuse("Invalid switch - /" + std::string(sw));
        }
    }
    if (!r.error.empty()) return r;
    if (!r.drive) {
        r.error = "Required parameter missing";
        return r;
    }
    // /T and /N together count as one way: /T:80/N:9 makes 1, while /F:720/4 makes 2 and is
    // refused.
    int ways = (fSize ? 1 : 0) + ((tracks || sectors) ? 1 : 0) + (four ? 1 : 0);
    if (ways > 1) {
        r.error = "Parameters not compatible";
        return r;
    }
    if (fSize) r.sizeKb = fSize;
    if (tracks || sectors) {
        if (!tracks || !sectors) {
            r.error = "Required parameter missing";
            return r;
        }
        const Capacity* c = capacityByLayout(*tracks, *sectors);
        if (!c) {
            r.error = "Parameters not supported";
            return r;
        }
        r.sizeKb = c->kb;
    }
    if (four) r.sizeKb = 360;
    return r;
}

}  // namespace hostdos
