// keltro-run: starts one edition of the keltro family on Linux with its floppy world around
// it (the diskettes as mtools drives, the C: folder with the answer file, the command
// interpreter as COMSPEC and FORMAT first on PATH), waits for it, and sums up what FORMAT did.
#include "hostdos/common/samefile.hpp"
#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"
#include "hostdos/launch/child.hpp"
#include "hostdos/launch/drives.hpp"
#include "hostdos/launch/editions.hpp"
#include "hostdos/launch/folder.hpp"
#include "hostdos/launch/formatlog.hpp"
#include "hostdos/launch/options.hpp"
#include "hostdos/launch/shown.hpp"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The PATH the edition gets after the launcher's own folder: only absolute entries. A
// relative one (".", "bin", an empty one) would name a folder of the edition's, which runs in
// drive-c, so that a program there would run as mtools.
std::string absoluteEntries(const char* path) {
    // An example: "bin:/usr/bin::/opt" becomes "/usr/bin:/opt". When nothing absolute is left, or
    // PATH is unset, the standard folders stand in, so the result is not empty and the edition can
    // still look for tools.
    std::string kept;
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty() && entry.front() == '/') kept.append(kept.empty() ? "" : ":").append(entry);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return kept.empty() ? "/usr/local/bin:/usr/bin:/bin" : kept;
}

// What the launcher made in this start, taken back should a later step fail: a failed start
// leaves the work folder as it found it.
struct Made {
    int dir = -1;
    bool pidFile = false;
    std::vector<std::string> images;
} made;

// Every message goes out through the printable filter: whatever path or name it quotes, no
// byte of it can steer the terminal.
[[noreturn]] void fail(int status, const std::string& message) {
    hostdos::writeAll(2, "keltro-run: " + launch::shown(message) + "\n");
    for (const std::string& image : made.images) ::unlinkat(made.dir, image.c_str(), 0);
    if (made.pidFile) ::unlinkat(made.dir, "keltro-run.pid", 0);
    std::_Exit(status);
}

[[noreturn]] void usageError(const std::string& message) { fail(2, message + " (keltro-run --help says more)"); }

using launch::Options;
using launch::shown;

Options parse(int argc, char** argv) {
    Options o;
    // Started by an edition's name (a link to the launcher on PATH): that edition.
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* called = argc == 0 ? "" : slash != nullptr ? slash + 1
                                                           : argv[0];
    if (const launch::EditionDrives* e = launch::findEdition(called); e != nullptr && std::strcmp(called, e->name) == 0) o.edition = e->name;
    if (std::string why = launch::parseOptions(argc, argv, o); !why.empty()) usageError(why);
    if (o.help) {
        hostdos::say(launch::helpText());
        std::exit(0);
    }
    if (o.edition.empty() && !o.listDrives && !o.showLog) {
        hostdos::writeAll(2, launch::helpText());
        std::_Exit(2);
    }
    return o;
}

std::string defaultWork() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state != '\0') {
        if (*state != '/') usageError("XDG_STATE_HOME is not an absolute path (" + shown(state) + "); name a work folder with --work");
        return std::string(state) + "/keltro";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') usageError("neither XDG_STATE_HOME nor HOME names a folder; name a work folder with --work");
    return std::string(home) + "/.local/state/keltro";
}

// Where the launcher's companions are: installed, <prefix>/bin/keltro-run (and the editions'
// names on PATH, links to it), the bare edition programs, the interpreter and FORMAT in
// <prefix>/libexec/keltro, the answer file in <prefix>/share/keltro; in the build tree all
// of it beside the launcher, the programs through the build's list of where it put them.
struct Layout {
    std::string here, helpers, answers, programs;
};

Layout findLayout() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) fail(1, "cannot tell where keltro-run is installed");
    self[n] = '\0';
    Layout l;
    l.here = std::string(self, static_cast<size_t>(std::strrchr(self, '/') - self));
    if (::access((l.here + "/../libexec/keltro/command").c_str(), X_OK) == 0) {
        l.helpers = l.here.substr(0, l.here.rfind('/')) + "/libexec/keltro";
        l.answers = l.here.substr(0, l.here.rfind('/')) + "/share/keltro/KELTRO.DAT";
        l.programs = l.helpers;
    } else {
        l.helpers = l.here + "/bin";
        l.answers = l.here + "/KELTRO.DAT";
        l.programs = l.here;
    }
    for (const std::string& need : {l.helpers + "/command", l.helpers + "/format"}) {
        if (::access(need.c_str(), X_OK) != 0) fail(1, need + " is missing; build or install the keltro floppy world first");
    }
    return l;
}

std::string findProgram(const Layout& l, const Options& o, const char* edition) {
    std::string program;
    std::string list, error;
    if (!o.programs.empty()) {
        program = o.programs + "/" + edition;
    } else if (launch::readRegular(AT_FDCWD, (l.here + "/programs").c_str(), "programs", list, error)) {
        // The build tree's list of where it put each program: "NAME PATH" a line.
        size_t at = 0;
        while (at < list.size()) {
            size_t end = list.find('\n', at);
            if (end == std::string::npos) end = list.size();
            std::string line = list.substr(at, end - at);
            at = end + 1;
            if (line.compare(0, std::strlen(edition) + 1, std::string(edition) + " ") == 0) program = line.substr(std::strlen(edition) + 1);
        }
    }
    if (program.empty()) program = l.programs + "/" + edition;
    char real[PATH_MAX];
    struct stat st {};
    if (::realpath(program.c_str(), real) == nullptr || ::stat(real, &st) != 0 || !S_ISREG(st.st_mode) || ::access(real, X_OK) != 0) {
        fail(1, std::string("the program ") + edition + " was not found (looked for " + program + ")");
    }
    return real;
}

void printLog(const Options& o) {
    std::string work = o.work.empty() ? defaultWork() : o.work;
    int dir = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string error;
    if (dir < 0 || ::faccessat(dir, "format.log", F_OK, AT_SYMLINK_NOFOLLOW) != 0) fail(1, "no batch record in " + work + " yet");
    if (!launch::printRecord(dir, work + "/format.log", error)) fail(1, error);
}

void listDrives() {
    const char* root = std::getenv("KELTRO_RUN_SYSROOT");
    std::vector<launch::FloppyDevice> found = launch::listFloppies(root ? root : "");
    if (found.empty()) {
        hostdos::say("No floppy drives found: no legacy drive (/dev/fd*) and no USB floppy drive (one that is not a UFI drive shows only with a diskette in it).\n");
        return;
    }
    for (const launch::FloppyDevice& d : found) {
        std::string line = d.node + "  " + (d.usb ? "USB" : "legacy") + " floppy drive, " + d.drive + ": formats " + d.formats + " with " + d.tool;
        std::string tool = d.tool.substr(0, d.tool.find(' '));
        if (!hostdos::findTool(tool)) line += " (not installed)";
        // The narrow way in: this one device, not a group that may write every disk raw.
        if (::access(d.node.c_str(), R_OK | W_OK) != 0) line += "; you may not write it: give yourself this one device (setfacl -m u:$USER:rw " + d.node + ", or a udev rule), or run as root";
        hostdos::say(shown(line) + "\n");
    }
}

// A kb of 0 removes the variable, whatever keepUsers says. Otherwise the value is set, except that
// with keepUsers one already in the environment stays.
void setCapacity(char drive, unsigned kb, bool keepUsers) {
    std::string name = std::string("KELTRO_CAPACITY_") + drive;
    if (kb == 0) {
        ::unsetenv(name.c_str());
    } else if (!keepUsers || std::getenv(name.c_str()) == nullptr) {
        ::setenv(name.c_str(), std::to_string(kb).c_str(), 1);
    }
}

// What this start is to set up, all of it checked before anything is written.
struct Plan {
    const launch::EditionDrives* edition = nullptr;
    Layout layout;
    std::string program, answers, rcfile;  // rcfile: the user's own map, else empty
    struct Drive {
        char letter;
        unsigned kb;
        std::string given;  // the canonical --drive path, empty for the work folder's image
    };
    std::vector<Drive> drives;
    bool images() const { return rcfile.empty(); }
    bool imagesInWork() const {
        for (const Drive& d : drives) {
            if (images() && d.given.empty()) return true;
        }
        return false;
    }
};

Plan checkRequest(const Options& o) {
    Plan p;
    p.edition = launch::findEdition(o.edition);
    if (p.edition == nullptr) usageError("unknown edition '" + shown(o.edition) + "'; the editions are " + launch::editionNames());
    if (p.edition->kbB == 0 && !o.driveB.empty()) usageError(std::string(p.edition->name) + " has no drive B:");
    if (!o.mtoolsrc.empty() && (!o.driveA.empty() || !o.driveB.empty())) usageError("--mtoolsrc and --drive-a/--drive-b exclude each other");

    p.layout = findLayout();
    p.program = findProgram(p.layout, o, p.edition->name);
    if (!hostdos::findTool("minfo") || !hostdos::findTool("mformat")) fail(1, "mtools is needed (minfo, mformat, mdir...): install the mtools package");
    std::string error;
    if (!launch::readRegular(AT_FDCWD, p.layout.answers.c_str(), p.layout.answers, p.answers, error)) fail(1, error);
    if (!o.mtoolsrc.empty()) {
        char real[PATH_MAX];
        std::string text;
        if (::realpath(o.mtoolsrc.c_str(), real) == nullptr) fail(1, "cannot read " + shown(o.mtoolsrc) + ": " + std::strerror(errno));
        if (!launch::readRegular(AT_FDCWD, real, shown(o.mtoolsrc), text, error)) fail(1, error);
        p.rcfile = real;
    }
    // The drive map: a given path per drive, else the image in the work folder.
    p.drives = {{'a', p.edition->kbA, {}}};
    if (p.edition->kbB != 0) p.drives.push_back({'b', p.edition->kbB, {}});
    for (Plan::Drive& d : p.drives) {
        const std::string& path = d.letter == 'a' ? o.driveA : o.driveB;
        if (path.empty()) continue;
        const char* root = std::getenv("KELTRO_RUN_SYSROOT");
        std::string why = launch::notADiskette(path, root ? root : "", d.given);
        if (std::string problem = launch::mapPathProblem(d.given); why.empty() && !problem.empty()) why = shown(d.given) + " holds " + problem;
        if (!why.empty()) fail(1, why);
    }
    return p;
}

// The work folder, made where missing, checked, locked for this launcher alone.
struct Work {
    std::string path, shown;
    int dir = -1, driveC = -1;
};

// A work folder another launcher holds: says which, and stops.
[[noreturn]] void refuseBusy(const Work& w) {
    std::string holder, ignored;
    if (launch::readRegular(w.dir, "keltro-run.pid", "", holder, ignored, 100) && !holder.empty()) {
        std::vector<std::string> words = hostdos::splitWords(holder.substr(0, holder.find('\n')));
        if (words.empty()) words.emplace_back("?");
        holder = "process " + shown(words[0]) + (words.size() > 1 ? " (keltro-run " + shown(words[1]) + ")" : "");
    } else {
        holder = "another keltro-run";
    }
    fail(1, "the work folder " + w.shown + " is in use by " + holder + "; nothing was changed. Wait for it to end, or name another folder with --work");
}

Work checkWorkFolder(const Options& o, const Plan& p) {
    Work w;
    w.path = o.work.empty() ? defaultWork() : o.work;
    // Checked on the name as given before anything is made, and again once links are resolved.
    const auto refuseUnmappable = [&](const std::string& folder) {
        // As the map will name it: the image's path in the folder.
        if (std::string problem = launch::mapPathProblem(folder + "/a.img"); p.imagesInWork() && !problem.empty())
            fail(1, "the work folder " + shown(folder) + " holds " + problem + "; name another with --work, or give the drives with --drive-a/--drive-b");
    };
    refuseUnmappable(w.path);
    std::string error;
    w.path = launch::makeFolders(w.path, error);
    if (w.path.empty()) fail(1, shown(error));
    refuseUnmappable(w.path);
    w.shown = shown(w.path);
    w.dir = ::open(w.path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (w.dir < 0) fail(1, "cannot open the work folder " + w.shown + ": " + std::strerror(errno));
    if (std::string why = launch::unsafeFolder(w.dir, w.shown); !why.empty()) fail(1, why);
    if (std::string why = launch::unsafeAncestors(w.path); !why.empty()) fail(1, shown(why));
    if (::flock(w.dir, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) fail(1, "cannot lock the work folder " + w.shown + ": " + std::strerror(errno));
        refuseBusy(w);
    }
    w.driveC = launch::openFolderAt(w.dir, "drive-c", true, w.shown + "/drive-c", error);
    if (w.driveC < 0) fail(1, error);
    if (std::string why = launch::unsafeFolder(w.driveC, w.shown + "/drive-c"); !why.empty()) fail(1, why);
    std::vector<std::pair<int, std::string>> own = {{w.driveC, "KELTRO.DAT"}, {w.dir, "format.log"}, {w.dir, "keltro-run.pid"}};
    if (p.images()) own.emplace_back(w.dir, "mtoolsrc");
    const size_t launcherFiles = own.size();  // the rest are the images, diskettes themselves
    std::vector<launch::DrivePath> diskettes;
    for (const Plan::Drive& d : p.drives) {
        const std::string image = std::string(1, d.letter) + ".img";
        if (p.images() && d.given.empty()) own.emplace_back(w.dir, image);
        if (p.images()) diskettes.push_back({d.letter, d.given.empty() ? w.path + "/" + image : d.given});
    }
    for (const auto& [at, name] : own) {
        std::string where = w.shown + (at == w.driveC ? "/drive-c/" : "/") + name;
        if (std::string why = launch::notOwnFile(at, name.c_str(), where); !why.empty()) fail(1, why);
    }
    // A drive given that is one of the launcher's files: an emptied record passes for a blank
    // image, and once formatted every line of the record would be written into the diskette.
    for (const Plan::Drive& d : p.drives) {
        struct stat given {};
        if (d.given.empty() || ::stat(d.given.c_str(), &given) != 0) continue;
        for (size_t i = 0; i < launcherFiles; ++i) {
            const auto& [at, name] = own[i];
            struct stat mine {};
            if (::fstatat(at, name.c_str(), &mine, AT_SYMLINK_NOFOLLOW) == 0 && hostdos::sameFile(mine, given))
                fail(1, shown(d.given) + " is the work folder's own " + (at == w.driveC ? "drive-c/" : "") + name +
                            ", not a diskette; give the drive a file or device of its own");
        }
    }
    if (std::string why = launch::sharedDiskettes(diskettes); !why.empty()) fail(1, why);
    return w;
}

// The launcher writes from here on, in its own folder only: what an earlier start left
// unfinished goes first, then the pid file, the missing images, the map and the answer file.
void makeWorld(const Plan& p, const Work& w) {
    std::string error;
    for (const char* name : {"keltro-run.pid", "mtoolsrc", "a.img", "b.img"}) launch::removeUnfinished(w.dir, name);
    launch::removeUnfinished(w.driveC, "KELTRO.DAT");
    made.dir = w.dir;
    if (!launch::replaceFile(w.dir, "keltro-run.pid", std::to_string(::getpid()) + " " + p.edition->name + "\n", 0644, error)) fail(1, error);
    made.pidFile = true;
    std::string rcfile = p.rcfile;
    if (p.images()) {
        std::vector<launch::DrivePath> map;
        for (const Plan::Drive& d : p.drives) {
            std::string image = std::string(1, d.letter) + ".img";
            // An image already there is a diskette, formatted or not: it is kept.
            bool missing = ::faccessat(w.dir, image.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
            if (d.given.empty() && missing) {
                if (!launch::createBlankImage(w.dir, image.c_str(), static_cast<off_t>(d.kb) * 1024, error)) fail(1, error);
                made.images.push_back(image);
            }
            map.push_back({d.letter, d.given.empty() ? w.path + "/" + image : d.given});
        }
        if (!launch::replaceFile(w.dir, "mtoolsrc", launch::driveMap(p.edition->name, map), 0644, error)) fail(1, error);
        rcfile = w.path + "/mtoolsrc";
    }
    if (!launch::replaceFile(w.driveC, "KELTRO.DAT", p.answers, 0644, error)) fail(1, error);

    for (const Plan::Drive& d : p.drives) setCapacity(static_cast<char>(d.letter - 'a' + 'A'), d.kb, !(p.images() && d.given.empty()));
    if (p.edition->kbB == 0) setCapacity('B', 0, false);
    ::setenv("PATH", (p.layout.helpers + ":" + absoluteEntries(std::getenv("PATH"))).c_str(), 1);
    ::setenv("COMSPEC", (p.layout.helpers + "/command").c_str(), 1);
    ::setenv("MTOOLSRC", rcfile.c_str(), 1);
    ::setenv("KELTRO_DRIVE_C", (w.path + "/drive-c").c_str(), 1);
    ::setenv("KELTRO_LOG", (w.path + "/format.log").c_str(), 1);
}

int run(const Plan& p, const Work& w) {
    std::string error;
    int status = launch::runChild(p.program, w.driveC, error);
    if (status < 0) fail(1, error);
    // The world stays as made: the images are diskettes now, whatever the edition did.
    made = Made{};
    ::unlinkat(w.dir, "keltro-run.pid", 0);
    return status;
}

// What this session added to the record (from its size at the start), per run of a job;
// then the launcher ends as its edition did, or with the status that says a diskette failed.
[[noreturn]] void sumUp(const Plan& p, const Work& w, off_t logStart, int status) {
    launch::endLike(launch::sumUp(w.dir, logStart, *p.edition, status));
}

}  // namespace

int main(int argc, char** argv) {
    // Descriptors 0 to 2 first: a folder opened on a closed one would become the edition's
    // input or output.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    // Past a file size limit a write fails with EFBIG and is reported, instead of the
    // launcher dying without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    const Options o = parse(argc, argv);
    if (o.listDrives) {
        listDrives();
        return 0;
    }
    if (o.showLog) {
        printLog(o);
        return 0;
    }
    const Plan plan = checkRequest(o);
    const Work work = checkWorkFolder(o, plan);
    makeWorld(plan, work);
    const off_t logStart = launch::regularSize(work.dir, "format.log");
    const int status = run(plan, work);
    sumUp(plan, work, logStart, status);
}
