/*
 * Tells from stat and sysfs what lies behind a path, and answers whether it may be written,
 * whether a loop device or a mount holds it, and whether it is the batch record. The functions
 * share no state and read the file system anew on each call, so an answer holds just for the
 * moment it was given. imageHolder calls mountPointOf to add where a loop is mounted. The root
 * parameters prefix the /sys and /proc paths alone; a loop's backing file is looked up under the
 * path sysfs gives.
 */
#include "hostdos/format/medium.hpp"

#include "hostdos/common/samefile.hpp"
#include "hostdos/common/text.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <sstream>
#include <vector>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace hostdos {

MediumKind classifyMedium(const std::string& path, const std::string& sysfsRoot) {
    struct stat st;
    // stat follows links, so a link to an image counts as an image and a dangling one as missing.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return MediumKind::Missing;
    if (S_ISREG(st.st_mode)) return MediumKind::Image;
    if (!S_ISBLK(st.st_mode)) return MediumKind::Unsupported;
    unsigned maj = ::major(st.st_rdev), min = ::minor(st.st_rdev);
    if (maj == 2) return MediumKind::LegacyDevice;
    std::string node = sysfsRoot + "/dev/block/" + std::to_string(maj) + ":" + std::to_string(min);
    char buf[PATH_MAX];
    // The sysfs entry is a link; resolved, its path names the buses the device hangs on, which the
    // "/usb" test below needs.
    if (!::realpath(node.c_str(), buf)) return MediumKind::Unsupported;
    std::string device = buf;
    // A partition's removable flag sits on its parent disk.
    std::ifstream removable(device + "/removable");
    if (!removable) removable.open(device + "/../removable");
    // Stays '0' when neither file can be read, so a device with an unknown flag is refused.
    char flag = '0';
    removable >> flag;
    // Both are needed: a USB disk that reports 0 is fixed storage and stays unsupported.
    if (device.find("/usb") != std::string::npos && flag == '1') return MediumKind::UsbDevice;
    return MediumKind::Unsupported;
}

bool isWriteProtected(const std::string& path) {
    struct stat st;
    // A file that cannot be examined counts as protected.
    if (::stat(path.c_str(), &st) != 0) return true;
    struct statvfs fs;
    if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return true;
    // For root one write bit of any class is enough: 0444 is protected, 0644 is not.
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0;
    return ::access(path.c_str(), W_OK) != 0;
}

namespace {

// A mount table field with its octal escapes (\040 for a blank) undone.
std::string unescaped(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // \040 gives 0*64 + 4*8 + 0 = 32, a blank. The first digit ends at 3 because \377 is 255,
        // the largest byte.
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

}  // namespace

std::string mountPointOf(dev_t device, const std::string& root) {
    std::ifstream table(root + "/proc/self/mountinfo");
    std::string want = std::to_string(::major(device)) + ":" + std::to_string(::minor(device));
    std::string line;
    while (std::getline(table, line)) {
        // id parent major:minor root mount-point ...
        std::istringstream fields(line);
        std::string id, parent, numbers, from, at;
        if (fields >> id >> parent >> numbers >> from >> at && numbers == want) return unescaped(at);
    }
    return {};
}

std::string imageHolder(const struct stat& image, const std::string& root) {
    std::string blocks = root + "/sys/block";
    DIR* dir = ::opendir(blocks.c_str());
    if (!dir) return {};
    std::vector<std::string> holders;
    while (const dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.compare(0, 4, "loop") != 0) continue;
        std::string backing = firstLine(blocks + "/" + name + "/loop/backing_file");
        struct stat st;
        // Device and inode are compared, not names, so a link or second name of the image still
        // matches.
        if (backing.empty() || ::stat(backing.c_str(), &st) != 0 || st.st_dev != image.st_dev || st.st_ino != image.st_ino)
            continue;
        std::string holder = "the file behind /dev/" + name;
        unsigned maj = 0, min = 0;
        // Without readable numbers the loop is still reported, just with no mount point.
        if (std::sscanf(firstLine(blocks + "/" + name + "/dev").c_str(), "%u:%u", &maj, &min) == 2)
            if (std::string at = mountPointOf(::makedev(maj, min), root); !at.empty()) holder += ", mounted at " + at;
        holders.push_back(holder);
    }
    ::closedir(dir);
    // readdir promises no order; sorting keeps the message the same from run to run.
    std::sort(holders.begin(), holders.end());
    std::string all;
    for (const std::string& h : holders) all += (all.empty() ? "" : "; ") + h;
    return all;
}

bool isBatchRecord(const struct stat& file) {
    const char* record = std::getenv("KELTRO_LOG");
    struct stat st;
    // Any name the variable holds, even one the record's own rules would not write through:
    // the user meant that file as the record, not as a diskette.
    if (!record || !*record || ::stat(record, &st) != 0) return false;
    return sameFile(st, file);
}

int openExclusive(const std::string& device) {
    // Non-blocking: a drive without a diskette still opens, and the tools say not ready.
    return ::open(device.c_str(), O_RDWR | O_EXCL | O_NONBLOCK | O_CLOEXEC);
}

bool fileSize(const std::string& path, uint64_t& size) {
    struct stat st;
    // On failure size keeps the caller's value.
    if (::stat(path.c_str(), &st) != 0) return false;
    size = uint64_t(st.st_size);
    return true;
}

}  // namespace hostdos
