#include "hostdos/format/format.hpp"

#include "hostdos/common/mtoolsrc.hpp"
#include "hostdos/common/spawn.hpp"
#include "hostdos/common/text.hpp"
#include "hostdos/format/answers.hpp"
#include "hostdos/format/fatinfo.hpp"
#include "hostdos/format/formatlog.hpp"
#include "hostdos/format/geometry.hpp"
#include "hostdos/format/image.hpp"
#include "hostdos/format/medium.hpp"
#include "hostdos/format/sysfiles.hpp"
#include "hostdos/format/tools.hpp"

#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/stat.h>

namespace hostdos {

namespace {

// What the drive itself takes, from KELTRO_CAPACITY_<letter>.
std::optional<int> driveCapacity(char drive, bool& invalid) {
    std::string name = "KELTRO_CAPACITY_";
    name += drive;
    const char* v = std::getenv(name.c_str());
    // An empty result stands both for a variable that is unset or empty and for one that cannot be
    // read, so invalid tells the caller which it was.
    invalid = false;
    if (!v || !*v) return std::nullopt;
    std::optional<int> kb = parseCapacity(v);
    if (!kb) invalid = true;
    return kb;
}

// The diskette a boot sector describes, when it is one FORMAT knows: a quick format keeps
// exactly that layout, and none other is a diskette.
const Capacity* layoutOf(const FatInfo& fat) {
    if (!fat.valid || fat.sectorSize != 512) return nullptr;
    const Capacity* c = capacityByBytes(fat.totalSectors * 512u);
    // The size alone does not settle the layout: the same number of sectors can be split over
    // other heads and tracks, and mformat would then be given the wrong geometry.
    if (!c || c->heads != fat.heads || c->sectors != fat.sectorsPerTrack) return nullptr;
    return c;
}

// The serial the new file system gets: eight hex digits from the kernel's random source,
// never the ones the diskette had. The editions take an unchanged serial for a FORMAT that
// never ran, and mtools' own choice repeats for two diskettes formatted within one second.
std::string freshSerial(const std::string& old) {
    for (uint32_t attempt = 0;; ++attempt) {
        uint32_t v = 0;
        if (getrandom(&v, sizeof v, 0) != ssize_t(sizeof v)) {
            timespec t{};
            clock_gettime(CLOCK_REALTIME, &t);
            v = uint32_t(t.tv_nsec) ^ uint32_t(t.tv_sec) * 2654435761u ^ uint32_t(getpid()) << 16 ^ attempt;
        }
        char text[9];
        std::snprintf(text, sizeof text, "%08X", unsigned(v));
        std::string upperOld = old;
        for (char& c : upperOld) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (upperOld != text) return text;
    }
}

// Expects a capital letter: 'A' becomes "a:".
std::string driveName(char d) { return std::string(1, char(d - 'A' + 'a')) + ":"; }

class DisketteFormat {
public:
    DisketteFormat(const FormatRequest& r, const MtoolsDrive& d, std::optional<int> driveKb)
        : req_(r), drive_(d), driveKb_(driveKb), letter_(driveName(r.drive)) {}
    DisketteFormat(const DisketteFormat&) = delete;
    DisketteFormat& operator=(const DisketteFormat&) = delete;
    ~DisketteFormat() {
        if (device_ >= 0) ::close(device_);
    }

    int run() {
        // Everything is checked, and every program found, before the first write.
        int code = checkMedium();
        if (code != kDone) return code;
        if (std::optional<std::string> missing = tools_.find({"mformat", "minfo", "mdir", "mlabel"}))
            return notFound(*missing, "format a diskette");
        SystemFiles sys;
        if (req_.system) {
            sys = findSystemFiles(std::getenv("KELTRO_SYSTEM_FILES"));
            // Found out before the first write: a diskette that cannot become a system
            // diskette keeps what it holds.
            if (!sys.configured)
                return hostFault(
                    "\nNo system files are configured: set KELTRO_SYSTEM_FILES to the folder that "
                    "holds them.\nThe diskette is left as it was.",
                    "no system files are configured (KELTRO_SYSTEM_FILES)");
            if (!sys.problem.empty()) return hostFault("\n" + sys.problem, sys.problem);
            if (std::optional<std::string> missing = tools_.find({"mcopy", "mattrib"}))
                return notFound(*missing, "transfer the system files");
        }
        bool quick = req_.quick;
        const Capacity* cap = nullptr;
        if (quick) {
            code = checkQuick(cap, quick);
            if (code != kDone) return code;
        }
        if (!quick) {
            std::optional<int> kb = req_.sizeKb ? req_.sizeKb : driveKb_;
            if (!kb && kind_ == MediumKind::Image)
                if (const Capacity* c = capacityByBytes(image_.size())) kb = c->kb;
            if (!kb)
                return hostFault("\nThe capacity of drive " + std::string(1, req_.drive) +
                                     ": is unknown: give /F or set KELTRO_CAPACITY_" + std::string(1, req_.drive) + ".",
                                 "the capacity of drive " + std::string(1, req_.drive) + ": is unknown");
            cap = capacityByKb(*kb);
            if (std::optional<std::string> missing = tools_.find({"mbadblocks"}))
                return notFound(*missing, "verify the diskette");
            if (kind_ == MediumKind::LegacyDevice || kind_ == MediumKind::UsbDevice) {
                const char* low = kind_ == MediumKind::LegacyDevice ? "superformat" : "ufiformat";
                if (std::optional<std::string> missing = tools_.find({low}))
                    return notFound(*missing, "format a floppy drive");
            }
        }

        // Read before anything is written: a new image starts blank.
        const std::string oldSerial = parseMinfo(onDiskette("minfo", {}, "").output).serial;
        tell(std::string(quick ? "QuickFormatting " : "Formatting ") + cap->dosName + "\n");
        code = quick ? startImage(cap->bytes(), true) : lowLevel(*cap);
        if (code != kDone) return code;
        std::vector<std::string> layout = {"-t", std::to_string(cap->tracks), "-h", std::to_string(cap->heads),
                                           "-s", std::to_string(cap->sectors), "-N", freshSerial(oldSerial)};
        if (!sys.bootSector.empty()) {
            layout.push_back("-B");
            layout.push_back(sys.bootSector);
        }
        Tool mf = onDiskette("mformat", layout, "");
        if (mf.code != 0) return toolFailed(mf, "mformat", "write the file system", writing());
        if (!quick) {
            // Read every sector back, as FORMAT verifies what it wrote.
            Tool bad = onDiskette("mbadblocks", {}, "");
            if (bad.code != 0) return toolFailed(bad, "mbadblocks", "verify the diskette", writing());
        }
        tell("Format complete.\n");

        if (req_.system) {
            code = transferSystem(sys);
            if (code != kDone) return code;
        }
        code = label();
        if (code == kDone) code = finish();
        if (code != kDone) return code;
        report();
        return kDone;
    }

private:
    int notFound(const std::string& name, const char* what) {
        std::string why = name + " was not found on PATH; it is needed to " + what + ".";
        return hostFault("\n" + why, why);
    }

    // What the tools write on, for the host's words when they fail for the host's reasons.
    std::string writing() const {
        return kind_ == MediumKind::Image ? "the new image in " + image_.folder() : drive_.file;
    }

    // What stands behind the drive: only an image of a diskette's size, an empty file or a
    // floppy drive is ever written; anything else is left alone, byte for byte.
    int checkMedium() {
        const std::string& file = drive_.file;
        kind_ = classifyMedium(file);
        if (kind_ == MediumKind::Missing) {
            std::string why = file.empty() ? "the drive names no file" : file + " does not exist";
            return terminated("\nNot ready - no diskette in drive " + std::string(1, req_.drive) + ": (" + why + ").");
        }
        // In use comes first: a device held elsewhere is refused for that, whatever it is.
        if (int code = holdDevice(); code != kDone) return code;
        if (kind_ == MediumKind::Unsupported)
            return terminated("\n" + file + " is neither a diskette image nor a floppy drive; it is left alone.");
        if (isWriteProtected(file)) return terminated("\nWrite protect error");
        if (kind_ == MediumKind::Image) {
            std::string why;
            if (!image_.open(file, why)) {
                if (image_.error() == 0) return terminated("\n" + why + "; it is left alone.");
                return hostFault("\n" + why + "; it is left alone.", hostWords(image_.error(), "opening " + file));
            }
            if (int code = refuseRecord(); code != kDone) return code;
            if (int code = refuseHeldImage(); code != kDone) return code;
            uint64_t size = image_.size();
            if (size != 0 && !capacityByBytes(size))
                return terminated("\n" + file + " is " + groupDigits(size) +
                                  " bytes long, which is no diskette's size; it is left alone.");
        }
        return kDone;
    }

    // A device that is mounted, or held for itself alone by another program, is refused;
    // else FORMAT holds it so for the whole run, so nothing can mount it meanwhile. Where the
    // drive map has mtools take it alone at each use, FORMAT lets go after the check, or no
    // tool of its own could open it.
    int holdDevice() {
        struct stat st;
        if (::stat(drive_.file.c_str(), &st) != 0 || !S_ISBLK(st.st_mode)) return kDone;
        device_ = openExclusive(drive_.file);
        if (device_ < 0 && errno == EBUSY) {
            std::string at = mountPointOf(st.st_rdev);
            std::string why = drive_.file + " is in use (" + (at.empty() ? "held by another program" : "mounted at " + at) +
                              "); it is left alone.";
            return hostFault("\n" + why, why);
        }
        if (device_ >= 0 && drive_.exclusive) {
            ::close(device_);
            device_ = -1;
        }
        return kDone;
    }

    // A user's own drive map can name the batch record as a drive; an empty record, or one
    // that has grown to a diskette's size, would pass every other check.
    int refuseRecord() {
        if (!isBatchRecord(image_.info())) return kDone;
        std::string why = image_.realPath() + " is the batch record (KELTRO_LOG); it is left alone.";
        return hostFault("\n" + why, why);
    }

    int refuseHeldImage() {
        std::string holder = imageHolder(image_.info());
        if (holder.empty()) return kDone;
        std::string why = image_.realPath() + " is in use (" + holder + "); it is left alone.";
        return hostFault("\n" + why, why);
    }

    // A tool on the diskette: an image as the descriptor FORMAT holds (the file being built,
    // or the image itself once it is in place), never by a name mtools could read otherwise;
    // a floppy drive through its letter.
    Tool onDiskette(const std::string& name, std::vector<std::string> args, const std::string& path) {
        if (kind_ == MediumKind::Image) {
            args.insert(args.begin(), {"-i", kPassedImage});
            args.push_back("::" + path);
            int fd = image_.forTool();
            if (fd < 0) {
                Tool none;
                none.code = kNotStarted;
                none.error = errno;
                return none;
            }
            Tool t = tools_.run(name, args, fd);
            ::close(fd);
            return t;
        }
        args.push_back(letter_ + path);
        return tools_.run(name, args);
    }

    int startImage(uint64_t bytes, bool copyOld) {
        if (kind_ != MediumKind::Image) return kDone;
        std::string why;
        if (!image_.begin(bytes, copyOld, why))
            return hostFault("\n" + why + ".", hostWords(image_.error(), "writing the new image in " + image_.folder()));
        building_ = true;
        return kDone;
    }

    // The new image takes the place of the old one only now that it is complete.
    int finish() {
        if (!building_) return kDone;
        std::string why;
        building_ = false;
        // A loop set up on the image since the start would go on writing the old file.
        if (int code = refuseHeldImage(); code != kDone) {
            image_.discard();
            return code;
        }
        if (!image_.commit(why))
            return hostFault("\n" + why + ".", image_.error() ? hostWords(image_.error(), "putting the new image in place of " + image_.realPath()) : why);
        return kDone;
    }

    // A quick format needs a FAT to keep; without a usable one DOS offers a full format.
    int checkQuick(const Capacity*& cap, bool& quick) {
        Tool info = onDiskette("minfo", {}, "");
        if (interruptedBy(info)) return fail(kBreak, "Break");
        // One that could not look is no judge of the diskette.
        if (info.code == kNotStarted || info.code > 128) return toolFailed(info, "minfo", "read the diskette's format");
        FatInfo existing = parseMinfo(info.output);
        cap = info.code == 0 ? layoutOf(existing) : nullptr;
        bool usable = cap && (kind_ != MediumKind::Image || image_.size() == cap->bytes());
        bool differs = usable && req_.sizeKb && cap->kb != *req_.sizeKb;
        if (usable && !differs) return kDone;
        tell(differs ? "\nExisting format differs from that specified.\n" : "\nInvalid existing format.\n");
        tell("This disk cannot be QuickFormatted.\n");
        if (!askYesNo("Proceed with Unconditional Format (Y/N)? "))
            return fail(kDeclined, std::string(differs ? "Existing format differs from that specified."
                                                       : "Invalid existing format.") +
                                       " This disk cannot be QuickFormatted.");
        quick = false;
        return kDone;
    }

    int lowLevel(const Capacity& cap) {
        // An image has no tracks to lay down, so a fresh work file of the right length takes the
        // place of the low-level format.
        if (kind_ == MediumKind::Image) return startImage(cap.bytes(), false);
        if (kind_ == MediumKind::LegacyDevice) {
            // fdutils names the density and the layout; superformat writes its own file system,
            // which mformat then replaces with the one FORMAT promises.
            std::string density = cap.kb >= 1200 ? (cap.kb == 2880 ? "ed" : "hd") : "dd";
            // 360 and 720 give "dd", 1200 and 1440 "hd", 2880 "ed". Sectors and cylinders are
            // passed as well, so that the tracks match what mformat is told afterwards.
            Tool t = tools_.run("superformat", {drive_.file, density, "sect=" + std::to_string(cap.sectors),
                                                "cyl=" + std::to_string(cap.tracks)});
            if (t.code != 0) return toolFailed(t, "superformat", "format a floppy drive");
            return kDone;
        }
        Tool t = tools_.run("ufiformat", {"-f", std::to_string(cap.kb), drive_.file});
        if (t.code != 0) return toolFailed(t, "ufiformat", "format a USB floppy drive");
        return kDone;
    }

    int transferSystem(const SystemFiles& sys) {
        // True for an image because each failure here returns before finish. A floppy drive has
        // already been formatted by now, so nothing is promised for it.
        std::string kept = kind_ == MediumKind::Image ? "\nThe diskette is left as it was." : "";
        // The files must fit in whole clusters, and in the root directory's entries.
        Tool info = onDiskette("minfo", {}, "");
        Tool dir = onDiskette("mdir", {"-a"}, "");
        FatInfo fat = parseMinfo(info.output);
        uint64_t freeBytes = 0;
        // If one of the figures cannot be had, the check is skipped and a diskette that is too
        // small shows up as a failing mcopy. A valid fat also guarantees that unit is not zero in
        // the division below.
        if (info.code == 0 && fat.valid && dir.code == 0 && parseBytesFree(dir.output, freeBytes)) {
            uint64_t need = 0, unit = fat.clusterBytes();
            for (const SystemFile& f : sys.files) {
                uint64_t size = 0;
                fileSize(f.host, size);
                // Rounds up to whole clusters: 1000 bytes in 512-byte clusters take 2, so 1024 are
                // counted.
                need += (size + unit - 1) / unit * unit;
            }
            if (need > freeBytes || sys.files.size() > size_t(fat.rootEntries))
                return terminated("\nThe system files do not fit on this diskette: they take " + groupDigits(need) +
                                  " bytes, it has " + groupDigits(freeBytes) + " bytes free." + kept);
        }
        for (const SystemFile& f : sys.files) {
            Tool copy = onDiskette("mcopy", {f.host}, f.name);
            // Has to come before the general failure test, which would report a break as a file
            // that could not be transferred.
            if (interruptedBy(copy)) return fail(kBreak, "Break");
            if (copy.code != 0)
                return terminated("\n" + f.name + " could not be transferred: " + lastWords(copy.output) + kept);
            // The attributes are set in a second step because mattrib needs the file to be on the
            // diskette already.
            if (f.hidden) {
                Tool attr = onDiskette("mattrib", {"+h", "+s", "+r"}, f.name);
                if (attr.code != 0) return toolFailed(attr, "mattrib", "mark the system files");
            }
        }
        tell("System transferred\n");
        return kDone;
    }

    int label() {
        std::string text = req_.label ? *req_.label : askVolumeLabel();
        if (text.empty()) return kDone;
        Tool t = onDiskette("mlabel", {}, text);
        if (interruptedBy(t)) return fail(kBreak, "Break");
        if (t.code != 0) tell("The volume label could not be written.\n");
        return kDone;
    }

    void report() {
        Tool info = onDiskette("minfo", {}, "");
        FatInfo fat = parseMinfo(info.output);
        Tool dir = onDiskette("mdir", {"-a"}, "");
        uint64_t freeBytes = 0;
        if (info.code != 0 || !fat.valid || dir.code != 0 || !parseBytesFree(dir.output, freeBytes)) return;
        tell(closingFigures(fat, freeBytes));
    }

    const FormatRequest& req_;
    const MtoolsDrive& drive_;
    std::optional<int> driveKb_;
    std::string letter_;
    MediumKind kind_ = MediumKind::Missing;
    ImageFile image_;
    int device_ = -1;  // a floppy device, held for this run alone
    // True from startImage until finish; it decides whether tools work on the new file or on the
    // real image.
    bool building_ = false;
    Tools tools_;
};

int runDiskettes(const FormatRequest& req, MtoolsDrive& drive) {
    if (!req.error.empty()) {
        tell(req.error + "\n");
        return fail(kFatal, req.error);
    }
    drive = findMtoolsDrive(req.drive);
    noteInterruptedMedium(drive.file);
    if (!drive.defined) {
        if (!drive.problem.empty()) return hostFault("\n" + drive.problem + ".", "the drive map: " + drive.problem);
        tell("Invalid drive specification\n");
        tell("Drive " + std::string(1, req.drive) + ": is not in the mtools drive map (MTOOLSRC, ~/.mtoolsrc, /etc/mtools.conf).\n");
        return fail(kFatal, "Invalid drive specification");
    }
    if (!drive.problem.empty())
        return hostFault("\nDrive " + std::string(1, req.drive) + ": cannot be formatted as mtools would use it: " + drive.problem + ".",
                         "the drive map: drive " + std::string(1, req.drive) + ": " + drive.problem);
    bool invalid = false;
    std::optional<int> driveKb = driveCapacity(req.drive, invalid);
    if (invalid) {
        std::string why = "KELTRO_CAPACITY_" + std::string(1, req.drive) + " is not a diskette capacity (360, 720, 1200, 1440).";
        tell(why + "\n");
        return fail(kFatal, why);
    }
    if (req.sizeKb && driveKb && !driveSupports(*driveKb, *req.sizeKb)) {
        tell("Parameters not supported by drive.\n");
        return fail(kFatal, "Parameters not supported by drive.");
    }
    while (true) {
        tell("Insert new diskette for drive " + std::string(1, req.drive) + ":\nand press ENTER when ready...");
        std::string ignored;
        if (!readAnswer(ignored)) tell("\n");
        int code = DisketteFormat(req, drive, driveKb).run();
        if (code != kDone) return code;
        if (!askYesNo("\nFormat another (Y/N)? ")) return kDone;
    }
}

}  // namespace

FormatOutcome runFormat(const FormatRequest& req) {
    FormatOutcome outcome;
    MtoolsDrive drive;
    outcome.code = runDiskettes(req, drive);
    outcome.medium = drive.file;
    // A reason is given for each code other than kDone, with a general phrase where no step has
    // recorded one.
    if (outcome.code != kDone) outcome.reason = failureReason().empty() ? "Format terminated" : failureReason();
    return outcome;
}

}  // namespace hostdos
