#include "hostdos/common/dospath.hpp"

#include "hostdos/common/text.hpp"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace hostdos {

RootLookup rootsFromEnvironment() {
    return [](char letter) -> std::optional<std::string> {
        std::string name = "KELTRO_DRIVE_";
        name += letter;
        const char* value = std::getenv(name.c_str());
        if (!value || !*value) return std::nullopt;
        return std::string(value);
    };
}

namespace {

std::optional<std::string> realPath(const std::string& p) {
    char buf[PATH_MAX];
    if (!::realpath(p.c_str(), buf)) return std::nullopt;
    return std::string(buf);
}

bool within(const std::string& path, const std::string& root) {
    if (path == root) return true;
    if (root == "/") return true;
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

}  // namespace

bool onDrive(const std::string& hostPath, const std::string& root) {
    std::optional<std::string> file = realPath(hostPath), top = realPath(root);
    return file && top && within(*file, *top);
}

namespace {

// The entry of dir whose name equals name, exactly if there is one, else without regard to case.
std::optional<std::string> findEntry(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (entry == name) {
            found = entry;
            break;
        }
        if (!found && equalNoCase(entry, name)) found = entry;
    }
    ::closedir(d);
    return found;
}

// The device a name stands for, in DOS's reading: the part before the first dot, with the
// whole name's trailing colon taken off.
PathStatus deviceOf(std::string_view name) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    std::string_view base = name.substr(0, name.find('.'));
    if (equalNoCase(base, "CON")) return PathStatus::Console;
    static const char* const nowhere[] = {"NUL", "PRN", "AUX", "COM1", "COM2", "COM3",
                                          "COM4", "LPT1", "LPT2", "LPT3", "CLOCK$"};
    for (const char* device : nowhere)
        if (equalNoCase(base, device)) return PathStatus::Nul;
    return PathStatus::Ok;
}

bool isDeviceName(std::string_view name) { return deviceOf(name) != PathStatus::Ok; }

bool allDots(std::string_view s) {
    for (char c : s)
        if (c != '.') return false;
    return true;
}

}  // namespace

MappedPath mapDosPath(std::string_view dos, const RootLookup& roots, char currentDrive) {
    MappedPath result;
    // A slash is a switch character on DOS; on the host it would start a host path.
    if (dos.empty() || dos.find('/') != std::string_view::npos) {
        result.status = dos.empty() ? PathStatus::BadName : PathStatus::Outside;
        return result;
    }
    char drive = currentDrive;
    if (dos.size() >= 2 && dos[1] == ':' &&
        ((dos[0] >= 'A' && dos[0] <= 'Z') || (dos[0] >= 'a' && dos[0] <= 'z'))) {
        drive = upper(dos.substr(0, 1))[0];
        dos.remove_prefix(2);
    }
    result.drive = drive;

    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= dos.size()) {
        size_t sep = dos.find('\\', i);
        std::string_view part = dos.substr(i, sep == std::string_view::npos ? std::string_view::npos : sep - i);
        if (!part.empty() && part != ".") {
            if (allDots(part)) {
                result.status = PathStatus::Outside;
                return result;
            }
            for (size_t k = 0; k < part.size(); ++k) {
                char c = part[k];
                bool bad = c == ':' || c == '\0' || c == '*' || c == '?' || c == '<' || c == '>' ||
                           c == '|' || c == '"';
                // "NUL:" keeps its colon; nothing else may hold one.
                if (bad && !(c == ':' && k + 1 == part.size() && isDeviceName(part))) {
                    result.status = PathStatus::BadName;
                    return result;
                }
            }
            parts.emplace_back(part);
        }
        if (sep == std::string_view::npos) break;
        i = sep + 1;
    }
    if (!parts.empty() && isDeviceName(parts.back())) {
        result.status = deviceOf(parts.back());
        result.host = result.status == PathStatus::Nul ? "/dev/null" : "";
        result.exists = true;
        return result;
    }

    std::optional<std::string> root = roots(drive);
    std::optional<std::string> realRoot = root ? realPath(*root) : std::nullopt;
    struct stat st;
    if (!realRoot || ::stat(realRoot->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        result.status = PathStatus::InvalidDrive;
        return result;
    }
    if (parts.empty()) {
        // The root folder itself: not a file.
        result.status = PathStatus::BadName;
        return result;
    }

    result.root = *realRoot;
    // The path below the root so far; current is the same in full.
    auto below = [&](const std::string& full) {
        return full.size() > realRoot->size() ? full.substr(realRoot->size() + (*realRoot == "/" ? 0 : 1)) : "";
    };
    std::string current = *realRoot;
    for (size_t k = 0; k < parts.size(); ++k) {
        bool last = k + 1 == parts.size();
        std::optional<std::string> entry = findEntry(current, parts[k]);
        if (!entry) {
            if (!last) {
                result.status = PathStatus::NotFound;
                return result;
            }
            result.status = PathStatus::Ok;
            result.host = current + (current == "/" ? "" : "/") + parts[k];
            result.below = below(result.host);
            result.exists = false;
            return result;
        }
        std::string next = current + (current == "/" ? "" : "/") + *entry;
        struct stat lst;
        if (::lstat(next.c_str(), &lst) != 0) {
            result.status = PathStatus::NotFound;
            return result;
        }
        if (S_ISLNK(lst.st_mode)) {
            // A link is followed only while it stays under the root; one that leads nowhere
            // cannot be checked, so it is refused as well.
            std::optional<std::string> target = realPath(next);
            if (!target || !within(*target, *realRoot)) {
                result.status = PathStatus::Outside;
                return result;
            }
            next = *target;
        }
        if (!last) {
            if (::stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
                result.status = PathStatus::NotFound;
                return result;
            }
        }
        current = next;
    }
    result.below = below(current);
    if (result.below.empty()) {
        // A link to the root itself: the root folder is not a file.
        result.status = PathStatus::BadName;
        return result;
    }
    result.status = PathStatus::Ok;
    result.host = current;
    result.exists = true;
    return result;
}

namespace {

// The kernel's openat2 interface, declared here since the C library need not carry it.
struct OpenHow {
    std::uint64_t flags;
    std::uint64_t mode;
    std::uint64_t resolve;
};
constexpr std::uint64_t kResolveNoMagicLinks = 0x02;
constexpr std::uint64_t kResolveNoSymlinks = 0x04;
constexpr std::uint64_t kResolveBeneath = 0x08;
#ifndef SYS_openat2
#define SYS_openat2 437  // the same number on every architecture
#endif

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

int lastError() { return errno ? -errno : -EIO; }

// O_NONBLOCK keeps a FIFO from blocking the open; it is taken off again once the file is
// known to be a regular one.
int accessFlags(OpenRequest what) {
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    if (!what.write) return flags | O_RDONLY;
    return flags | O_WRONLY | (what.append ? O_APPEND : 0);
}

int byOpenat2(int rootFd, const std::string& below, OpenRequest what, bool create) {
    OpenHow how{};
    how.flags = std::uint64_t(accessFlags(what) | (create ? O_CREAT : 0));
    how.mode = create ? 0666 : 0;
    how.resolve = kResolveBeneath | kResolveNoSymlinks | kResolveNoMagicLinks;
    long fd;
    do fd = ::syscall(SYS_openat2, rootFd, below.c_str(), &how, sizeof how);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? lastError() : int(fd);
}

// Folder by folder from the root, none of them a link; the last name is made new with
// O_EXCL (which never follows a link, dangling or not) or opened with O_NOFOLLOW.
int byWalk(int rootFd, const std::string& below, OpenRequest what, bool create) {
    Fd dir(::fcntl(rootFd, F_DUPFD_CLOEXEC, 3));
    if (dir.get() < 0) return lastError();
    size_t start = 0;
    while (true) {
        size_t slash = below.find('/', start);
        std::string name = below.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (name.empty() || name == "." || name == "..") return -EPERM;
        if (slash == std::string::npos) {
            int flags = accessFlags(what);
            for (int attempt = 0; attempt < 4; ++attempt) {
                if (create) {
                    int fd = ::openat(dir.get(), name.c_str(), flags | O_CREAT | O_EXCL, 0666);
                    if (fd >= 0 || errno != EEXIST) return fd >= 0 ? fd : lastError();
                }
                int fd = ::openat(dir.get(), name.c_str(), flags);
                // Gone between the two opens: make it anew.
                if (fd >= 0 || !create || errno != ENOENT) return fd >= 0 ? fd : lastError();
            }
            return -ENOENT;
        }
        int next = ::openat(dir.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            // O_DIRECTORY answers a link with ENOTDIR; it is a link in the way all the same.
            int error = lastError();
            struct stat st;
            bool link = ::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            return link ? -ELOOP : error;
        }
        dir.reset(next);
        start = slash + 1;
    }
}

}  // namespace

int openBeneath(const std::string& root, const std::string& below, OpenRequest what, Beneath how) {
    if (below.empty() || below.front() == '/') return -EPERM;
    // The root is the user's own choice and may be reached through links; below it, none.
    Fd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) return lastError();
    int raw = -ENOSYS;
    if (how == Beneath::Best) raw = byOpenat2(rootFd.get(), below, what, what.write);
    // A kernel without openat2, or a sandbox that forbids it (some answer EPERM): the walk
    // gives the same answer, one step at a time.
    if (raw == -ENOSYS || raw == -EPERM) raw = byWalk(rootFd.get(), below, what, what.write);
    if (raw < 0) return raw;
    Fd fd(raw);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return -EISDIR;
    // A second name of the file may stand outside the root, and a device or a FIFO is no file.
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return -EPERM;
    int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return lastError();
    if (what.write && !what.append && st.st_size != 0 && ::ftruncate(fd.get(), 0) != 0) return lastError();
    return fd.release();
}

}  // namespace hostdos
