/*
 * Reads answers from descriptor 0 with unbuffered one-byte reads; askYesNo repeats its question
 * through readAnswer until a line starts with Y or N.
 */
#include "hostdos/format/answers.hpp"

#include "hostdos/common/text.hpp"

#include <cerrno>
#include <unistd.h>

namespace hostdos {

bool readAnswer(std::string& line) {
    line.clear();
    while (true) {
        char c;
        ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        // A last line without a line end still counts as an answer; a read error is taken like the
        // end of input.
        if (n <= 0) return !line.empty();
        if (c == '\n') break;
        if (c != '\r') line += c;
    }
    // Typed at a terminal the Enter already moved the cursor; from a file nothing did.
    if (!::isatty(0)) say("\n");
    return true;
}

bool askYesNo(const std::string& question) {
    while (true) {
        say(question);
        std::string answer;
        if (!readAnswer(answer)) {
            say("\n");
            return false;
        }
        size_t start = answer.find_first_not_of(" \t");
        // A blank line gives 0 here and is asked again.
        char c = start == std::string::npos ? 0 : answer[start];
        if (c == 'Y' || c == 'y') return true;
        if (c == 'N' || c == 'n') return false;
    }
}

}  // namespace hostdos
