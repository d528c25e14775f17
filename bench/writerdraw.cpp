// The host writer's side of the output benchmark: feeds the screens `memscreens all` printed
// (from the file named on the command line) to the host program's cell buffer, one render
// each, and prints the bytes of each render, one number a line. bench/output.py sets them
// beside the floor of each change. With a screen's number after the file, it prints that
// render's bytes themselves instead, escapes made visible. REPEATS=1 in the environment: the
// writer repeats characters, as it does inside tmux.
#include <stdio.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "platform/host/screen.hpp"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: bench_writerdraw SCREENS [NUMBER]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string line;
    const int shown = argc == 3 ? atoi(argv[2]) : 0;
    int number = 0;
    host::ScreenBuffer screen;
    const char* repeats = getenv("REPEATS");
    screen.setRepeats(repeats != nullptr && repeats[0] == '1');
    while (std::getline(in, line)) {
        int column = 1, row = 1, visible = 1;
        if (sscanf(line.c_str(), "screen %d %d %d", &column, &row, &visible) != 3) continue;
        for (int r = 0; r < con::rows && std::getline(in, line); ++r)
            for (int c = 0; c < con::columns && 4 * c + 4 <= static_cast<int>(line.size()); ++c) {
                const unsigned cell = static_cast<unsigned>(std::stoul(line.substr(4 * static_cast<size_t>(c), 4), nullptr, 16));
                screen.put(c, r, con::Cell{static_cast<uint8_t>(cell >> 8), static_cast<uint8_t>(cell & 0xFF)});
            }
        screen.moveCursor(column - 1, row - 1);
        screen.showCursor(visible != 0);
        std::string out;
        screen.render(out);
        if (++number == shown) {
            for (char ch : out) fputs(ch == '\x1b' ? "\\e" : std::string(1, ch).c_str(), stdout);
            putchar('\n');
        } else if (shown == 0) {
            printf("%zu\n", out.size());
        }
    }
    return 0;
}
