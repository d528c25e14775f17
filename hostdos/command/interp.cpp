#include "hostdos/command/interp.hpp"

#include "hostdos/command/batch.hpp"
#include "hostdos/command/cmdline.hpp"
#include "hostdos/common/dospath.hpp"
#include "hostdos/common/mtoolsrc.hpp"
#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdos {

namespace {

int fail(std::string_view message) {
    say(message);
    say("\n");
    return 1;
}

std::string refusal(const Redirection& r, char drive) {
    return "Access denied - " + r.path + " leads outside drive " + std::string(1, drive) + ":";
}

// The interpreter's standard input and output as it started: where CON leads.
int consoleIn = 0, consoleOut = 1;

// Opens a redirection's file; on failure says why and returns -1.
int openRedirection(const Redirection& r, bool forInput) {
    MappedPath m = mapDosPath(r.path, rootsFromEnvironment());
    switch (m.status) {
    case PathStatus::Nul:
        return ::open("/dev/null", (forInput ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    case PathStatus::Console:
        return ::fcntl(forInput ? consoleIn : consoleOut, F_DUPFD_CLOEXEC, 3);
    case PathStatus::InvalidDrive:
        fail("Invalid drive specification");
        return -1;
    case PathStatus::Outside:
        fail(refusal(r, m.drive ? m.drive : 'C'));
        return -1;
    case PathStatus::NotFound:
        fail(forInput ? "File not found" : "Path not found");
        return -1;
    case PathStatus::BadName:
        fail(forInput ? "File not found" : "Access denied");
        return -1;
    case PathStatus::Ok:
        break;
    }
    if (forInput && !m.exists) {
        fail("File not found");
        return -1;
    }
    int fd = openBeneath(m.root, m.below, OpenRequest{!forInput, r.append});
    if (fd >= 0) return fd;
    // A link where the mapping saw none was put there since: the same refusal.
    if (fd == -ELOOP || fd == -EXDEV) fail(refusal(r, m.drive));
    else if (fd == -ENOENT || fd == -ENOTDIR) fail(forInput ? "File not found" : "Path not found");
    else fail("Access denied");
    return -1;
}

// Puts fd on target (0 or 1) for the time of one command; the old one comes back afterwards.
class Redirected {
public:
    Redirected(int fd, int target) : target_(target) {
        if (fd < 0) return;
        saved_ = ::fcntl(target, F_DUPFD_CLOEXEC, 3);
        ::dup2(fd, target);
        ::close(fd);
    }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;
    ~Redirected() {
        if (saved_ < 0) return;
        ::dup2(saved_, target_);
        ::close(saved_);
    }

private:
    int target_;
    int saved_ = -1;
};

bool isBareDrive(const NameAndTail& nt) {
    const std::string& n = nt.name;
    bool letter = n.size() == 2 && n[1] == ':' && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'));
    return letter && splitWords(nt.tail).empty();
}

bool endsWithNoCase(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && equalNoCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

// A program found in a folder of drive C: runs only if it is on the drive itself: a link
// there that leads out of it (into a sibling folder too) names no program of the drive.
std::optional<std::string> onDriveC(std::optional<std::string> program) {
    std::optional<std::string> root = rootsFromEnvironment()('C');
    if (program && root && !onDrive(*program, *root)) return std::nullopt;
    return program;
}

// A name with a drive or a folder in it is looked for only there, mapped like any DOS path.
// A bare name is looked for in the current folder (on drive C:), then along PATH.
std::optional<std::string> locate(const std::string& name) {
    bool hasPath = name.find('\\') != std::string::npos || name.find(':') != std::string::npos;
    if (!hasPath) {
        std::optional<std::string> root = rootsFromEnvironment()('C');
        bool onC = root && onDrive(".", *root);
        if (std::optional<std::string> here = findProgram(name, {"."}); here && (!onC || onDriveC(here))) return here;
        std::vector<std::string> path = searchDirectories();
        path.erase(path.begin());  // the current folder, looked in above
        return findProgram(name, path);
    }
    size_t cut = name.find_last_of("\\:");
    std::string folder = name.substr(0, cut + 1);
    std::string base = name.substr(cut + 1);
    if (base.empty()) return std::nullopt;
    // Map the folder through a file inside it, so the root check covers the folder itself.
    MappedPath m = mapDosPath(folder + base, rootsFromEnvironment());
    if (m.status != PathStatus::Ok) return std::nullopt;
    std::string hostFolder = m.host.substr(0, m.host.find_last_of('/'));
    return m.drive == 'C' ? onDriveC(findProgram(base, {hostFolder})) : findProgram(base, {hostFolder});
}

// ECHO ON and OFF change nothing here: no line is ever shown before it runs.
int echo(const NameAndTail& nt) {
    std::string_view text = nt.tail;
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    if (nt.name.size() == 4 && (equalNoCase(text, "ON") || equalNoCase(text, "OFF"))) return 0;
    say(text);
    say("\n");
    return 0;
}

int runCommandPart(const std::string& command, int depth) {
    NameAndTail nt = splitName(command);
    if (nt.name.empty()) return 0;
    if (isBareDrive(nt)) {
        char letter = upper(nt.name.substr(0, 1))[0];
        if (rootsFromEnvironment()(letter) || findMtoolsDrive(letter).defined) return 0;
        return fail("Invalid drive specification");
    }
    if (equalNoCase(nt.name, "DIR")) return runDir(nt.tail);
    if (equalNoCase(nt.name, "REM")) return 0;
    if (equalNoCase(nt.name, "ECHO") || equalNoCase(nt.name, "ECHO.")) return echo(nt);

    std::optional<std::string> program = locate(nt.name);
    if (!program) return fail("Bad command or file name");
    std::vector<std::string> args = splitWords(nt.tail);
    if (endsWithNoCase(*program, ".BAT")) return runBatch(*program, args, depth);
    std::vector<std::string> argv{nt.name};
    argv.insert(argv.end(), args.begin(), args.end());
    int code = run(*program, argv);
    if (code == kNotStarted) return fail("Bad command or file name");
    return code;
}

}  // namespace

int runLine(std::string_view line, int depth) {
    CommandLine parsed = parseCommandLine(line);
    if (!parsed.error.empty()) return fail(parsed.error);

    int in = -1, out = -1;
    if (parsed.input && (in = openRedirection(*parsed.input, true)) < 0) return 1;
    if (parsed.output && (out = openRedirection(*parsed.output, false)) < 0) {
        if (in >= 0) ::close(in);
        return 1;
    }
    // This process itself is redirected, so a batch file's lines and the internal commands
    // see the same descriptors a program would.
    Redirected input(in, 0), output(out, 1);
    return runCommandPart(parsed.command, depth);
}

void startInterpreter() {
    // A descriptor 0, 1 or 2 left closed by the caller would be taken by the next file opened,
    // and a redirection's file would then be closed again as the old descriptor.
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
    consoleIn = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
    consoleOut = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (consoleIn < 0) consoleIn = 0;
    if (consoleOut < 0) consoleOut = 1;
}

int runDir(std::string_view tail) {
    std::vector<std::string> options;
    std::string target;
    for (const std::string& word : splitWords(tail)) {
        std::string_view rest = word;
        size_t slash = rest.find('/');
        std::string_view path = rest.substr(0, slash);
        if (!path.empty()) {
            if (!target.empty()) return fail("Too many parameters - " + std::string(path));
            target = path;
        }
        while (slash != std::string_view::npos) {
            rest.remove_prefix(slash + 1);
            slash = rest.find('/');
            std::string_view sw = rest.substr(0, slash);
            std::string letter = upper(sw.substr(0, 1));
            if (letter == "W") options.emplace_back("-w");
            else if (letter == "A") options.emplace_back("-a");  // every attribute: hidden and system too
            else if (letter == "S") options.emplace_back("-/");
            else if (letter == "B") options.emplace_back("-b");
            else if (letter == "P") continue;  // the listing scrolls on a terminal anyway
            else return fail("Invalid switch - /" + std::string(sw));
        }
    }
    if (target.empty()) target = "C:";
    if (target.size() < 2 || target[1] != ':') return fail("Invalid drive specification");
    // A drive whose file can hold no diskette would block mdir on its open (a FIFO); one whose
    // name mtools would read as another file's (see mapFileProblem) is not listed at all.
    MtoolsDrive drive = findMtoolsDrive(target[0]);
    if (holdsNoDiskette(drive)) {
        say(criticalError("Not ready", upper(target.substr(0, 1))[0]));
        return 1;
    }
    if (!drive.problem.empty())
        return fail("Drive " + upper(target.substr(0, 1)) + ": cannot be read as mtools would use it: " + drive.problem);
    std::string mpath = lower(target.substr(0, 1)) + ":";
    for (char c : target.substr(2)) mpath += c == '\\' ? '/' : c;

    std::optional<std::string> mdir = findTool("mdir");
    if (!mdir) return fail("DIR needs mtools: mdir was not found on PATH");
    std::vector<std::string> argv{"mdir"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(mpath);
    std::string listing, messages;
    int code = runCaptured(*mdir, argv, listing, messages);
    if (code == kNotStarted) return fail("Bad command or file name");
    // Names and the label come from the diskette: none may reach the terminal as a control.
    // A warning mdir gives beside a listing is its own, not DOS's: it is left out.
    if (code == 0) {
        writeAll(1, printable(listing));
        return 0;
    }
    say(dirFailure(messages, upper(target.substr(0, 1))[0]));
    return code;
}

std::string criticalError(std::string_view what, char letter) {
    return std::string(what) + " reading drive " + letter + "\nAbort, Retry, Fail?\n";
}

std::string dirFailure(std::string_view messages, char letter) {
    const auto said = [&](std::string_view words) { return messages.find(words) != std::string_view::npos; };
    if (said("not supported")) return "Invalid drive specification\n";
    if (said("\" not found")) return "File not found\n";
    if (said("Can't open") && (said("No such file") || said("No such device") || said("No medium")))
        return criticalError("Not ready", letter);
    return criticalError("General failure", letter);
}

}  // namespace hostdos
