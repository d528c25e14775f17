#include "hostdos/launch/options.hpp"

#include "hostdos/common/text.hpp"
#include "hostdos/launch/editions.hpp"
#include "hostdos/launch/shown.hpp"

#include <iterator>

namespace launch {
namespace {

const OptionRow rows[] = {
    {"--work", nullptr, "DIR", "a folder", &Options::work, nullptr,
     "the work folder (default $XDG_STATE_HOME/keltro,\nelse ~/.local/state/keltro)"},
    {"--drive-a", nullptr, "PATH", "an image file or a floppy device", &Options::driveA, nullptr,
     "this image file or floppy device is drive A: (no image is\n"
     "made for it); a device needs superformat (fdutils) for a\n"
     "legacy drive or ufiformat for a USB one, and write access"},
    {"--drive-b", nullptr, "PATH", "an image file or a floppy device", &Options::driveB, nullptr, "the same for drive B:"},
    {"--mtoolsrc", nullptr, "FILE", "a file", &Options::mtoolsrc, nullptr,
     "your own mtools configuration instead; no images are made.\n"
     "KELTRO_CAPACITY_A/B, if you set them, are kept for it"},
    {"--list-drives", nullptr, nullptr, nullptr, nullptr, &Options::listDrives,
     "the floppy drives of this machine and what each can format"},
    {"--log", nullptr, nullptr, nullptr, nullptr, &Options::showLog, "print the whole batch record of the work folder"},
    {"--programs", nullptr, "DIR", "a folder", &Options::programs, nullptr,
     "where the edition programs are (default: where\nkeltro-run finds them)"},
    {"--help", "-h", nullptr, nullptr, nullptr, &Options::help, "this text"},
};

constexpr char synopsis[] = R"(Usage: keltro-run [--work DIR] [--drive-a PATH] [--drive-b PATH] EDITION
       keltro-run [--work DIR] --mtoolsrc FILE EDITION
       keltro-run --list-drives | [--work DIR] --log | --help
)";

constexpr char setUp[] = R"(
with a floppy world set up for it, waits for it to end and says how many
diskettes FORMAT made and why any failed. The names of the editions on PATH
start them the same way.

The work folder must be yours and writable by you alone. It is kept between
runs and holds, made only where they are missing:
  a.img, b.img     blank, unformatted diskette images of the full capacity
                   of the edition's drives. Each image file is the diskette
                   in its drive: remove it and the drive is empty; make it
                   read-only and the diskette is write-protected.
and, written at each start:
  mtoolsrc         the mtools drive map
  drive-c/         the C: drive, with the answer file KELTRO.DAT
  format.log       FORMAT's log, one line per run (KELTRO_LOG)
One launcher at a time uses a work folder; a second one is refused.

The edition is started in drive-c/ with COMSPEC=<the command interpreter>,
PATH=<its folder, which holds FORMAT>:<the absolute entries of $PATH>, MTOOLSRC,
KELTRO_DRIVE_C, KELTRO_LOG and KELTRO_CAPACITY_A, KELTRO_CAPACITY_B (the drives'
capacities in KB). For FORMAT /S (the system diskette jobs), set
KELTRO_SYSTEM_FILES to a folder holding the system files (BOOTSECT.BIN for the
boot sector, IO.SYS and MSDOS.SYS or IBMBIO.COM and IBMDOS.COM, and the rest).

Options:
)";

constexpr char exitStatus[] = R"(
Exit status: the edition's own; 1 when it cannot be started (a tool or file
missing, an unsafe or busy work folder); 2 for a wrong command line.
)";

constexpr size_t helpColumn = 19;

std::string rowHeading(const OptionRow& r) {
    std::string heading = "  ";
    if (r.alias != nullptr) heading += std::string(r.alias) + ", ";
    heading += r.name;
    if (r.argument != nullptr) heading += std::string(" ") + r.argument;
    return heading;
}

}  // namespace

const OptionRow* optionTable(size_t& count) {
    count = std::size(rows);
    return rows;
}

std::string helpText() {
    std::string text = synopsis;
    text += "\nStarts EDITION, one of\n  " + editionNames() + "\n(or its DOS name, such as TOLMERA, in any case),";
    text += setUp;
    for (const OptionRow& r : rows) {
        std::string heading = rowHeading(r);
        text += heading;
        // The help starts in its column, or on the next line when the heading reaches it.
        text += heading.size() + 1 < helpColumn ? std::string(helpColumn - heading.size(), ' ') : "\n" + std::string(helpColumn, ' ');
        for (const char* c = r.help; *c != '\0'; ++c) {
            text += *c;
            if (*c == '\n') text += std::string(helpColumn, ' ');
        }
        text += '\n';
    }
    return text + exitStatus;
}

std::string parseOptions(int argc, const char* const* argv, Options& o) {
    bool haveEdition = !o.edition.empty(), optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            if (haveEdition) return "one edition at a time";
            o.edition = arg;
            haveEdition = true;
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        const OptionRow* row = nullptr;
        std::string value;
        bool inline_ = false;
        for (const OptionRow& r : rows) {
            const std::string name = r.name;
            if (arg == name || (r.alias != nullptr && arg == r.alias)) {
                row = &r;
            } else if (r.argument != nullptr && arg.compare(0, name.size() + 1, name + "=") == 0) {
                row = &r;
                value = arg.substr(name.size() + 1);
                inline_ = true;
            }
            if (row != nullptr) break;
        }
        if (row == nullptr) return "unknown option " + shown(arg);
        if (row->argument == nullptr) {
            o.*row->flag = true;
            continue;
        }
        const std::string what = row->what;
        // The next word is the value whatever it looks like: a folder may be named "-x".
        if (!inline_) {
            if (i + 1 >= argc) return std::string(row->name) + " needs " + what;
            value = argv[++i];
        }
        if (value.empty()) return std::string(row->name) + " needs " + what + ", not an empty name";
        o.*row->value = value;
    }
    return {};
}

}  // namespace launch
