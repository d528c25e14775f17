// The bytes that give a terminal back as the shell expects it, shared by the edition's own
// ending and by the launcher, which writes them when its edition was killed before it could.
#pragma once

namespace hosted::termreset {

// Leaving as found: attributes, scroll region, cursor, then the main screen (whose own saved
// cursor and attributes come back), attributes reset once more for what follows.
constexpr char restoreBytes[] = "\x1b[0m\x1b[r\x1b[?25h\x1b[?1049l\x1b[0m";

// The modes the program's drawing relies on and a child may have changed: insert mode off,
// origin mode off, autowrap on, cursor keys and keypad in their normal mode, no mouse, focus
// or bracketed-paste reports, the ASCII character set in G0 and G1 with G0 selected.
// Scroll region and cursor are set by whoever sends these.
constexpr char modeBytes[] =
    "\x1b[4l\x1b[?7h\x1b[?1;6;9;1000;1001;1002;1003;1004;1005;1006;1015;2004l\x1b>\x1b(B\x1b)B\x0f";

}  // namespace hosted::termreset
