#include "hostdos/common/dospath.hpp"

#include "hostdos/common/text.hpp"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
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

bool isNulName(std::string_view name) {
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    size_t dot = name.find('.');
    return equalNoCase(name.substr(0, dot), "NUL");
}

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
                if (bad && !(c == ':' && k + 1 == part.size() && isNulName(part))) {
                    result.status = PathStatus::BadName;
                    return result;
                }
            }
            parts.emplace_back(part);
        }
        if (sep == std::string_view::npos) break;
        i = sep + 1;
    }
    if (!parts.empty() && isNulName(parts.back())) {
        result.status = PathStatus::Nul;
        result.host = "/dev/null";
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
            result.host = current + "/" + parts[k];
            result.exists = false;
            return result;
        }
        std::string next = current + "/" + *entry;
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
    result.status = PathStatus::Ok;
    result.host = current;
    result.exists = true;
    return result;
}

}  // namespace hostdos
