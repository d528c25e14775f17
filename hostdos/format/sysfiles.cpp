/*
 * Gathers the regular files of one folder and puts them in copying order. No folder name leaves
 * configured false and problem empty, while a folder that cannot be opened or has nothing to copy
 * sets problem, so a caller can tell the two cases apart.
 */
#include "hostdos/format/sysfiles.hpp"

#include "hostdos/common/text.hpp"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace hostdos {

namespace {

// Where a file goes in the root directory: a DOS boot sector loads the first two entries.
int rank(const std::string& name) {
    if (name == "IO.SYS" || name == "IBMBIO.COM") return 0;
    if (name == "MSDOS.SYS" || name == "IBMDOS.COM") return 1;
    if (name == "COMMAND.COM") return 2;
    return 3;
}

}  // namespace

SystemFiles findSystemFiles(const char* folder) {
    SystemFiles sf;
    if (!folder || !*folder) return sf;
    sf.configured = true;
    sf.folder = folder;
    DIR* d = ::opendir(folder);
    if (!d) {
        sf.problem = "The system files folder " + sf.folder + " cannot be read.";
        return sf;
    }
    while (dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        std::string path = sf.folder + "/" + entry;
        struct stat st;
        // The dot test drops "." and ".." along with hidden files; stat follows links, so a link
        // to a regular file counts.
        if (entry[0] == '.' || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        std::string name = upper(entry);
        if (name == "BOOTSECT.BIN") {
            // Kept out of files, so a folder with this alone still counts as holding none.
            sf.bootSector = path;
            continue;
        }
        sf.files.push_back({path, name, rank(name) < 2});
    }
    ::closedir(d);
    // Equal ranks go by name, so the result does not hang on readdir's order.
    std::sort(sf.files.begin(), sf.files.end(), [](const SystemFile& a, const SystemFile& b) {
        return rank(a.name) != rank(b.name) ? rank(a.name) < rank(b.name) : a.name < b.name;
    });
    if (sf.files.empty()) sf.problem = "The system files folder " + sf.folder + " holds no files.";
    return sf;
}

}  // namespace hostdos
