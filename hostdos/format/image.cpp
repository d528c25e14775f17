#include "hostdos/format/image.hpp"

#include "hostdos/common/samefile.hpp"
#include "hostdos/common/stale.hpp"

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

namespace hostdos {

namespace {

// The path of the image being built, for removeUnfinishedImage; set only while one exists.
char pendingPath[PATH_MAX + 64];
volatile sig_atomic_t pending = 0;

constexpr const char* kMark = ".formatting-";
constexpr size_t kSuffix = 6;

std::string randomSuffix() {
    // A test seam, and nothing more: with the name known beforehand a test can plant a file
    // or a link there and see it refused and kept (the create is O_EXCL and O_NOFOLLOW).
    if (const char* fixed = std::getenv("KELTRO_FORMAT_TEST_SUFFIX"); fixed && std::strlen(fixed) == kSuffix)
        return fixed;
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kSuffix] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes))
        for (size_t i = 0; i < kSuffix; ++i) bytes[i] = static_cast<unsigned char>(::rand());
    std::string s;
    for (unsigned char b : bytes) s += digits[b % (sizeof digits - 1)];
    return s;
}

bool copyAll(int from, int to, uint64_t bytes) {
    char buf[65536];
    uint64_t done = 0;
    while (done < bytes) {
        ssize_t n = ::pread(from, buf, sizeof buf, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the old file ended before the wanted number of bytes was read, which fails
        // the copy.
        if (n <= 0) return false;
        for (ssize_t w = 0; w < n;) {
            ssize_t m = ::pwrite(to, buf + w, size_t(n - w), off_t(done) + w);
            if (m < 0 && errno == EINTR) continue;
            if (m <= 0) return false;
            w += m;
        }
        done += uint64_t(n);
    }
    return true;
}

}  // namespace

std::string ImageFile::fault(const std::string& what) {
    error_ = errno;
    return what + ": " + std::strerror(error_);
}

void removeUnfinishedImage() {
    if (pending) ::unlink(pendingPath);
}

ImageFile::~ImageFile() {
    // Must come before dir_ is closed, since it unlinks relative to it; after a successful commit
    // it does nothing.
    discard();
    if (old_fd_ >= 0) ::close(old_fd_);
    if (dir_ >= 0) ::close(dir_);
}

bool ImageFile::open(const std::string& path, std::string& why) {
    error_ = 0;
    char buf[PATH_MAX];
    if (!::realpath(path.c_str(), buf)) {
        why = fault(path);
        return false;
    }
    real_ = buf;
    size_t slash = real_.rfind('/');
    dirPath_ = slash == 0 ? "/" : real_.substr(0, slash);
    base_ = real_.substr(slash + 1);
    dir_ = ::open(dirPath_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) {
        why = fault(dirPath_);
        return false;
    }
    // Non-blocking: a FIFO put there since it was looked at must not hang the open.
    old_fd_ = ::openat(dir_, base_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old_fd_ < 0 || ::fstat(old_fd_, &old_) != 0) {
        why = fault(real_);
        return false;
    }
    if (!S_ISREG(old_.st_mode)) {
        why = real_ + " is not a regular file";
        return false;
    }
    return true;
}

void ImageFile::removeStale() { removeStaleFiles(dir_, "." + base_ + kMark, kSuffix); }

bool ImageFile::begin(uint64_t bytes, bool copyOld, std::string& why) {
    error_ = 0;
    removeStale();
    for (int attempt = 0; attempt < 100 && work_fd_ < 0; ++attempt) {
        std::string name = "." + base_ + kMark + randomSuffix();
        int fd = ::openat(dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            why = fault("A new image cannot be made in " + dirPath_);
            return false;
        }
        // A cleaner that took the name between the create and the lock has removed it: anew.
        struct stat mine, now;
        if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &mine) != 0 ||
            ::fstatat(dir_, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(mine, now)) {
            ::close(fd);
            continue;
        }
        work_fd_ = fd;
        workName_ = name;
        work_ = (dirPath_ == "/" ? "" : dirPath_) + "/" + name;
        if (work_.size() < sizeof pendingPath) {
            std::memcpy(pendingPath, work_.c_str(), work_.size() + 1);
            pending = 1;
        }
    }
    if (work_fd_ < 0) {
        errno = EEXIST;
        why = fault("A new image cannot be made in " + dirPath_);
        return false;
    }
    bool ok = copyOld ? copyAll(old_fd_, work_fd_, size()) : ::ftruncate(work_fd_, off_t(bytes)) == 0;
    struct stat st;
    if (!ok || ::fstat(work_fd_, &st) != 0 || uint64_t(st.st_size) != (copyOld ? size() : bytes)) {
        if (ok) errno = EIO;
        why = fault("The new image in " + dirPath_ + " cannot be written");
        discard();
        return false;
    }
    return true;
}

bool ImageFile::commit(std::string& why) {
    error_ = 0;
    if (work_fd_ < 0) {
        why = "No new image was made";
        return false;
    }
    struct stat now;
    bool ok = ::fsync(work_fd_) == 0 && ::fchmod(work_fd_, old_.st_mode & 07777) == 0;
    if (ok && (old_.st_uid != ::geteuid() || old_.st_gid != ::getegid())) {
        // Root keeps a user's diskette the user's; anyone else cannot and need not.
        if (::fchown(work_fd_, old_.st_uid, old_.st_gid) != 0 && ::geteuid() == 0) ok = false;
    }
    if (!ok) {
        why = fault("The new image " + work_ + " cannot be finished");
        discard();
        return false;
    }
    if (::fstatat(dir_, base_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(old_, now)) {
        why = real_ + " was replaced while it was being formatted; it is left as it is now";
        discard();
        return false;
    }
    if (::renameat(dir_, workName_.c_str(), dir_, base_.c_str()) != 0) {
        why = fault("The new image cannot take the place of " + real_);
        discard();
        return false;
    }
    pending = 0;
    ::fsync(dir_);
    ::close(work_fd_);
    work_fd_ = -1;
    // Later readings (the closing figures) are of the new file.
    if (old_fd_ >= 0) ::close(old_fd_);
    old_fd_ = ::openat(dir_, base_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old_fd_ >= 0) ::fstat(old_fd_, &old_);
    return true;
}

int ImageFile::forTool() const {
    // Through the descriptor's own entry, never a name: it is the very file, wherever it is.
    std::string self = "/proc/self/fd/" + std::to_string(work_fd_ >= 0 ? work_fd_ : old_fd_);
    return ::open(self.c_str(), O_PATH | O_CLOEXEC);
}

void ImageFile::discard() {
    if (work_fd_ < 0) return;
    pending = 0;
    ::unlinkat(dir_, workName_.c_str(), 0);
    ::close(work_fd_);
    work_fd_ = -1;
}

}  // namespace hostdos
