/*
 * Runs a batch file line by line: percent parameters are filled in first, then blank and REM lines
 * are dropped and the rest goes to runLine one level deeper. A failing line does not stop the
 * batch; the last line run gives the result.
 */
#include "hostdos/command/batch.hpp"

#include "hostdos/command/interp.hpp"
#include "hostdos/common/text.hpp"

#include <fstream>

namespace hostdos {

namespace {

std::string substitute(const std::string& line, const std::string& path, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%' || i + 1 >= line.size()) {
            out += line[i];
            continue;
        }
        char next = line[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '0' && next <= '9') {
            size_t n = size_t(next - '0');
            // %0 is the path; with two arguments %2 gives the second and %3 vanishes.
            if (n == 0) out += path;
            else if (n <= args.size()) out += args[n - 1];
            ++i;
        } else {
            // Only the percent sign is copied here; the next pass handles the character after it.
            out += '%';
        }
    }
    return out;
}

}  // namespace

int runBatch(const std::string& path, const std::vector<std::string>& args, int depth) {
    // A batch that calls itself would never end.
    if (depth >= 16) {
        say("Batch files nested too deeply\n");
        return 1;
    }
    std::ifstream in(path);
    if (!in) {
        say("Batch file missing\n");
        return 1;
    }
    int code = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string text = substitute(line, path, args);
        // Skipping @ as well lets @REM count as a remark.
        size_t start = text.find_first_not_of(" \t@");
        if (start == std::string::npos) continue;
        std::string_view rest = std::string_view(text).substr(start);
        std::string head = upper(rest.substr(0, rest.find_first_of(" \t")));
        if (head == "REM") continue;
        code = runLine(rest, depth + 1);
    }
    return code;
}

}  // namespace hostdos
