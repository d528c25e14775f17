#include "hostdos/format/format.hpp"

#include "hostdos/common/mtoolsrc.hpp"
#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"
#include "hostdos/format/answers.hpp"
#include "hostdos/format/fatinfo.hpp"
#include "hostdos/format/geometry.hpp"
#include "hostdos/format/medium.hpp"
#include "hostdos/format/sysfiles.hpp"

#include <csignal>
#include <cstdlib>

namespace hostdos {

namespace {

constexpr int kDone = 0, kBreak = 3, kFatal = 4, kDeclined = 5;

struct Failure {
    int code;
};

int terminated(std::string_view why) {
    say(why);
    say("\nFormat terminated.\n");
    return kFatal;
}

// One mtools (or fdutils) program, its output kept for the message when it fails.
struct Tool {
    int code = kNotStarted;
    std::string output;
    bool missing = false;
};

Tool runTool(const std::string& name, std::vector<std::string> args) {
    Tool t;
    std::optional<std::string> path = findTool(name);
    if (!path) {
        t.missing = true;
        return t;
    }
    args.insert(args.begin(), name);
    t.code = runCollect(*path, args, t.output);
    return t;
}

bool interruptedBy(const Tool& t) { return t.code == 128 + SIGINT; }

// The message for a tool that did not do its part.
int toolFailed(const Tool& t, const std::string& name, std::string_view what) {
    if (interruptedBy(t)) return kBreak;
    if (t.missing) return terminated(name + " was not found on PATH; it is needed to " + std::string(what) + ".");
    std::string out = t.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // mbadblocks draws progress with carriage returns; keep only its last words.
    size_t cr = out.find_last_of('\r');
    if (cr != std::string::npos) out = out.substr(cr + 1);
    if (!out.empty()) say(out + "\n");
    return terminated("Invalid media or Track 0 bad - disk unusable.");
}

std::string driveName(char d) { return std::string(1, char(d - 'A' + 'a')) + ":"; }

std::string rightAligned(const std::string& number, size_t width) {
    return number.size() >= width ? number : std::string(width - number.size(), ' ') + number;
}

// What the drive itself takes, from KELTRO_CAPACITY_<letter>.
std::optional<int> driveCapacity(char drive, bool& invalid) {
    std::string name = "KELTRO_CAPACITY_";
    name += drive;
    const char* v = std::getenv(name.c_str());
    invalid = false;
    if (!v || !*v) return std::nullopt;
    std::optional<int> kb = parseCapacity(v);
    if (!kb) invalid = true;
    return kb;
}

class DisketteFormat {
public:
    DisketteFormat(const FormatRequest& r, const MtoolsDrive& d, std::optional<int> driveKb)
        : req_(r), drive_(d), driveKb_(driveKb), letter_(driveName(r.drive)) {}

    int run() {
        MediumKind kind = classifyMedium(drive_.file);
        if (kind == MediumKind::Missing) {
            std::string why = drive_.file.empty() ? "the drive names no file"
                                                   : drive_.file + " does not exist";
            return terminated("\nNot ready - no diskette in drive " + std::string(1, req_.drive) + ": (" + why + ").");
        }
        if (kind == MediumKind::Unsupported)
            return terminated("\n" + drive_.file + " is neither a diskette image nor a floppy drive; it is left alone.");
        if (isWriteProtected(drive_.file)) return terminated("\nWrite protect error");

        SystemFiles sys;
        if (req_.system) {
            sys = findSystemFiles(std::getenv("KELTRO_SYSTEM_FILES"));
            if (sys.configured && !sys.problem.empty()) return terminated("\n" + sys.problem);
        }

        bool quick = req_.quick;
        FatInfo existing;
        if (quick) {
            int code = checkQuick(kind, existing, quick);
            if (code != kDone) return code;
        }
        const Capacity* cap = nullptr;
        if (!quick) {
            std::optional<int> kb = req_.sizeKb ? req_.sizeKb : driveKb_;
            uint64_t size = 0;
            if (!kb && kind == MediumKind::Image && fileSize(drive_.file, size))
                if (const Capacity* c = capacityByBytes(size)) kb = c->kb;
            if (!kb)
                return terminated("\nThe capacity of drive " + std::string(1, req_.drive) +
                                  ": is unknown: give /F or set KELTRO_CAPACITY_" + std::string(1, req_.drive) + ".");
            cap = capacityByKb(*kb);
        }

        std::vector<std::string> layout;
        if (quick) {
            const Capacity* same = capacityByLayout(existing.tracks(), existing.sectorsPerTrack);
            say("QuickFormatting " + std::string(same ? same->dosName : "diskette") + "\n");
            layout = {"-t", std::to_string(existing.tracks()), "-h", std::to_string(existing.heads), "-s",
                      std::to_string(existing.sectorsPerTrack)};
        } else {
            say("Formatting " + std::string(cap->dosName) + "\n");
            int code = lowLevel(kind, *cap);
            if (code != kDone) return code;
            layout = {"-t", std::to_string(cap->tracks), "-h", std::to_string(cap->heads), "-s",
                      std::to_string(cap->sectors)};
        }
        if (!sys.bootSector.empty()) {
            layout.push_back("-B");
            layout.push_back(sys.bootSector);
        }
        layout.push_back(letter_);
        Tool mf = runTool("mformat", layout);
        if (mf.code != 0) return toolFailed(mf, "mformat", "write the file system");
        if (!quick) {
            // Read every sector back, as FORMAT verifies what it wrote.
            Tool bad = runTool("mbadblocks", {letter_});
            if (bad.code != 0) return toolFailed(bad, "mbadblocks", "verify the diskette");
        }
        say("Format complete.\n");

        if (req_.system) {
            int code = transferSystem(sys);
            if (code != kDone) return code;
        }
        int code = label();
        if (code != kDone) return code;
        report();
        return kDone;
    }

private:
    // A quick format needs a FAT to keep; without a usable one DOS offers a full format.
    int checkQuick(MediumKind kind, FatInfo& existing, bool& quick) {
        Tool info = runTool("minfo", {letter_});
        if (interruptedBy(info)) return kBreak;
        if (info.missing) return toolFailed(info, "minfo", "read the existing format");
        existing = parseMinfo(info.output);
        bool usable = info.code == 0 && existing.valid && existing.tracks() > 0;
        uint64_t size = 0;
        if (usable && kind == MediumKind::Image && fileSize(drive_.file, size))
            usable = size == existing.totalSectors * uint64_t(existing.sectorSize);
        bool differs = false;
        if (usable && req_.sizeKb) {
            const Capacity* same = capacityByLayout(existing.tracks(), existing.sectorsPerTrack);
            differs = !same || same->kb != *req_.sizeKb;
        }
        if (usable && !differs) return kDone;
        say(differs ? "\nExisting format differs from that specified.\n" : "\nInvalid existing format.\n");
        say("This disk cannot be QuickFormatted.\n");
        if (!askYesNo("Proceed with Unconditional Format (Y/N)? ")) return kDeclined;
        quick = false;
        return kDone;
    }

    int lowLevel(MediumKind kind, const Capacity& cap) {
        if (kind == MediumKind::Image) {
            if (!blankImage(drive_.file, cap.bytes()))
                return terminated("\nThe image " + drive_.file + " could not be made " +
                                  groupDigits(cap.bytes()) + " bytes long.");
            return kDone;
        }
        if (kind == MediumKind::LegacyDevice) {
            // fdutils names the density and the layout; superformat writes its own file system,
            // which mformat then replaces with the one FORMAT promises.
            std::string density = cap.kb >= 1200 ? (cap.kb == 2880 ? "ed" : "hd") : "dd";
            Tool t = runTool("superformat", {drive_.file, density, "sect=" + std::to_string(cap.sectors),
                                             "cyl=" + std::to_string(cap.tracks)});
            if (t.code != 0) return toolFailed(t, "superformat", "format a floppy drive");
            return kDone;
        }
        Tool t = runTool("ufiformat", {"-f", std::to_string(cap.kb), drive_.file});
        if (t.code != 0) return toolFailed(t, "ufiformat", "format a USB floppy drive");
        return kDone;
    }

    int transferSystem(const SystemFiles& sys) {
        if (!sys.configured)
            return terminated("\nNo system files are configured: set KELTRO_SYSTEM_FILES to the folder that "
                              "holds them.\nThe diskette is formatted, but it is not a system diskette.");
        for (const SystemFile& f : sys.files) {
            Tool copy = runTool("mcopy", {f.host, letter_ + f.name});
            if (copy.code != 0) return toolFailed(copy, "mcopy", "transfer the system files");
            if (f.hidden) {
                Tool attr = runTool("mattrib", {"+h", "+s", "+r", letter_ + f.name});
                if (attr.code != 0) return toolFailed(attr, "mattrib", "mark the system files");
            }
        }
        say("System transferred\n");
        return kDone;
    }

    int label() {
        std::string text;
        if (req_.label) {
            text = *req_.label;
        } else {
            while (true) {
                say("\nVolume label (11 characters, ENTER for none)? ");
                if (!readAnswer(text)) {
                    say("\n");
                    text.clear();
                    break;
                }
                text = upper(text);
                FormatRequest probe = parseFormatArgs({"A:/V:" + text});
                if (text.empty() || probe.error.empty()) break;
                say("Invalid characters in volume label\n");
            }
        }
        if (text.empty()) return kDone;
        Tool t = runTool("mlabel", {letter_ + text});
        if (interruptedBy(t)) return kBreak;
        if (t.code != 0) say("The volume label could not be written.\n");
        return kDone;
    }

    void report() {
        Tool info = runTool("minfo", {letter_});
        FatInfo fat = parseMinfo(info.output);
        Tool dir = runTool("mdir", {"-a", letter_});
        uint64_t freeBytes = 0;
        if (info.code != 0 || !fat.valid || dir.code != 0 || !parseBytesFree(dir.output, freeBytes)) return;
        uint64_t total = fat.clusters() * fat.clusterBytes();
        say("\n" + rightAligned(groupDigits(total), 12) + " bytes total disk space\n");
        if (total > freeBytes)
            say(rightAligned(groupDigits(total - freeBytes), 12) + " bytes used by system\n");
        say(rightAligned(groupDigits(freeBytes), 12) + " bytes available on disk\n\n");
        say(rightAligned(groupDigits(fat.clusterBytes()), 12) + " bytes in each allocation unit.\n");
        say(rightAligned(groupDigits(freeBytes / fat.clusterBytes()), 12) + " allocation units available on disk.\n");
        if (fat.serial.size() == 8)
            say("\nVolume Serial Number is " + fat.serial.substr(0, 4) + "-" + fat.serial.substr(4) + "\n");
    }

    const FormatRequest& req_;
    const MtoolsDrive& drive_;
    std::optional<int> driveKb_;
    std::string letter_;
};

}  // namespace

int runFormat(const FormatRequest& req) {
    if (!req.error.empty()) {
        say(req.error + "\n");
        return kFatal;
    }
    MtoolsDrive drive = findMtoolsDrive(req.drive);
    if (!drive.defined) {
        say("Invalid drive specification\n");
        say("Drive " + std::string(1, req.drive) + ": is not in the mtools drive map (MTOOLSRC, ~/.mtoolsrc, /etc/mtools.conf).\n");
        return kFatal;
    }
    bool invalid = false;
    std::optional<int> driveKb = driveCapacity(req.drive, invalid);
    if (invalid) {
        say("KELTRO_CAPACITY_" + std::string(1, req.drive) + " is not a diskette capacity (360, 720, 1200, 1440).\n");
        return kFatal;
    }
    if (req.sizeKb && driveKb && !driveSupports(*driveKb, *req.sizeKb)) {
        say("Parameters not supported by drive.\n");
        return kFatal;
    }
    while (true) {
        say("Insert new diskette for drive " + std::string(1, req.drive) + ":\nand press ENTER when ready...");
        std::string ignored;
        if (!readAnswer(ignored)) say("\n");
        int code = DisketteFormat(req, drive, driveKb).run();
        if (code != kDone) return code;
        if (!askYesNo("\nFormat another (Y/N)? ")) return kDone;
    }
}

}  // namespace hostdos
