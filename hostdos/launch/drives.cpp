#include "hostdos/launch/drives.hpp"

#include "hostdos/format/geometry.hpp"
#include "hostdos/launch/folder.hpp"
#include "hostdos/common/mtoolsrc.hpp"
#include "hostdos/common/text.hpp"
#include "hostdos/launch/shown.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace launch {
namespace {

// A sysfs number (decimal, or hexadecimal for the USB descriptors' codes); -1 when absent.
long number(const std::string& file, int base = 10) {
    std::string text = hostdos::firstLine(file);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, base);
    return (text.empty() || end == text.c_str()) ? -1 : value;
}

// The legacy drive types the floppy controller's CMOS entry gives.
void legacyType(long cmos, FloppyDevice& d) {
    // An unreadable entry arrives as -1 and takes the default with the other unlisted values.
    switch (cmos) {
    case 1: d.drive = "5.25\" 360 KB", d.formats = "360K"; break;
    case 2: d.drive = "5.25\" 1.2 MB", d.formats = "360K and 1.2M"; break;
    case 3: d.drive = "3.5\" 720 KB", d.formats = "720K"; break;
    case 4: d.drive = "3.5\" 1.44 MB", d.formats = "720K and 1.44M"; break;
    case 5:
    case 6: d.drive = "3.5\" 2.88 MB", d.formats = "720K and 1.44M"; break;
    default: d.drive = "of unknown type", d.formats = "what the drive takes (360K, 720K, 1.2M, 1.44M)"; break;
    }
}

// 512-byte sectors of the diskettes a USB floppy drive reports.
bool floppySectors(long sectors) { return sectors == 720 || sectors == 1440 || sectors == 2400 || sectors == 2880; }

// The USB interface a SCSI disk hangs from: the nearest folder above its device in sysfs that
// has a bInterfaceSubClass. Empty when it is no USB device.
std::string usbInterface(const std::string& sys) {
    char real[PATH_MAX];
    if (::realpath((sys + "/device").c_str(), real) == nullptr) return {};
    for (std::string at = real; at.size() > 1; at.erase(at.rfind('/'))) {
        if (::access((at + "/bInterfaceSubClass").c_str(), R_OK) == 0) return at;
    }
    return {};
}

// A USB floppy drive is known by what it says of itself, diskette or not: a removable SCSI
// direct-access device (type 0) on a USB mass-storage interface (class 08) of the UFI
// subclass (04), the one the USB floppy drives speak and ufiformat talks to. A drive that
// says only "SCSI transparent" (subclass 06), as card readers and sticks do too, is taken
// for a floppy drive only while it holds a diskette of a floppy's size.
bool usbFloppy(const std::string& sys, long sectors, bool& ufi) {
    if (number(sys + "/removable") != 1 || number(sys + "/device/type") > 0) return false;
    const std::string usb = usbInterface(sys);
    ufi = !usb.empty() && number(usb + "/bInterfaceClass", 16) == 0x08 && number(usb + "/bInterfaceSubClass", 16) == 0x04;
    return ufi || floppySectors(sectors);
}

// A block device in sysfs (its folder under /sys/block) that is a floppy drive.
bool floppyAt(const std::string& sys, const std::string& name, const std::string& root, FloppyDevice& d) {
    d = FloppyDevice{};
    d.node = root + "/dev/" + name;
    if (name.compare(0, 2, "fd") == 0) {
        legacyType(number(sys + "/device/cmos"), d);
        d.tool = "superformat (fdutils)";
        return true;
    }
    const long sectors = number(sys + "/size");
    bool ufi = false;
    if (name.compare(0, 2, "sd") != 0 || !usbFloppy(sys, sectors, ufi)) return false;
    d.usb = true;
    d.drive = sectors == 2880   ? "3.5\", holding a 1.44 MB diskette"
              : sectors == 2400 ? "3.5\", holding a 1.2 MB diskette"
              : sectors == 1440 ? "3.5\", holding a 720 KB diskette"
              : sectors == 720  ? "3.5\", holding a 360 KB diskette"
              : sectors <= 0    ? "3.5\", empty or holding an unformatted diskette"
                                : "3.5\", holding a medium of " + std::to_string(sectors / 2) + " KB";
    d.formats = "720K and 1.44M";
    d.tool = "ufiformat";
    // ufiformat talks to the drive through its SCSI generic device, which the sg module makes.
    if (::access((sys + "/device/scsi_generic").c_str(), F_OK) != 0) d.tool += " (which needs the sg module: modprobe sg)";
    return true;
}

// The kernel's own file systems: their files show as regular and mostly empty, so they would
// pass for a blank image (/proc/self/mem, /proc/sys/...), yet writing one writes into a
// process or the kernel's settings. By the file system, not the path: proc may be mounted
// anywhere, and a link may lead there from anywhere.
bool onKernelFileSystem(const char* path) {
    struct statfs fs {};
    if (::statfs(path, &fs) != 0) return false;
    constexpr unsigned long kernels[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0xcafe4a11,  // bpf
        0xde5e81e4,  // efivarfs
        0x62656570,  // configfs
    };
    return std::find(std::begin(kernels), std::end(kernels), static_cast<unsigned long>(fs.f_type)) != std::end(kernels);
}

}  // namespace

std::vector<FloppyDevice> listFloppies(const std::string& root) {
    std::vector<FloppyDevice> found;
    std::string blocks = root + "/sys/block";
    DIR* dir = ::opendir(blocks.c_str());
    // A sysfs folder that cannot be opened gives an empty list, the same as a machine with no
    // floppy drive.
    if (dir == nullptr) return found;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting keeps the list the same from run to run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        FloppyDevice d;
        if (floppyAt(blocks + "/" + name, name, root, d)) found.push_back(d);
    }
    return found;
}

// FORMAT, the interpreter's DIR and the launcher read mtools' file names by one rule.
std::string mapPathProblem(const std::string& path) { return hostdos::mapFileProblem(path); }

std::string notADiskette(const std::string& path, const std::string& root, std::string& canonical) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) return shown(path) + ": " + std::strerror(errno);
    canonical = resolved;
    struct stat st {};
    if (::stat(resolved, &st) != 0) return shown(path) + ": " + std::strerror(errno);
    if (S_ISREG(st.st_mode)) {
        if (onKernelFileSystem(resolved)) return shown(path) + " is a file of the kernel's (" + shown(resolved) + "), not a diskette image";
        if (st.st_size == 0 || hostdos::capacityByBytes(static_cast<uint64_t>(st.st_size)) != nullptr) return {};
        return shown(path) + " is " + std::to_string(st.st_size) +
               " bytes, not a diskette image (160K, 180K, 320K, 360K, 720K, 1.2M, 1.44M or 2.88M, or an empty file)";
    }
    if (!S_ISBLK(st.st_mode)) return shown(path) + " is " + describe(st) + ", not a diskette image or a floppy drive";
    // The device's own folder in sysfs tells what it is; a partition has a "partition" entry.
    std::string sys = root + "/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
    char real[PATH_MAX];
    FloppyDevice d;
    if (::realpath(sys.c_str(), real) != nullptr && ::access((std::string(real) + "/partition").c_str(), F_OK) != 0) {
        std::string name = std::strrchr(real, '/') + 1;
        if (floppyAt(real, name, root, d)) return {};
    }
    return shown(path) + " is a block device but not a floppy drive (keltro-run --list-drives shows the floppy drives)";
}

std::string driveMap(const char* edition, const std::vector<DrivePath>& drives) {
    std::string map = std::string("# Written by keltro-run for ") + edition + " at each start: each image file is the diskette in its drive.\n";
    for (const DrivePath& d : drives) map += std::string("drive ") + d.letter + ": file=\"" + d.path + "\"\n";
    return map;
}

std::string sharedDiskettes(const std::vector<DrivePath>& drives) {
    struct Seen {
        char letter;
        dev_t dev;
        ino_t ino;
        dev_t rdev;
    };
    std::vector<Seen> seen;
    for (const DrivePath& d : drives) {
        struct stat st {};
        if (::stat(d.path.c_str(), &st) != 0) continue;
        const std::string name = std::string(1, static_cast<char>(d.letter & ~0x20)) + ":";
        for (const Seen& s : seen) {
            const bool same = S_ISBLK(st.st_mode) ? st.st_rdev == s.rdev : st.st_dev == s.dev && st.st_ino == s.ino;
            if (same) {
                return std::string(1, static_cast<char>(s.letter & ~0x20)) + ": and " + name + " are the same diskette (" + shown(d.path) +
                       "); give each drive a file or device of its own";
            }
        }
        if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            return "the image of " + name + ", " + shown(d.path) + ", has " + std::to_string(st.st_nlink) +
                   " names (hard links): FORMAT puts each new diskette in place under one name, so the others would keep "
                   "the old one; give a copy of its own (cp), or remove the other names";
        }
        seen.push_back({d.letter, st.st_dev, st.st_ino, S_ISBLK(st.st_mode) ? st.st_rdev : static_cast<dev_t>(-1)});
    }
    return {};
}

}  // namespace launch
