#include "hostdos/common/stale.hpp"

#include "hostdos/common/samefile.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hostdos {

void removeStaleFiles(int dir, std::string_view prefix, size_t suffixLength) {
    int fd = ::dup(dir);
    if (fd < 0) return;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    // The copy shares its position with dir: a walk of the folder before this one left it
    // at the end.
    ::rewinddir(d);
    while (dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name.size() != prefix.size() + suffixLength || name.substr(0, prefix.size()) != prefix) continue;
        int t = ::openat(dir, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (t < 0) continue;
        struct stat st, now;
        // The name must still be the file looked at when it goes: a file put in its place
        // meanwhile is not ours to remove.
        if (::fstat(t, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(t, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dir, e->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, now))
            ::unlinkat(dir, e->d_name, 0);
        ::close(t);
    }
    ::closedir(d);
}

}  // namespace hostdos
