// keltro-run: starts one edition of the keltro family on Linux with its floppy world around
// it (the diskettes as mtools drives, the C: folder with the answer file, the command
// interpreter as COMSPEC and FORMAT first on PATH), waits for it, and sums up what FORMAT did.
#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"
#include "hostdos/launch/child.hpp"
#include "hostdos/launch/drives.hpp"
#include "hostdos/launch/editions.hpp"
#include "hostdos/launch/folder.hpp"
#include "hostdos/launch/formatlog.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The PATH the edition gets after the launcher's own folder: only absolute entries. A
// relative one (".", "bin", an empty one) would name a folder of the edition's, which runs in
// drive-c, so that a program there would run as mtools.
std::string absoluteEntries(const char* path) {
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

const char usageText[] = R"(Usage: keltro-run [--work DIR] [--drive-a PATH] [--drive-b PATH] EDITION
       keltro-run [--work DIR] --mtoolsrc FILE EDITION
       keltro-run --list-drives | [--work DIR] --log | --help

Starts EDITION (keltro, tolmera, varnisk, pyrdex, keltro-classic-a35 or
keltro-classic-a525, or its DOS name such as TOLMERA or KELTA35, in any case)
with a floppy world set up for it, waits for it to end and says how many
diskettes FORMAT made and why any failed.

The work folder (--work DIR; default $XDG_STATE_HOME/keltro, else
~/.local/state/keltro) must be yours and writable by you alone. It is kept
between runs and holds, made only where they are missing:
  a.img, b.img     blank, unformatted diskette images of the full capacity of the
                   edition's drives (keltro, tolmera, keltro-classic-a525: A: 1.2 MB,
                   B: 1.44 MB; varnisk, keltro-classic-a35: A: 1.44 MB, B: 1.2 MB;
                   pyrdex: A: 1.44 MB only). Each image file is the diskette in its
                   drive: remove it and the drive is empty; make it read-only and the
                   diskette is write-protected.
and, written at each start:
  mtoolsrc         the mtools drive map
  drive-c/         the C: drive, with the answer file KELTRO.DAT
  format.log       FORMAT's log, one line per run (KELTRO_LOG)
One launcher at a time uses a work folder; a second one is refused.

The edition is started in drive-c/ with COMSPEC=<the keltro command interpreter>,
PATH=<its folder, which holds FORMAT>:<the absolute entries of $PATH>, MTOOLSRC,
KELTRO_DRIVE_C, KELTRO_LOG and KELTRO_CAPACITY_A, KELTRO_CAPACITY_B (the drives'
capacities in KB).

Real diskettes:
  --drive-a PATH, --drive-b PATH
                   this image file or floppy device is the drive (no image is made
                   for it); a device needs superformat (fdutils) for a legacy drive
                   or ufiformat for a USB one, and write access to the device
  --list-drives    the floppy drives of this machine and what each can format
  --mtoolsrc FILE  your own mtools configuration instead; no images are made
  KELTRO_CAPACITY_A/B, if you set them, are kept for drives given so.

  --log            print the whole format log of the work folder
  --programs DIR   where the edition programs are (default: beside keltro-run)
  -h, --help       this text

Exit status: the edition's own; 1 when it cannot be started (a tool or file
missing, an unsafe or busy work folder); 2 for a wrong command line.
)";

[[noreturn]] void fail(int status, const std::string& message) {
    hostdos::writeAll(2, "keltro-run: " + message + "\n");
    std::_Exit(status);
}

[[noreturn]] void usageError(const std::string& message) { fail(2, message + " (keltro-run --help says more)"); }

struct Options {
    std::string work, mtoolsrc, programs, driveA, driveB, edition;
    bool listDrives = false, showLog = false;
};

Options parse(int argc, char** argv) {
    Options o;
    bool haveEdition = false, optionsEnd = false;
    struct Valued {
        const char* name;
        std::string Options::*field;
        const char* what;
    };
    static const Valued valued[] = {{"--work", &Options::work, "a folder"},
                                    {"--mtoolsrc", &Options::mtoolsrc, "a file"},
                                    {"--programs", &Options::programs, "a folder"},
                                    {"--drive-a", &Options::driveA, "an image file or a floppy device"},
                                    {"--drive-b", &Options::driveB, "an image file or a floppy device"}};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!optionsEnd && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnd = true;
                continue;
            }
            if (arg == "-h" || arg == "--help") {
                hostdos::say(usageText);
                std::exit(0);
            }
            if (arg == "--list-drives" || arg == "--log") {
                (arg == "--log" ? o.showLog : o.listDrives) = true;
                continue;
            }
            bool known = false;
            for (const Valued& v : valued) {
                std::string name = v.name;
                std::string value;
                if (arg == name) {
                    // The next word is the value whatever it looks like: a folder may be
                    // named "-x".
                    if (i + 1 >= argc) usageError(name + " needs " + v.what);
                    value = argv[++i];
                } else if (arg.compare(0, name.size() + 1, name + "=") == 0) {
                    value = arg.substr(name.size() + 1);
                } else {
                    continue;
                }
                if (value.empty()) usageError(name + " needs " + v.what + ", not an empty name");
                o.*v.field = value;
                known = true;
                break;
            }
            if (!known) usageError("unknown option " + launch::printable(arg, false));
            continue;
        }
        if (haveEdition) usageError("one edition at a time");
        o.edition = arg;
        haveEdition = true;
    }
    if (o.listDrives || o.showLog) return o;
    if (!haveEdition) {
        hostdos::writeAll(2, usageText);
        std::_Exit(2);
    }
    return o;
}

std::string defaultWork() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && *state != '\0') {
        if (*state != '/') usageError("XDG_STATE_HOME is not an absolute path (" + launch::printable(state, false) + "); name a work folder with --work");
        return std::string(state) + "/keltro";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/') usageError("neither XDG_STATE_HOME nor HOME names a folder; name a work folder with --work");
    return std::string(home) + "/.local/state/keltro";
}

// Where the launcher's companions are: installed, <prefix>/bin/keltro-run beside the
// programs, the interpreter and FORMAT in <prefix>/libexec/keltro, the answer file in
// <prefix>/share/keltro; in the build tree all of it beside the launcher.
struct Layout {
    std::string here, helpers, answers;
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
    } else {
        l.helpers = l.here + "/bin";
        l.answers = l.here + "/KELTRO.DAT";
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
    if (program.empty()) program = l.here + "/" + edition;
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
    if (dir < 0 || ::faccessat(dir, "format.log", F_OK, AT_SYMLINK_NOFOLLOW) != 0) fail(1, "no format log in " + work + " yet");
    if (!launch::printRecord(dir, work + "/format.log", error)) fail(1, error);
}

void listDrives() {
    const char* root = std::getenv("KELTRO_RUN_SYSROOT");
    std::vector<launch::FloppyDevice> found = launch::listFloppies(root ? root : "");
    if (found.empty()) {
        hostdos::say("No floppy drives found: no legacy drive (/dev/fd*) and no USB floppy drive holding a diskette.\n");
        return;
    }
    for (const launch::FloppyDevice& d : found) {
        std::string line = d.node + "  " + (d.usb ? "USB" : "legacy") + " floppy drive, " + d.drive + ": formats " + d.formats + " with " + d.tool;
        std::string tool = d.tool.substr(0, d.tool.find(' '));
        if (!hostdos::findTool(tool)) line += " (not installed)";
        struct stat st {};
        if (::access(d.node.c_str(), R_OK | W_OK) != 0) {
            const group* g = ::stat(d.node.c_str(), &st) == 0 ? ::getgrgid(st.st_gid) : nullptr;
            line += std::string("; to use it you need to be root") + (g ? std::string(" or in the group ") + g->gr_name : std::string());
        }
        hostdos::say(launch::printable(line, false) + "\n");
    }
}

void setCapacity(char drive, unsigned kb, bool keepUsers) {
    std::string name = std::string("KELTRO_CAPACITY_") + drive;
    if (kb == 0) {
        ::unsetenv(name.c_str());
    } else if (!keepUsers || std::getenv(name.c_str()) == nullptr) {
        ::setenv(name.c_str(), std::to_string(kb).c_str(), 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Descriptors 0 to 2 first: a folder opened on a closed one would become the edition's
    // input or output.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0) ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    }
    Options o = parse(argc, argv);
    if (o.listDrives) {
        listDrives();
        return 0;
    }
    if (o.showLog) {
        printLog(o);
        return 0;
    }
    const launch::EditionDrives* edition = launch::findEdition(o.edition);
    if (edition == nullptr) {
        usageError("unknown edition '" + launch::printable(o.edition, false) + "'; the editions are " + launch::editionNames());
    }
    if (edition->kbB == 0 && !o.driveB.empty()) usageError(std::string(edition->name) + " has no drive B:");
    if (!o.mtoolsrc.empty() && (!o.driveA.empty() || !o.driveB.empty())) usageError("--mtoolsrc and --drive-a/--drive-b exclude each other");

    // Everything is checked before the first thing is written.
    const Layout layout = findLayout();
    const std::string program = findProgram(layout, o, edition->name);
    if (!hostdos::findTool("minfo") || !hostdos::findTool("mformat")) fail(1, "mtools is needed (minfo, mformat, mdir...): install the mtools package");
    std::string answers, error;
    if (!launch::readRegular(AT_FDCWD, layout.answers.c_str(), layout.answers, answers, error)) fail(1, error);

    std::string rcfile;
    if (!o.mtoolsrc.empty()) {
        char real[PATH_MAX];
        std::string text;
        if (::realpath(o.mtoolsrc.c_str(), real) == nullptr) fail(1, "cannot read " + o.mtoolsrc + ": " + std::strerror(errno));
        if (!launch::readRegular(AT_FDCWD, real, o.mtoolsrc, text, error)) fail(1, error);
        rcfile = real;
    }
    // The drive map: a given path per drive, else the image in the work folder.
    struct Drive {
        char letter;
        unsigned kb;
        std::string given;  // canonical --drive path, empty for the work folder's image
    };
    std::vector<Drive> drives = {{'a', edition->kbA, {}}};
    if (edition->kbB != 0) drives.push_back({'b', edition->kbB, {}});
    for (Drive& d : drives) {
        const std::string& path = d.letter == 'a' ? o.driveA : o.driveB;
        if (path.empty()) continue;
        const char* root = std::getenv("KELTRO_RUN_SYSROOT");
        std::string why = launch::notADiskette(path, root ? root : "", d.given);
        if (std::string problem = launch::mapPathProblem(d.given); why.empty() && !problem.empty())
            why = d.given + " holds " + problem;
        if (!why.empty()) fail(1, why);
    }
    const bool images = rcfile.empty();

    bool imagesInWork = false;
    for (const Drive& d : drives) imagesInWork = imagesInWork || (images && d.given.empty());
    std::string work = o.work.empty() ? defaultWork() : o.work;
    // Checked on the name as given before anything is made, and again once links are resolved.
    const auto refuseUnmappable = [&](const std::string& folder) {
        // As the map will name it: the image's path in the folder.
        if (std::string problem = launch::mapPathProblem(folder + "/a.img"); imagesInWork && !problem.empty())
            fail(1, "the work folder " + launch::printable(folder, false) + " holds " + problem +
                        "; name another with --work, or give the drives with --drive-a/--drive-b");
    };
    refuseUnmappable(work);
    work = launch::makeFolders(work, error);
    if (work.empty()) fail(1, error);
    refuseUnmappable(work);
    const std::string shown = launch::printable(work, false);
    int dir = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) fail(1, "cannot open the work folder " + shown + ": " + std::strerror(errno));
    if (std::string why = launch::unsafeFolder(dir, shown); !why.empty()) fail(1, why);
    if (std::string why = launch::unsafeAncestors(work); !why.empty()) fail(1, launch::printable(why, false));
    if (::flock(dir, LOCK_EX | LOCK_NB) != 0) {
        std::string holder, ignored;
        if (errno != EWOULDBLOCK) fail(1, "cannot lock the work folder " + shown + ": " + std::strerror(errno));
        if (launch::readRegular(dir, "keltro-run.pid", "", holder, ignored, 100) && !holder.empty()) {
            std::vector<std::string> words = hostdos::splitWords(holder.substr(0, holder.find('\n')));
            if (words.empty()) words.emplace_back("?");
            holder = "process " + launch::printable(words[0], false) + (words.size() > 1 ? " (keltro-run " + launch::printable(words[1], false) + ")" : "");
        } else {
            holder = "another keltro-run";
        }
        fail(1, "the work folder " + shown + " is in use by " + holder + "; nothing was changed. Wait for it to end, or name another folder with --work");
    }

    int driveC = launch::openFolderAt(dir, "drive-c", true, shown + "/drive-c", error);
    if (driveC < 0) fail(1, error);
    if (std::string why = launch::unsafeFolder(driveC, shown + "/drive-c"); !why.empty()) fail(1, why);
    std::vector<std::pair<int, std::string>> own = {{driveC, "KELTRO.DAT"}, {dir, "format.log"}, {dir, "keltro-run.pid"}};
    if (images) own.emplace_back(dir, "mtoolsrc");
    for (const Drive& d : drives) {
        if (images && d.given.empty()) own.emplace_back(dir, std::string(1, d.letter) + ".img");
    }
    for (const auto& [at, name] : own) {
        std::string where = shown + (at == driveC ? "/drive-c/" : "/") + name;
        if (std::string why = launch::notOwnFile(at, name.c_str(), where); !why.empty()) fail(1, why);
    }

    // From here on the launcher writes, in its own folder only.
    if (!launch::replaceFile(dir, "keltro-run.pid", std::to_string(::getpid()) + " " + edition->name + "\n", 0644, error)) fail(1, error);
    if (images) {
        std::string map = std::string("# Written by keltro-run for ") + edition->name + " at each start: each image file is the diskette in its drive.\n";
        for (const Drive& d : drives) {
            std::string image = std::string(1, d.letter) + ".img";
            // An image already there is a diskette, formatted or not: it is kept.
            bool missing = ::faccessat(dir, image.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0;
            if (d.given.empty() && missing && !launch::createBlankImage(dir, image.c_str(), static_cast<off_t>(d.kb) * 1024, error)) fail(1, error);
            map += std::string("drive ") + d.letter + ": file=\"" + (d.given.empty() ? work + "/" + image : d.given) + "\"\n";
        }
        if (!launch::replaceFile(dir, "mtoolsrc", map, 0644, error)) fail(1, error);
        rcfile = work + "/mtoolsrc";
    }
    if (!launch::replaceFile(driveC, "KELTRO.DAT", answers, 0644, error)) fail(1, error);

    for (const Drive& d : drives) setCapacity(static_cast<char>(d.letter - 'a' + 'A'), d.kb, !(images && d.given.empty()));
    if (edition->kbB == 0) setCapacity('B', 0, false);
    ::setenv("PATH", (layout.helpers + ":" + absoluteEntries(std::getenv("PATH"))).c_str(), 1);
    ::setenv("COMSPEC", (layout.helpers + "/command").c_str(), 1);
    ::setenv("MTOOLSRC", rcfile.c_str(), 1);
    ::setenv("KELTRO_DRIVE_C", (work + "/drive-c").c_str(), 1);
    ::setenv("KELTRO_LOG", (work + "/format.log").c_str(), 1);
    const off_t logStart = launch::regularSize(dir, "format.log");

    int status = launch::runChild(program, driveC, error);
    if (status < 0) fail(1, error);
    ::unlinkat(dir, "keltro-run.pid", 0);

    launch::endLike(launch::sumUp(dir, logStart, *edition, status));
}
