/*
 * Sorts a path by its stat type and asks sysfs only about block devices outside major 2. The write
 * check and the size make stat calls of their own, so each answer holds for the moment it is
 * asked.
 */
#include "hostdos/format/medium.hpp"

#include <climits>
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
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return MediumKind::Missing;
    if (S_ISREG(st.st_mode)) return MediumKind::Image;
    if (!S_ISBLK(st.st_mode)) return MediumKind::Unsupported;
    unsigned maj = ::major(st.st_rdev), min = ::minor(st.st_rdev);
    if (maj == 2) return MediumKind::LegacyDevice;
    // sysfs lists block devices by number: major 8, minor 16 is dev/block/8:16, a link whose
    // resolved path shows the bus.
    std::string node = sysfsRoot + "/dev/block/" + std::to_string(maj) + ":" + std::to_string(min);
    char buf[PATH_MAX];
    if (!::realpath(node.c_str(), buf)) return MediumKind::Unsupported;
    std::string device = buf;
    // A partition's removable flag sits on its parent disk.
    std::ifstream removable(device + "/removable");
    if (!removable) removable.open(device + "/../removable");
    // Stays '0' when neither file can be read, so such a device comes out as Unsupported.
    char flag = '0';
    removable >> flag;
    if (device.find("/usb") != std::string::npos && flag == '1') return MediumKind::UsbDevice;
    return MediumKind::Unsupported;
}

bool isWriteProtected(const std::string& path) {
    struct stat st;
    // A path that cannot be examined counts as protected.
    if (::stat(path.c_str(), &st) != 0) return true;
    struct statvfs fs;
    if (::statvfs(path.c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY)) return true;
    if (::geteuid() == 0) return (st.st_mode & 0222) == 0;
    return ::access(path.c_str(), W_OK) != 0;
}

bool fileSize(const std::string& path, uint64_t& size) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    size = uint64_t(st.st_size);
    return true;
}

}  // namespace hostdos
