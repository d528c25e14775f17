// A child for the descriptor test: writes the numbers of its open descriptors, one a line,
// to the file named by FD_PROBE_OUT.
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>

int main() {
    const char* out = getenv("FD_PROBE_OUT");
    if (!out) return 2;
    // Listed before the output file is opened, so that only inherited descriptors show.
    int open[256];
    int count = 0;
    DIR* listing = opendir("/proc/self/fd");
    if (!listing) return 3;
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.') continue;
        const int fd = atoi(entry->d_name);
        if (fd != dirfd(listing) && count < 256) open[count++] = fd;
    }
    closedir(listing);
    FILE* file = fopen(out, "w");
    if (!file) return 4;
    for (int i = 0; i < count; ++i) fprintf(file, "%d\n", open[i]);
    fclose(file);
    return 0;
}
