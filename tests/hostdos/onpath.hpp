// Where a program (an mtools one, say) is on this machine's PATH; empty when nowhere.
#pragma once
#include <cstdlib>
#include <string>
#include <unistd.h>

inline std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t colon = p.find(':', start);
        std::string candidate = p.substr(start, colon - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return {};
}

// A system tool where Debian installs it: fsck.fat and the like are in /usr/sbin or /sbin,
// which are on root's PATH but not on an ordinary user's. Empty when nowhere.
inline std::string systemTool(const std::string& name) {
    std::string found = onPath(name);
    for (const char* dir : {"/usr/sbin/", "/sbin/"})
        if (found.empty() && ::access((dir + name).c_str(), X_OK) == 0) found = dir + name;
    return found;
}
