/*
 * Finds what the mtools drive map says about one drive letter and whether that drive can be
 * followed exactly. findMtoolsDrive runs mtoolstest and hands the captured listing to
 * parseMtoolstest, which reads the drive's block and leaves one reason in problem if something
 * stands in the way. mapFileProblem judges the file name during that parse and can also be asked
 * about a path alone. holdsNoDiskette works on the parsed result and looks at the file itself.
 */
#include "hostdos/common/mtoolsrc.hpp"

#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace hostdos {

namespace {

// The views point into text and last only as long as its buffer. Empty lines in between are kept,
// but a final line end adds none.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        size_t end = text.find('\n');
        out.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

// The number after key in a line such as "\toffset=0x200" or "\tpartition=1".
bool number(std::string_view line, std::string_view key, uint64_t& value) {
    size_t at = line.find(key);
    if (at == std::string_view::npos) return false;
    std::string_view rest = line.substr(at + key.size());
    int base = 10;
    // Hex digits count in lowercase only: "0x200" builds up 2, 32, 512. Reading stops at the first
    // character that is no digit.
    if (rest.substr(0, 2) == "0x") {
        base = 16;
        rest.remove_prefix(2);
    }
    value = 0;
    size_t digits = 0;
    for (char c : rest) {
        int d = c >= '0' && c <= '9' ? c - '0' : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                                    : -1;
        if (d < 0) break;
        value = value * uint64_t(base) + uint64_t(d);
        ++digits;
    }
    return digits > 0;
}

}  // namespace

std::string mapFileProblem(std::string_view path) {
    // Unsigned, so that UTF-8 bytes (0x80 and up) do not turn negative and pass for control
    // characters where char is signed.
    for (unsigned char c : path) {
        if (c < 0x20 || c == 0x7f) return "a control character (a newline, a tab...), which the mtools drive map cannot hold";
        if (c == '"') return "a double quote, which the mtools drive map cannot hold";
        if (std::string_view("$\\~*?[]{}()`").find(char(c)) != std::string_view::npos)
            return std::string("'") + char(c) + "', which mtools would hand to the shell to expand";
    }
    // The fixed part is 16 characters, so under the limit of 254 a path of 238 still fits and one
    // of 239 is refused.
    const size_t line = std::string_view("drive a: file=\"\"").size() + path.size();
    if (line > kMapLineLimit)
        return "more characters (" + std::to_string(path.size()) + ") than a line of the mtools drive map leaves for a file (" +
               std::to_string(kMapLineLimit - (line - path.size())) + ")";
    return {};
}

MtoolsDrive parseMtoolstest(std::string_view listing, char letter) {
    MtoolsDrive d;
    std::string header = "drive " + upper(std::string_view(&letter, 1)) + ":";
    std::vector<std::string_view> all = lines(listing);
    int blocks = 0;
    bool haveFile = false, haveOffset = false, havePartition = false;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] != header) continue;
        // Later blocks are only counted; the fields come from the first.
        if (++blocks > 1) continue;
        for (size_t j = i + 1; j < all.size() && !all[j].empty() && all[j][0] == '\t'; ++j) {
            std::string_view line = all[j].substr(1);
            uint64_t v = 0;
            if (line.substr(0, 6) == "file=\"") {
                // Searched from the right, so a quote inside the name does not cut it short. In
                // file="/a.img" fat_bits=0 the match is at 12, which leaves the 6 characters from
                // 6 on. A match at 5 is the opening quote and would make the length wrap.
                size_t close = line.rfind("\" fat_bits=");
                if (close == std::string_view::npos || close < 6) continue;
                d.file = std::string(line.substr(6, close - 6));
                haveFile = true;
            } else if (line.substr(0, 7) == "offset=" && number(line, "offset=", v)) {
                d.offset = v;
                haveOffset = true;
            } else if (line.substr(0, 10) == "partition=" && number(line, "partition=", v)) {
                d.partition = int(v);
                havePartition = true;
            } else if (line.substr(0, 9) == "exclusive") {
                d.exclusive = true;
            } else if (line.substr(0, 7) == "precmd=") {
                d.problem = "mtools runs a command (precmd) before it opens the drive";
            }
        }
    }
    if (blocks == 0) return d;
    d.defined = true;
    std::string why;
    // Only one reason is kept. Unread fields are tested before their values, because an offset or
    // partition that was never read is still 0 and would look fine.
    if (blocks > 1) why = "it has more than one definition, and mtools takes the first that opens";
    else if (!haveFile || !haveOffset || !havePartition) why = "mtoolstest's listing of it cannot be read";
    else if (d.offset != 0) why = "it starts at offset " + std::to_string(d.offset) + " inside its file";
    else if (d.partition != 0) why = "it is partition " + std::to_string(d.partition) + " of its file";
    else if (std::string name = mapFileProblem(d.file); !name.empty()) why = "its file name holds " + name;
    else why = d.problem;
    d.problem = why;
    return d;
}

MtoolsDrive findMtoolsDrive(char letter) {
    MtoolsDrive d;
    std::optional<std::string> tool = findTool("mtoolstest");
    if (!tool) {
        d.problem = "mtoolstest was not found on PATH; it is needed to read the mtools drive map";
        return d;
    }
    // Output and messages apart: the listing must not be broken up by a warning.
    std::string listing, messages;
    int code = runCaptured(*tool, {"mtoolstest"}, listing, messages);
    // Taken at once, before the string work below can change errno.
    const int startError = errno;
    if (code == kNotStarted) {
        d.problem = std::string("mtoolstest could not be started: ") + std::strerror(startError);
        return d;
    }
    if (code != 0) {
        std::string first = messages.substr(0, messages.find('\n'));
        d.problem = "mtools cannot read its configuration" + (first.empty() ? std::string() : ": " + first);
        return d;
    }
    return parseMtoolstest(listing, letter);
}

bool holdsNoDiskette(const MtoolsDrive& drive) {
    if (!drive.defined || drive.file.empty()) return false;
    struct stat info;
    if (::stat(drive.file.c_str(), &info) != 0) return false;
    return !S_ISREG(info.st_mode) && !S_ISBLK(info.st_mode);
}

}  // namespace hostdos
