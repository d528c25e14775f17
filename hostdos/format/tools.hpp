// The pieces every step of FORMAT uses: its messages, the reason a run failed (for the log),
// and the mtools programs, each found on PATH before the first write.
#pragma once
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hostdos {

// Exit status as DOS's FORMAT leaves it.
constexpr int kDone = 0, kBreak = 3, kFatal = 4, kDeclined = 5;

// Everything FORMAT prints passes here: a name from a medium, a configuration or a tool's
// message never reaches the terminal as a control character (C1 controls in UTF-8 included).
void tell(std::string_view s);

// Records why the run failed (FORMAT's own words, for the log) and returns code.
int fail(int code, std::string_view why);
const std::string& failureReason();
// Says why, then "Format terminated."; status 4.
int terminated(std::string_view why);
// A fault of the host, not of the diskette (no space, a limit, a tool that cannot start or
// was killed, the drive map...): the screen says `shown` as FORMAT always has, the log the
// host's own words after "host: ", so that no diskette is set aside for it. Status 4.
int hostFault(std::string_view shown, std::string_view words);
// The host's words for a failed call of FORMAT's own: error's text, "while" what it did.
std::string hostWords(int error, std::string_view what);

// One mtools (or fdutils) program's run, its output kept for the message when it fails.
struct Tool {
    int code = -1;
    std::string output;
    bool missing = false;
    int error = 0;  // why it could not be started (code kNotStarted)
};

class Tools {
public:
    // The first of names that is not on PATH, or nothing; the others are remembered.
    std::optional<std::string> find(std::initializer_list<const char*> names);
    // passed, when not -1, is the tool's descriptor 3 (for kPassedImage).
    Tool run(const std::string& name, std::vector<std::string> args, int passed = -1);

private:
    std::map<std::string, std::string> paths_;
};

bool interruptedBy(const Tool& t);
// The message for a tool that did not do its part: its own last words, then DOS's. The log
// tells a fault of the host from the diskette's: a tool that could not start or was killed,
// or that failed for a reason of the host's (it says so in strerror's words: no space, a file
// size limit, too many open files...). where names what it was writing ("the new image in
// DIR"), for those words.
int toolFailed(const Tool& t, const std::string& name, std::string_view what, std::string_view where = {});
// A tool's output without trailing line ends and without progress drawn before a CR.
std::string lastWords(std::string out);

}  // namespace hostdos
