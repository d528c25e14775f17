// The host interpreter's reading of a command line and its mapping of DOS paths, over a
// small folder tree with links that lead out of it: a redirection is always taken out of the
// command, a path that maps to a file is always under its drive's root, and ".." never works.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz.hpp"
#include "hostdos/command/cmdline.hpp"
#include "hostdos/common/dospath.hpp"

namespace {

std::string treeTop;

void removeTree() {
    std::error_code ignored;
    std::filesystem::remove_all(treeTop, ignored);
}

struct Tree {
    std::string top, c, d;
    Tree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "keltro-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fuzz::fail("no temporary folder");
        top = pattern;
        // A fuzzer leaves by exit() when its time is up; a crash leaves the folder to the
        // temporary folder tools/fuzz gives it.
        treeTop = top;
        std::atexit(removeTree);
        c = top + "/c";
        d = top + "/d";
        const std::string outside = top + "/outside";
        for (const std::string& dir : {c, d, outside, c + "/SUB", c + "/SUB/DEEP"}) mkdir(dir.c_str(), 0700);
        for (const std::string& file : {c + "/KELTRO.DAT", c + "/SUB/a.txt", outside + "/secret"})
            if (FILE* f = std::fopen(file.c_str(), "w")) std::fclose(f);
        symlink(outside.c_str(), (c + "/OUT").c_str());
        symlink("../outside/secret", (c + "/LEAK.TXT").c_str());
        symlink("SUB", (c + "/IN").c_str());
        symlink("nowhere", (c + "/DANGLE").c_str());
        symlink(outside.c_str(), (top + "/e").c_str());  // a root that is itself a link
        char real[PATH_MAX];
        if (realpath(c.c_str(), real)) c = real;
        if (realpath(d.c_str(), real)) d = real;
    }
};

const Tree& tree() {
    static const Tree* t = new Tree;  // kept for the whole run; a fuzzer never ends normally
    return *t;
}

bool under(const std::string& path, const std::string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

void checkPath(const std::string& dos) {
    const Tree& t = tree();
    const hostdos::RootLookup roots = [&t](char letter) -> std::optional<std::string> {
        if (letter == 'C') return t.c;
        if (letter == 'D') return t.d;
        if (letter == 'E') return t.top + "/e";
        if (letter == 'F') return t.top + "/missing";
        return std::nullopt;
    };
    const hostdos::MappedPath m = hostdos::mapDosPath(dos, roots, 'C');
    if (m.status == hostdos::PathStatus::Nul) FUZZ_CHECK(m.host == "/dev/null");
    if (m.status == hostdos::PathStatus::Console) FUZZ_CHECK(m.host.empty());
    if (m.status != hostdos::PathStatus::Ok) return;
    const std::string root = m.drive == 'C' ? t.c : m.drive == 'D' ? t.d
                                                : m.drive == 'E'   ? t.top + "/outside"
                                                                   : "";
    FUZZ_CHECK(!root.empty(), "a drive without a root mapped: " + dos);
    FUZZ_CHECK(under(m.host, root), "'" + dos + "' -> " + m.host);
    // Whatever exists there now must also really be under the root.
    char real[PATH_MAX];
    if (m.exists && realpath(m.host.c_str(), real)) FUZZ_CHECK(under(real, root) || real == root, "'" + dos + "' reaches " + real);
    FUZZ_CHECK(m.host.find("/../") == std::string::npos && m.host.find("/./") == std::string::npos);
    FUZZ_CHECK(m.host == m.root + "/" + m.below, "'" + dos + "' -> " + m.root + " + " + m.below);
    // Whatever the open reaches is under the root too, by either way of opening.
    for (hostdos::Beneath how : {hostdos::Beneath::Best, hostdos::Beneath::Walk}) {
        const int fd = hostdos::openBeneath(m.root, m.below, hostdos::OpenRequest{}, how);
        if (fd < 0) continue;
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = readlink(link.c_str(), real, sizeof real - 1);
        close(fd);
        FUZZ_CHECK(n > 0, "no name for what '" + dos + "' opened");
        real[n] = '\0';
        FUZZ_CHECK(under(real, root), "'" + dos + "' opened " + real);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const std::string line = in.text(1000);
    const hostdos::CommandLine cl = hostdos::parseCommandLine(line);
    if (cl.error.empty()) {
        if (line.find('"') == std::string::npos) {
            FUZZ_CHECK(cl.command.find('<') == std::string::npos && cl.command.find('>') == std::string::npos, line);
            FUZZ_CHECK(line.find('|') == std::string::npos);
        }
        FUZZ_CHECK(cl.command.empty() || (cl.command.front() != ' ' && cl.command.back() != ' '), "'" + cl.command + "'");
        if (cl.input) {
            FUZZ_CHECK(!cl.input->path.empty());
            checkPath(cl.input->path);
        }
        if (cl.output) {
            FUZZ_CHECK(!cl.output->path.empty());
            checkPath(cl.output->path);
        }
        const hostdos::NameAndTail nt = hostdos::splitName(cl.command);
        FUZZ_CHECK(nt.name.find(' ') == std::string::npos && nt.name.find('/') == std::string::npos);
    }
    checkPath(in.text(400));
    return 0;
}
