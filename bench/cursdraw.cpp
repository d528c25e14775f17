// The ncurses side of the output benchmark: draws, one refresh each, the screens that
// `memscreens all` printed (from the file named on the command line; standard input is the
// terminal), then ends. What ncurses writes for them is what the host program is measured
// against.
#define _XOPEN_SOURCE_EXTENDED 1
#include <locale.h>
#include <ncursesw/curses.h>
#include <stdio.h>
#include <string.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/cp437.hpp"

namespace {

struct Screen {
    int column = 1, row = 1;
    bool visible = true;
    std::vector<unsigned> cells;  // character << 8 | attribute
};

std::vector<Screen> readScreens(const char* path) {
    std::vector<Screen> screens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        Screen s;
        int visible = 0;
        if (sscanf(line.c_str(), "screen %d %d %d", &s.column, &s.row, &visible) != 3) continue;
        s.visible = visible != 0;
        for (int r = 0; r < 25 && std::getline(in, line); ++r)
            for (size_t i = 0; i + 4 <= line.size(); i += 4) s.cells.push_back(std::stoul(line.substr(i, 4), nullptr, 16));
        screens.push_back(s);
    }
    return screens;
}

// PC colours have blue in bit 0 and red in bit 2; curses colours the other way round.
short curses(int pc) { return static_cast<short>((pc & 8) | ((pc & 1) << 2) | (pc & 2) | ((pc & 4) >> 2)); }

short pairFor(int fg, int bg) {
    static short pairs[16][8] = {};
    static short next = 1;
    if (!pairs[fg][bg]) {
        init_pair(next, curses(fg), curses(bg));
        pairs[fg][bg] = next++;
    }
    return pairs[fg][bg];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: bench_cursdraw SCREENS\n");
        return 2;
    }
    const std::vector<Screen> screens = readScreens(argv[1]);
    setlocale(LC_ALL, "");
    initscr();
    start_color();
    raw();
    noecho();
    for (const Screen& s : screens) {
        for (int i = 0; i < 25 * 80 && i < static_cast<int>(s.cells.size()); ++i) {
            const unsigned ch = s.cells[static_cast<size_t>(i)] >> 8, attr = s.cells[static_cast<size_t>(i)] & 0xFF;
            wchar_t text[2] = {static_cast<wchar_t>(ch == 0 ? U' ' : cp437::toUnicode(static_cast<uint8_t>(ch))), 0};
            cchar_t cell;
            const short pair = pairFor(static_cast<int>(attr & 15), static_cast<int>((attr >> 4) & 7));
            setcchar(&cell, text, (attr & 0x80) ? A_BLINK : A_NORMAL, pair, nullptr);
            mvadd_wch(i / 80, i % 80, &cell);
        }
        move(s.row - 1, s.column - 1);
        curs_set(s.visible ? 1 : 0);
        refresh();
    }
    endwin();
    fprintf(stderr, "%zu screens drawn\n", screens.size());
    return 0;
}
