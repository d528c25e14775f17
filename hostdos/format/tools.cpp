#include "hostdos/format/tools.hpp"

#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"

#include <csignal>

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

std::optional<std::string> Tools::find(std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (paths_.count(name)) continue;
        std::optional<std::string> p = findTool(name);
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
    return t;
}

bool interruptedBy(const Tool& t) { return t.code == 128 + SIGINT; }

std::string lastWords(std::string out) {
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    size_t cr = out.find_last_of('\r');
    if (cr != std::string::npos) out = out.substr(cr + 1);
    return out;
}

int toolFailed(const Tool& t, const std::string& name, std::string_view what) {
    if (interruptedBy(t)) return fail(kBreak, "Break");
    if (t.missing) return terminated("\n" + name + " was not found on PATH; it is needed to " + std::string(what) + ".");
    std::string out = lastWords(t.output);
    if (!out.empty()) tell(out + "\n");
    return terminated("Invalid media or Track 0 bad - disk unusable.");
}

}  // namespace hostdos
