// The format log FORMAT keeps in the work folder (KELTRO_LOG): one line per run, seven
// tab-separated fields: time, "FORMAT", drive, medium, switches, exit code, outcome ("ok" or
// FORMAT's message). The launcher sums up what one session added to it.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace launch {

struct LogSummary {
    unsigned succeeded = 0;
    unsigned failed = 0;
    unsigned unreadable = 0;                                // lines not in the log's form
    std::vector<std::pair<std::string, unsigned>> reasons;  // each failure's outcome, first seen first
};

LogSummary summarize(std::string_view lines);

// The summary as printed after the edition ends, one line each, every line ending in \n.
std::string summaryText(const LogSummary& summary);

// Text from the log made safe for a terminal: a byte that is not printable ASCII (nor, where
// keepLayout is set, a tab or a newline) is written as \xHH, so a control sequence in a file
// name or message never reaches the terminal.
std::string printable(std::string_view text, bool keepLayout);

}  // namespace launch
