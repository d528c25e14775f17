// Children are started with posix_spawn from an argument vector: no string ever reaches a
// shell, and the child sees none of our descriptors beyond the standard three (the terminal
// glue's own descriptors, a pipe or a floppy image must not leak into FORMAT).
#include "platform/host/os/spawn.hpp"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace host {

int spawnAndWait(const char* const* argv, bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }

    bool ready = posix_spawn_file_actions_addclosefrom_np(&actions, 3) == 0;
    if (quiet) {
        ready = ready && posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
                posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0) == 0;
    }
    // The child starts as a fresh program would: nothing blocked, nothing ignored, whatever
    // the terminal glue has arranged for itself.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    ready = ready && posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
            posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
            posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

    pid_t child = -1;
    const bool started = ready && posix_spawn(&child, argv[0], &actions, &attributes,
                                              const_cast<char* const*>(argv), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (!started) return -1;

    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool isRunnable(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && access(path, X_OK) == 0;
}

bool findOnPath(const char* name, char* path, int pathSize) {
    const char* list = getenv("PATH");
    for (const char* entry = list; entry && *entry;) {
        const char* end = strchrnul(entry, ':');
        if (end > entry) {
            std::string candidate(entry, end);
            if (candidate.back() != '/') candidate += '/';
            candidate += name;
            if (static_cast<int>(candidate.size()) < pathSize && isRunnable(candidate.c_str())) {
                memcpy(path, candidate.c_str(), candidate.size() + 1);
                return true;
            }
        }
        entry = *end ? end + 1 : end;
    }
    return false;
}

}  // namespace host
