#include "hostdos/format/answers.hpp"

#include "hostdos/common/text.hpp"
#include "hostdos/format/switches.hpp"
#include "hostdos/format/tools.hpp"

#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace hostdos {

namespace {

// What was read past an over-long line from input that cannot be wound back (a pipe): the
// next question's answer starts there.
std::string ahead;

// One byte of input: the read-ahead first, then standard input. False at its end.
bool nextByte(char& c) {
    if (!ahead.empty()) {
        c = ahead.front();
        ahead.erase(0, 1);
        return true;
    }
    while (true) {
        ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        return n == 1;
    }
}

// Drops the rest of an over-long line in large reads, so that megabytes without a line end
// take moments, not a read per byte. From a file the offset is then wound back to just after
// the line end, so the input serves exactly the lines asked for; from a pipe what came after
// it is kept for the next question.
void dropRestOfLine() {
    size_t end = ahead.find('\n');
    if (end != std::string::npos) {
        ahead.erase(0, end + 1);
        return;
    }
    ahead.clear();
    static char buf[65536];
    while (true) {
        ssize_t n = ::read(0, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] != '\n') continue;
            if (::lseek(0, off_t(i + 1) - off_t(n), SEEK_CUR) < 0) ahead.assign(buf + i + 1, size_t(n - i - 1));
            return;
        }
    }
}

}  // namespace

bool readAnswer(std::string& line) {
    line.clear();
    char c;
    while (true) {
        if (!nextByte(c)) return !line.empty();
        if (c == '\n') break;
        if (c == '\r') continue;
        line += c;
        if (line.size() == kAnswerLine) {
            // A line longer than DOS reads: the rest is not an answer to anything.
            dropRestOfLine();
            break;
        }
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

std::string askVolumeLabel() {
    std::string text;
    while (true) {
        tell("\nVolume label (11 characters, ENTER for none)? ");
        if (!readAnswer(text)) {
            tell("\n");
            return {};
        }
        text = upper(text);
        // A character DOS refuses asks again, as DOS does. A label DOS would take but this
        // host cannot write as typed (UTF-8) is left off: the answer is used up as DOS would
        // use it, so the next answer still meets its own question.
        if (!validLabelCharacters(text) || (asciiLabel(text) && !validLabel(text))) {
            tell("Invalid characters in volume label\n");
            continue;
        }
        if (!asciiLabel(text)) {
            tell("Only ASCII characters can stand in a volume label: no label written.\n");
            return {};
        }
        return text;
    }
}

}  // namespace hostdos
