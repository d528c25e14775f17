/*
 * Repeats write(2) from where the last call stopped; a return of 0 also ends it, since retrying
 * could spin forever.
 */
#include "hosted/write.hpp"

#include <errno.h>
#include <unistd.h>

namespace hosted {

bool writeAll(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = ::write(fd, bytes, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace hosted
