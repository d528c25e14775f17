"""The floor of the output benchmark: for each change from one screen to the next, about the
fewest bytes a terminal needs to show it (not a test; bench/output.py prints it beside the
program's own figures).

What a change may use: the UTF-8 bytes of the changed cells (a cell may be written again as it
stands, to move over it), SGR with only the parameters that change (or a reset as an empty first
parameter; a blank needs only its background), erases in the current background (ECH, EL, and
2J at the start of a change), cursor moves (CUP, CHA, VPA, CUU, CUD, CUF, CUB, CR, LF, BS, RI
and the wrap after the last column), cursor visibility when it changes, and REP for a one-byte
character only (a terminal may repeat no multibyte one). No tabs, inserts, deletes or scrolls.

Each row is a shortest path over its columns (the state: the cursor's column and the colours
set); rows are joined by the cheapest move between them. Erases and repeats are taken at their
longest, so the figure is a shade above the true optimum, never below what such a terminal
needs for the path it describes.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
COLUMNS, ROWS = 80, 25


def glyph_lengths():
    """UTF-8 length of every code page 437 byte, from the console's own table."""
    with open(os.path.join(HERE, "..", "console", "cp437.hpp"), encoding="utf-8") as f:
        text = f.read()
    lengths = [1] * 256
    for ch, byte in re.findall(r"\{U'(.)', 0x([0-9A-Fa-f]{2})\}", text):
        lengths[int(byte, 16)] = len(ch.encode("utf-8"))
    lengths[0] = lengths[0x20] = 1
    return lengths


GLYPH = glyph_lengths()


def digits(n):
    return len(str(n))


def csi(n, default=1):
    """ESC [ n X, n left out when it is the default."""
    return 3 + (0 if n == default else digits(n))


# ---- colours ------------------------------------------------------------------------------------
# The colours set are (fg, bg, blink), each None where unknown or the terminal's default.

def want(cell):
    """What the cell needs of the colours: a blank only its background."""
    ch, attr = cell
    bg = (attr >> 4) & 7
    if ch in (0, 0x20):
        return (None, bg, None)
    return (attr & 15, bg, bool(attr & 0x80))


def param_length(i, value):
    return 2 if i < 2 else (1 if value else 2)  # 30-37/90-97, 40-47, 5 or 25


def sgr_cost(now, need):
    """Bytes to go from the colours set to ones that satisfy need (None in need: any), and the
    colours set afterwards."""
    changed = [(i, v) for i, v in enumerate(need) if v is not None and now[i] != v]
    if not changed:
        return 0, now
    plain = 3 + sum(param_length(i, v) for i, v in changed) + len(changed) - 1
    after = tuple(need[i] if need[i] is not None else now[i] for i in range(3))
    # A reset as an empty first parameter: blink off, the colours the terminal's own.
    reset_base = (None, None, False)
    rest = [(i, v) for i, v in enumerate(need) if v is not None and reset_base[i] != v]
    reset = 3 + sum(param_length(i, v) for i, v in rest) + len(rest)
    if reset < plain:
        return reset, tuple(need[i] if need[i] is not None else reset_base[i] for i in range(3))
    return plain, after


def satisfies(now, cell):
    need = want(cell)
    return all(need[i] is None or now[i] == need[i] for i in range(3))


# ---- moves --------------------------------------------------------------------------------------

def looks_same(a, b):
    if a == b:
        return True
    return a[0] in (0, 0x20) and b[0] in (0, 0x20) and (a[1] & 0x70) == (b[1] & 0x70)


def horizontal(x, c, row_cells, colours):
    """From column x to c on the same row (x may be None: not known). row_cells: what the
    row shows, for retyping."""
    if x == c:
        return 0
    options = [csi(c + 1)]                      # CHA
    if x is None:
        options.append(1 + (csi(c) if c else 0))  # CR, CUF
        return min(options)
    if c == 0:
        options.append(1)                       # CR
    if c > x:
        options.append(csi(c - x))              # CUF
        cells = row_cells[x:c]
        if all(GLYPH[ch] == 1 and satisfies(colours, (ch, attr)) for ch, attr in cells):
            options.append(c - x)               # written again as they stand
    else:
        options.append(x - c)                   # BS
        options.append(csi(x - c))              # CUB
        options.append(1 + (csi(c) if c else 0))
    return min(options)


def move(frm, to, shown_row, colours):
    """From (x, y) to (c, r); x is COLUMNS after the last column was written (the wrap waits)."""
    (x, y), (c, r) = frm, to
    if (x, y) == (c, r):
        return 0
    if x == COLUMNS and r == y + 1 and c == 0:
        return 0  # the wrap itself
    known = None if x == COLUMNS or x is None else x
    best = 3 + (digits(r + 1) if (r or c) else 0) + (1 + digits(c + 1) if c else 0)  # CUP
    if y is None:
        return best
    if r == y:
        return min(best, horizontal(known, c, shown_row, colours))
    dy = r - y
    verticals = [3 + digits(r + 1) if r else 3]  # VPA
    if dy > 0:
        verticals += [dy, csi(dy)]            # LF, CUD
    else:
        verticals += [2 * -dy, csi(-dy)]      # RI, CUU
    v = min(verticals)
    return min(best, v + horizontal(known, c, shown_row, colours))


# ---- one change ---------------------------------------------------------------------------------

class State:
    __slots__ = ("cost", "x", "y", "colours")

    def __init__(self, cost, x, y, colours):
        self.cost, self.x, self.y, self.colours = cost, x, y, colours


def row_paths(entries, row, shown, target):
    """Shortest paths through one row. entries: states before it; returns the states after it
    (at most one per cursor column and colours)."""
    needs = [shown[i] is None or not looks_same(shown[i], target[i]) for i in range(COLUMNS)]
    if not any(needs):
        return entries
    first = needs.index(True)
    # Where the next cell to paint is, from each column on.
    next_need = [COLUMNS] * (COLUMNS + 1)
    for i in range(COLUMNS - 1, -1, -1):
        next_need[i] = i if needs[i] else next_need[i + 1]
    # The longest blank run from each column, per background.
    def blank_run(i, bg):
        e = i
        while e < COLUMNS and target[e][0] in (0, 0x20) and ((target[e][1] >> 4) & 7) == bg:
            e += 1
        return e

    best = {}  # (column, colours) -> cost
    done = {}  # states that finished the row: (column, colours) -> cost
    for s in entries:
        key = (first, s.colours)
        cost = s.cost + move((s.x, s.y), (first, row), target, s.colours)
        if cost < best.get(key, 1 << 30):
            best[key] = cost

    def relax(table, column, colours, cost):
        key = (column, colours)
        if cost < table.get(key, 1 << 30):
            table[key] = cost

    for c in range(first, COLUMNS + 1):
        here = [(k, v) for k, v in best.items() if k[0] == c]
        for (column, colours), cost in here:
            q = next_need[c] if c < COLUMNS else COLUMNS
            if q == COLUMNS:
                relax(done, c, colours, cost)
                continue
            if q > c:
                relax(best, q, colours, cost + horizontal(c, q, target, colours))
                continue
            cell = target[c]
            # Written, perhaps repeated.
            # The colours a cell needs; for a blank also any foreground and blink the row
            # needs later, set in the same SGR.
            needs_here = [want(cell)]
            if cell[0] in (0, 0x20):
                bg = (cell[1] >> 4) & 7
                for later in {(a & 15, bool(a & 0x80)) for ch, a in target[c:] if ch not in (0, 0x20)}:
                    needs_here.append((later[0], bg, later[1]))
            for need in needs_here:
                s_cost, after = sgr_cost(colours, need)
                base = cost + s_cost + GLYPH[cell[0]]
                relax(best, c + 1, after, base)
                if GLYPH[cell[0]] == 1:
                    e = c + 1
                    while e < COLUMNS and looks_same(target[e], cell) and satisfies(after, target[e]):
                        e += 1
                    if e - c - 1 >= 1:
                        relax(best, e, after, base + csi(e - c - 1))
                # Erased in its background.
                if cell[0] in (0, 0x20):
                    e = blank_run(c, after[1])
                    q2 = next_need[e] if e < COLUMNS else COLUMNS
                    if q2 == COLUMNS:
                        relax(done, c, after, cost + s_cost + 3)  # EL
                    elif e - c >= 1:
                        relax(best, q2, after, cost + s_cost + csi(e - c) + horizontal(c, q2, target, after))
    out = {}
    for (column, colours), cost in done.items():
        key = (column, colours)
        if cost < out.get(key, (1 << 30,))[0]:
            out[key] = (cost, column, colours)
    return [State(cost, column, row, colours) for cost, column, colours in out.values()]


def change_cost(start, shown, target, cursor, visible_before):
    """The fewest bytes (by the paths above) from the shown screen (None: nothing known) to the
    target; returns the cost and the state after it."""
    column, row, visible = cursor
    results = []
    starts = [(0, start, shown)]
    # A clear first, in the background of the commonest blank.
    counts = {}
    for ch, attr in target:
        if ch in (0, 0x20):
            counts[(attr >> 4) & 7] = counts.get((attr >> 4) & 7, 0) + 1
    if counts:
        bg = max(counts, key=counts.get)
        s_cost, after = sgr_cost(start.colours, (None, bg, None))
        cleared = [(0x20, bg << 4)] * (COLUMNS * ROWS)
        starts.append((s_cost + 4, State(start.cost, start.x, start.y, after), cleared))
    for extra, s, before in starts:
        states = [State(s.cost + extra, s.x, s.y, s.colours)]
        for r in range(ROWS):
            row_shown = [None] * COLUMNS if before is None else before[r * COLUMNS:(r + 1) * COLUMNS]
            states = row_paths(states, r, row_shown, target[r * COLUMNS:(r + 1) * COLUMNS])
            # Keep the cheapest few: the rest cannot win the next row by more than a move.
            states.sort(key=lambda st: st.cost)
            states = states[:24]
        for st in states:
            cost = st.cost
            x, y = st.x, st.y
            if visible:
                cost += move((x, y), (column, row), target[row * COLUMNS:(row + 1) * COLUMNS], st.colours)
                x, y = column, row
            if visible != visible_before:
                cost += 6
            results.append(State(cost, x, y, st.colours))
    best = min(results, key=lambda st: st.cost)
    return best.cost - start.cost, State(0, best.x, best.y, best.colours)


def floor(screens):
    """screens: (cells, (column, row, visible)) in order, cells as (char, attr) pairs;
    returns the floor of each change, the first from a terminal that shows nothing known."""
    state = State(0, None, None, (None, None, None))
    shown = None
    visible = True
    figures = []
    for cells, cursor in screens:
        cost, state = change_cost(state, shown, cells, cursor, visible)
        figures.append(cost)
        shown = cells
        visible = cursor[2]
    return figures


def read_screens(path):
    """The screens `memscreens all` prints: a line 'screen COLUMN ROW VISIBLE' (1-based), then
    25 lines of 80 cells, four hex digits each (character, attribute)."""
    screens = []
    with open(path) as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        parts = lines[i].split()
        if len(parts) == 4 and parts[0] == "screen":
            cells = []
            for line in lines[i + 1:i + 1 + ROWS]:
                cells += [(int(line[j:j + 2], 16), int(line[j + 2:j + 4], 16)) for j in range(0, 4 * COLUMNS, 4)]
            screens.append((cells, (int(parts[1]) - 1, int(parts[2]) - 1, parts[3] == "1")))
            i += 1 + ROWS
        else:
            i += 1
    return screens
