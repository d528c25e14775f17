/*
 * Runs the external programs and turns a failure into a screen message, an exit status and a
 * reason for the log. Tools::find must have stored a program's path before Tools::run can start
 * it; toolFailed then sorts a bad result into a break, a fault of the host or a bad diskette.
 * These endings all go through fail, which keeps the reason in one variable for the whole process,
 * so the latest failure replaces an earlier one.
 */
#include "hostdos/format/tools.hpp"

#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace hostdos {

namespace {

std::string reason;

}  // namespace

void tell(std::string_view s) { say(printable(s)); }

int fail(int code, std::string_view why) {
    reason = std::string(why);
    return code;
}

const std::string& failureReason() { return reason; }

int terminated(std::string_view why) {
    tell(why);
    tell("\nFormat terminated.\n");
    return fail(kFatal, why);
}

// Line feeds at the front of words serve the screen and are cut, so that the log's reason stays on
// the line of its "host: ".
int hostFault(std::string_view shown, std::string_view words) {
    tell(shown);
    tell("\nFormat terminated.\n");
    while (!words.empty() && words.front() == '\n') words.remove_prefix(1);
    return fail(kFatal, "host: " + std::string(words));
}

std::string hostWords(int error, std::string_view what) {
    return std::string(std::strerror(error)) + " while " + std::string(what);
}

namespace {

// The host's errors as a tool words them (strerror's text, after its own prefix): each one
// is the host's, never the diskette's. An input/output error or a read-only medium is the
// diskette's, and stays so.
std::string hostErrorIn(std::string_view output) {
    // The match works only while the tool words its errors in the same language as strerror does
    // here.
    for (int e : {ENOSPC, EDQUOT, EFBIG, EMFILE, ENFILE, ENOMEM, EAGAIN, ENAMETOOLONG, ELOOP}) {
        const char* text = std::strerror(e);
        if (output.find(text) != std::string_view::npos) return text;
    }
    return {};
}

}  // namespace

std::optional<std::string> Tools::find(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (paths_.count(name)) continue;
        std::optional<std::string> p = findTool(name);
        // Stops at the first missing name: those before it are stored, those after it are not
        // looked up.
        if (!p) return std::string(name);
        paths_[name] = *p;
    }
    return std::nullopt;
}

Tool Tools::run(const std::string& name, std::vector<std::string> args, int passed) {
    Tool t;
    auto at = paths_.find(name);
    if (at == paths_.end()) {
        t.missing = true;
        return t;
    }
    args.insert(args.begin(), name);
    t.code = runCollect(at->second, args, t.output, passed);
    // errno is read at once, before another call can change it.
    if (t.code == kNotStarted) t.error = errno;
    return t;
}

bool interruptedBy(const Tool& t) { return t.code == 128 + SIGINT; }

std::string lastWords(std::string out) {
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // "10%\r20%\rDisk full" becomes "Disk full". Trailing CRs had to go first, or the cut would
    // leave nothing.
    size_t cr = out.find_last_of('\r');
    if (cr != std::string::npos) out = out.substr(cr + 1);
    return out;
}

int toolFailed(const Tool& t, const std::string& name, std::string_view what, std::string_view where) {
    // Comes first because 130, a break, also lies in the killed-by-signal range below.
    if (interruptedBy(t)) return fail(kBreak, "Break");
    std::string needed = name + " was not found on PATH; it is needed to " + std::string(what) + ".";
    if (t.missing) return hostFault("\n" + needed, needed);
    std::string out = lastWords(t.output);
    if (!out.empty()) tell(out + "\n");
    const char* dos = "Invalid media or Track 0 bad - disk unusable.";
    if (t.code == kNotStarted)
        return hostFault(dos, name + " could not be started: " + std::strerror(t.error ? t.error : EAGAIN));
    // Covers signals 1 to 64: code 137 is signal 9.
    if (t.code > 128 && t.code < 128 + 65) return hostFault(dos, name + " was killed by signal " + std::to_string(t.code - 128));
    // Searches the whole output, since the host's error may stand before the last words.
    if (std::string error = hostErrorIn(t.output); !error.empty())
        return hostFault(dos, error + " while " + (where.empty() ? name + " was to " + std::string(what) : "writing " + std::string(where)));
    return terminated(dos);
}

}  // namespace hostdos
