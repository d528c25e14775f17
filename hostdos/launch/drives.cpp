#include "hostdos/launch/drives.hpp"

#include "hostdos/launch/folder.hpp"
#include "hostdos/common/mtoolsrc.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace launch {
namespace {

std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

long number(const std::string& file) {
    std::string text = firstLine(file);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    return (text.empty() || end == text.c_str()) ? -1 : value;
}

// The legacy drive types the floppy controller's CMOS entry gives.
void legacyType(long cmos, FloppyDevice& d) {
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

// A block device in sysfs (its folder under /sys/block) that is a floppy drive.
bool floppyAt(const std::string& sys, const std::string& name, const std::string& root, FloppyDevice& d) {
    d = FloppyDevice{};
    d.node = root + "/dev/" + name;
    if (name.compare(0, 2, "fd") == 0) {
        legacyType(number(sys + "/device/cmos"), d);
        d.tool = "superformat (fdutils)";
        return true;
    }
    if (name.compare(0, 2, "sd") != 0 || number(sys + "/removable") != 1) return false;
    long sectors = number(sys + "/size");
    if (!floppySectors(sectors)) return false;
    d.usb = true;
    d.drive = "3.5\", holding a " + std::string(sectors == 2880 ? "1.44 MB" : sectors == 2400 ? "1.2 MB"
                                                                          : sectors == 1440   ? "720 KB"
                                                                                              : "360 KB") +
              " diskette";
    d.formats = "720K and 1.44M";
    d.tool = "ufiformat";
    return true;
}

constexpr long diskettes[] = {0, 368640, 737280, 1228800, 1474560};

}  // namespace

std::vector<FloppyDevice> listFloppies(const std::string& root) {
    std::vector<FloppyDevice> found;
    std::string blocks = root + "/sys/block";
    DIR* dir = ::opendir(blocks.c_str());
    if (dir == nullptr) return found;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    ::closedir(dir);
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
    if (::realpath(path.c_str(), resolved) == nullptr) return path + ": " + std::strerror(errno);
    canonical = resolved;
    struct stat st {};
    if (::stat(resolved, &st) != 0) return path + ": " + std::strerror(errno);
    if (S_ISREG(st.st_mode)) {
        for (long size : diskettes) {
            if (st.st_size == size) return {};
        }
        return path + " is " + std::to_string(st.st_size) + " bytes, not a diskette image (360K, 720K, 1.2M or 1.44M, or an empty file)";
    }
    if (!S_ISBLK(st.st_mode)) return path + " is " + describe(st) + ", not a diskette image or a floppy drive";
    // The device's own folder in sysfs tells what it is; a partition has a "partition" entry.
    std::string sys = root + "/sys/dev/block/" + std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev));
    char real[PATH_MAX];
    FloppyDevice d;
    if (::realpath(sys.c_str(), real) != nullptr && ::access((std::string(real) + "/partition").c_str(), F_OK) != 0) {
        std::string name = std::strrchr(real, '/') + 1;
        if (floppyAt(real, name, root, d)) return {};
    }
    return path + " is a block device but not a floppy drive (keltro-run --list-drives shows the floppy drives)";
}

}  // namespace launch
