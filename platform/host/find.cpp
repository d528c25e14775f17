// File search in a directory the way DOS names compare: without regard to case, so that the
// program search's FORMAT.COM finds format.com.
#include <dirent.h>
#include <string.h>

#include <string>

#include "hosted/path.hpp"
#include "platform/host/os.hpp"
#include "system/text.hpp"

namespace host {
namespace {

using hosted::isRunnable;

std::string join(const char* directory, const char* name) {
    // The current directory is written out, so that the path can never be mistaken for a
    // name to be looked up along PATH.
    std::string path = *directory ? directory : ".";
    if (path.back() != '/') path += '/';
    return path + name;
}

bool deliver(const std::string& found, char* path, int pathSize) {
    if (static_cast<int>(found.size()) + 1 > pathSize) return false;
    memcpy(path, found.c_str(), found.size() + 1);
    return true;
}

}  // namespace

bool HostOs::findFile(const char* directory, const char* file, char* path, int pathSize) {
    if (!*file || strchr(file, '/')) return false;

    // The spelling asked for wins; among other spellings the first in byte order, so the
    // answer does not depend on the order of the directory.
    const std::string exact = join(directory, file);
    if (isRunnable(exact.c_str())) return deliver(exact, path, pathSize);

    DIR* listing = opendir(*directory ? directory : ".");
    if (!listing) return false;
    std::string best;
    while (const dirent* entry = readdir(listing)) {
        if (!sys::text::sameNoCase(entry->d_name, sys::text::length(entry->d_name), file)) continue;
        if (!best.empty() && strcmp(entry->d_name, best.c_str()) >= 0) continue;
        if (isRunnable(join(directory, entry->d_name).c_str())) best = entry->d_name;
    }
    closedir(listing);
    return !best.empty() && deliver(join(directory, best.c_str()), path, pathSize);
}

}  // namespace host
