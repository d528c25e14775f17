/*
 * Turns the lines FORMAT added to its log into the short report printed when an edition ends.
 * summarize cuts the text into lines and fields, counts successes, failures and unreadable lines,
 * and groups failures by message; summaryText words those counts. Messages pass through printable
 * while being grouped, so the reasons in a LogSummary are already escaped.
 */
#include "hostdos/launch/formatlog.hpp"

#include <cstdio>

namespace launch {
namespace {

// Gives one field more than there are separators, so empty text yields one empty field and a final
// newline one empty last line, which summarize skips. The views point into line's text.
std::vector<std::string_view> split(std::string_view line, char at) {
    std::vector<std::string_view> fields;
    for (;;) {
        size_t end = line.find(at);
        fields.push_back(line.substr(0, end));
        if (end == std::string_view::npos) return fields;
        line.remove_prefix(end + 1);
    }
}

std::string times(unsigned n) { return n == 1 ? "once" : std::to_string(n) + " times"; }

}  // namespace

LogSummary summarize(std::string_view lines) {
    LogSummary s;
    for (std::string_view line : split(lines, '\n')) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string_view> f = split(line, '\t');
        // Seven fields means exactly six tabs; a tab inside a message makes eight, and the line
        // counts as unreadable.
        if (f.size() != 7 || f[1] != "FORMAT" || f[6].empty()) {
            ++s.unreadable;
            continue;
        }
        if (f[6] == "ok") {
            ++s.succeeded;
            continue;
        }
        ++s.failed;
        // Escaped before the comparison, so grouping goes by what is printed.
        std::string reason = printable(f[6], false);
        bool seen = false;
        for (auto& [text, count] : s.reasons) {
            if (text == reason) ++count, seen = true;
        }
        if (!seen) s.reasons.emplace_back(reason, 1);
    }
    return s;
}

std::string summaryText(const LogSummary& s) {
    std::string text;
    unsigned runs = s.succeeded + s.failed;
    if (runs == 0) {
        text = "keltro-run: FORMAT did not run.\n";
    } else {
        text = "keltro-run: FORMAT ran " + times(runs) + ": " + std::to_string(s.succeeded) + " succeeded, " +
               std::to_string(s.failed) + " failed.\n";
    }
    for (const auto& [reason, count] : s.reasons) {
        text += "keltro-run:   " + std::to_string(count) + " x " + reason + "\n";
    }
    if (s.unreadable > 0) {
        text += "keltro-run: " + std::to_string(s.unreadable) + (s.unreadable == 1 ? " line" : " lines") +
                " of the format log not understood (keltro-run --log shows them)\n";
    }
    return text;
}

std::string printable(std::string_view text, bool keepLayout) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 0x20 && c < 0x7f) || (keepLayout && (c == '\t' || c == '\n'))) {
            out += static_cast<char>(c);
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace launch
