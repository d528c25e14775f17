/*
 * Makes, checks, reads and replaces the launcher's folders and files through folder descriptors,
 * so that a path renamed meanwhile does not redirect the work. A path first becomes canonical in
 * makeFolders; its folder and those above it are judged by the two checks that return a reason,
 * and files are then reached by name relative to the open folder. New content goes to a temporary
 * file beside its target and gets its real name only once complete. Failures come back as text
 * built from errno, so that text has to be made before another call changes errno.
 */
#include "hostdos/launch/folder.hpp"

#include "hostdos/common/stale.hpp"
#include "hosted/write.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <random>
#include <unistd.h>

namespace launch {
namespace {

// Keeps the sticky and set-id bits besides the permissions: a folder of mode 01777 prints as
// "1777", one of 0775 as "0775".
std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Falls back to the number, as in "uid 1234", when the user database gives no entry for the uid.
std::string userName(uid_t uid) {
    if (const passwd* pw = ::getpwuid(uid)) return pw->pw_name;
    return "uid " + std::to_string(uid);
}

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// tempName makes this many random characters and removeUnfinished passes the same length on, so
// the two must change together.
constexpr size_t kTempSuffix = 6;

// The mark tells the launcher's unfinished files from anything else of a like name (a
// user's ".a.img.backup"), so that cleaning up after a killed start removes nothing else.
std::string tempPrefix(const char* name) { return std::string(".") + name + ".partial-"; }

// A name nobody else uses in a folder only this user can write: ".NAME.partial-XXXXXX".
std::string tempName(const char* name) {
    // Static, so the generator is seeded once and successive names in one process differ by its
    // progress.
    static std::mt19937 random{std::random_device{}()};
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string temp = tempPrefix(name);
    // sizeof counts the closing null too: 37 - 1 leaves the 36 letters and digits as choices.
    for (size_t i = 0; i < kTempSuffix; ++i) temp += letters[random() % (sizeof letters - 1)];
    return temp;
}

}  // namespace

// Outside the unnamed namespace because the header declares it extern. createTemp asks it again at
// each attempt, so a hook that keeps giving a taken name uses up all the tries.
std::string (*testTempName)(const char* name) = nullptr;

namespace {

// A new file of its own beside name, open for writing and locked while this run lives (so
// that removeUnfinished of a later run knows it from a leftover); -1 when none could be made.
int createTemp(int dir, const char* name, mode_t mode, std::string& temp) {
    // Only a name already taken is worth another try; any other error, such as a full disk,
    // returns at once. O_EXCL makes the test and the creation one step.
    for (int tries = 0; tries < 100; ++tries) {
        temp = testTempName != nullptr ? testTempName(name) : tempName(name);
        int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) ::flock(fd, LOCK_EX);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // errno is still EEXIST here, which the callers put into their message.
    return -1;
}

}  // namespace

std::string describe(const struct stat& st) {
    switch (st.st_mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFLNK: return "a symbolic link";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    case S_IFSOCK: return "a socket";
    default: return "not a regular file";
    }
}

// The path must not be empty, since its first character is read. For "work/a" in /home/u this
// tries /home, /home/u, /home/u/work and /home/u/work/a in turn; those that exist give EEXIST and
// are left as they are.
std::string makeFolders(const std::string& path, std::string& error) {
    std::string full = path;
    if (full.front() != '/') {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd) == nullptr) {
            error = systemError("cannot tell the current folder");
            return {};
        }
        full = std::string(cwd) + "/" + path;
    }
    // The search starts at 1 to skip the root's slash, which would give an empty name. At npos,
    // substr yields the whole path, so the last folder is made before the loop ends.
    for (size_t slash = full.find('/', 1);; slash = full.find('/', slash + 1)) {
        std::string part = full.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = systemError("cannot make the folder " + part);
            return {};
        }
        if (slash == std::string::npos) break;
    }
    char resolved[PATH_MAX];
    if (::realpath(full.c_str(), resolved) == nullptr) {
        error = systemError("cannot find the folder " + path);
        return {};
    }
    return resolved;
}

// Looks at the open descriptor rather than the path, so the verdict holds for the very folder the
// caller goes on to use.
std::string unsafeFolder(int fd, const std::string& shown) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return systemError("cannot look at " + shown);
    if (st.st_uid != ::geteuid()) {
        return shown + " belongs to " + userName(st.st_uid) + ", not to you (" + userName(::geteuid()) +
               "): its owner could change the diskettes and files kept there";
    }
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        const char* who = (st.st_mode & S_IWOTH) ? "everyone" : "its group";
        return shown + " is writable by " + who + " (mode " + octal(st.st_mode) +
               "): others could plant files in it; make it yours alone with chmod go-w";
    }
    return {};
}

std::string unsafeAncestors(const std::string& canonical) {
    // From "/home/u/work" this checks "/home/u", then "/home", and stops at the slash at 0. The
    // path must be absolute with links resolved, or the folders named would not be the real
    // parents.
    for (size_t slash = canonical.rfind('/'); slash != std::string::npos && slash > 0; slash = canonical.rfind('/', slash - 1)) {
        std::string above = canonical.substr(0, slash);
        struct stat st {};
        if (::stat(above.c_str(), &st) != 0) return systemError("cannot look at " + above);
        // With the sticky bit, as on a /tmp of mode 1777, users cannot rename or remove entries of
        // others, so such a folder passes.
        if ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX)) {
            return above + ", a folder above the work folder, is writable by everyone (mode " + octal(st.st_mode) +
                   "): anyone could put another folder in the work folder's place";
        }
    }
    return {};
}

int openFolderAt(int dir, const char* name, bool create, const std::string& shown, std::string& error) {
    // EEXIST may also mean a file or a link; the open below refuses those.
    if (create && ::mkdirat(dir, name, 0700) != 0 && errno != EEXIST) {
        error = systemError("cannot make the folder " + shown);
        return -1;
    }
    int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    struct stat st {};
    // A link or a plain file gets a message naming what stands there; if it cannot be looked at,
    // errno now tells why that failed.
    if ((errno == ELOOP || errno == ENOTDIR) && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        error = shown + " is " + describe(st) + ", not a folder of the launcher's: remove it or choose another work folder";
    } else {
        error = systemError("cannot open the folder " + shown);
    }
    return -1;
}

std::string notOwnFile(int dir, const char* name, const std::string& shown) {
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? std::string() : systemError("cannot look at " + shown);
    }
    if (S_ISREG(st.st_mode)) return {};
    return shown + " is " + describe(st) + ", where the launcher keeps a file of its own; nothing was changed: remove it or choose another work folder";
}

bool readRegular(int dir, const char* name, const std::string& shown, std::string& text, std::string& error, size_t limit) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked right after.
    int fd = ::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        if (errno == ELOOP && ::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
            error = shown + " is " + describe(st) + ", not a regular file";
        } else {
            error = systemError("cannot read " + shown);
        }
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = shown + " is " + describe(st) + ", not a regular file";
        ::close(fd);
        return false;
    }
    // Cleared only after the type check: on an earlier failure the caller's text is untouched,
    // while a read error leaves what was read so far.
    text.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = systemError("cannot read " + shown);
            ::close(fd);
            return false;
        }
        if (n == 0 || text.size() >= limit) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// A result of 0 can mean empty, missing or not a regular file; callers cannot tell these apart.
off_t regularSize(int dir, const char* name) {
    struct stat st {};
    if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return 0;
    return st.st_size;
}

bool replaceFile(int dir, const char* name, std::string_view content, mode_t mode, std::string& error) {
    std::string temp;
    int fd = createTemp(dir, name, mode, temp);
    if (fd < 0) {
        error = systemError(std::string("cannot write a new ") + name);
        return false;
    }
    // The umask trims the mode given at creation (0644 under umask 077 becomes 0600), so fchmod
    // sets it exactly.
    bool written = hosted::writeAll(fd, content) && ::fchmod(fd, mode) == 0;
    // close stands first so that it runs even after a failed write; its own error counts as a
    // failed write too.
    written = (::close(fd) == 0) && written;
    // Both names are in one folder, so the rename swaps the file in a single step; on failure the
    // old file stays and the temporary one is removed.
    if (!written || ::renameat(dir, temp.c_str(), dir, name) != 0) {
        error = systemError(std::string("cannot write ") + name);
        ::unlinkat(dir, temp.c_str(), 0);
        return false;
    }
    return true;
}

void removeUnfinished(int dir, const char* name) { hostdos::removeStaleFiles(dir, tempPrefix(name), kTempSuffix); }

bool createBlankImage(int dir, const char* name, off_t size, std::string& error) {
    std::string temp;
    int fd = createTemp(dir, name, 0644, temp);
    if (fd < 0) {
        error = systemError(std::string("cannot make ") + name);
        return false;
    }
    // Growing an empty file by ftruncate makes it read as zeros without writing them.
    bool made = ::ftruncate(fd, size) == 0;
    made = (::close(fd) == 0) && made;
    // Never over something that appeared meanwhile: that would be a diskette lost.
    if (!made || ::renameat2(dir, temp.c_str(), dir, name, RENAME_NOREPLACE) != 0) {
        // If something already has the name, the reason shown is EEXIST's and that file is left
        // alone.
        error = systemError(std::string("cannot make ") + name);
        ::unlinkat(dir, temp.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace launch
