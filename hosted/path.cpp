/*
 * Splits PATH into directories and tries the name in each in turn, so the earliest directory
 * holding a runnable file wins.
 */
#include "hosted/path.hpp"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

namespace hosted {

std::vector<std::string> pathDirectories() {
    std::vector<std::string> dirs;
    const char* path = getenv("PATH");
    if (!path) return dirs;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        if (!entry.empty()) dirs.emplace_back(entry);
        // This was the last entry; going on, npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return dirs;
}

std::optional<std::string> findTool(const std::string& name) {
    for (const std::string& dir : pathDirectories()) {
        // No entry is empty, so back() is valid; "/" gives "/name".
        const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + name;
        if (isRunnable(candidate.c_str())) return candidate;
    }
    return std::nullopt;
}

bool isRunnable(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

}  // namespace hosted
