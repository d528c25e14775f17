#!/usr/bin/env python3
"""End-to-end cases of the host programs in real tmux panes.

    cases.py CASE --bin DIR --memscreen PROGRAM

Each case starts one program in a pane of its own (see tmuxpane.py), drives it with
send-keys and checks what the terminal shows: whole screens against the memory platform's
(memscreen), colours of cells, the cursor, and the terminal the program leaves behind.
"""

import argparse
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tmuxpane import UNKNOWN, Failure, Pane, allow, sig, wait_until  # noqa: E402

ARGS = None
MENU_PROMPT = "Please Select Option Letter:"
RETRY_G = "Select Letter From A thru G:"


def program(name):
    return os.path.join(ARGS.bin, name)


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- the memory platform's screen, and comparing a pane with it ---------------------------------

def memory_screen(edition, keys, read, world=()):
    """world: memscreen's optional arguments, the exit codes of the commands and the answers
    of the drive queries."""
    out = subprocess.run([ARGS.memscreen, "screen", edition, keys, str(read), *world], capture_output=True,
                         text=True, timeout=allow(30), check=True).stdout
    text, rest = out.split("\n--\n")
    lines = rest.strip().split("\n")
    attrs = [[int(line[i:i + 2], 16) for i in range(0, 160, 2)] for line in lines[:25]]
    cursor = lines[25].split()
    rows = (text.split("\n") + [""] * 25)[:25]
    return rows, attrs, (int(cursor[1]), int(cursor[2]), cursor[3] == "1")


def memory_screen_soon(edition, keys, read, world=()):
    """memory_screen started now in the background; returns the function that waits for it.
    A case that looks at a screen which stands only for a while starts this before it waits
    for the screen, so that the look is not held up by the memory platform's run."""
    result = {}

    def fetch():
        try:
            result["screen"] = memory_screen(edition, keys, read, world)
        except Exception as e:  # handed to the waiting side
            result["error"] = e
    worker = threading.Thread(target=fetch, daemon=True)
    worker.start()

    def wait():
        worker.join()
        if "error" in result:
            raise result["error"]
        return result["screen"]
    return wait


def screen_differences(look, rows, attrs, cursor):
    """What differs between a look at the pane (Pane.look) and a memory screen; empty when
    they are the same."""
    cx, cy, visible = cursor
    text, cells, (px, py, pvisible) = look
    problems = []
    for r in range(25):
        want = rows[r].ljust(80)
        got = text[r].ljust(80) if r < len(text) else " " * 80
        if want.rstrip() != got.rstrip():
            problems.append(f"row {r + 1} text:\n  want |{want.rstrip()}|\n  got  |{got.rstrip()}|")
            continue
        for c in range(80):
            a = attrs[r][c]
            fg, bg, blink = a & 15, (a >> 4) & 7, bool(a & 0x80)
            cell = cells[r][c]
            if cell.bg == UNKNOWN:
                continue  # erased to the end of the line: blank (the text says so), colour unseen
            if cell.bg != bg or (not cell.blank() and (cell.fg != fg or cell.blink != blink)):
                problems.append(f"row {r + 1} column {c + 1} {want[c]!r}: want fg {fg} bg {bg} "
                                f"blink {blink}, got fg {cell.fg} bg {cell.bg} blink {cell.blink}")
                break
    if pvisible != visible or (visible and (px, py) != (cx, cy)):
        problems.append(f"cursor: want ({cx},{cy}) visible {visible}, got ({px},{py}) visible {pvisible}")
    if problems:
        problems.append("-- pane:\n" + "\n".join(text))
    return problems


def expect_same_screen(pane, edition, keys, read, title, world=()):
    """The pane comes to show what the memory platform shows at that key read: every
    character, every background, the foreground (and blink) of every cell that is not blank,
    the cursor's visibility (and place, when shown)."""
    expect_memory_screen(pane, memory_screen(edition, keys, read, world), title)


def expect_memory_screen(pane, memory, title, text=None, first=None):
    """As expect_same_screen, for a memory screen fetched beforehand (memory: the screen, or
    the function memory_screen_soon returned); text: the rows the pane must show as well;
    first: a look taken earlier, compared before the pane is looked at again (for a screen
    that stands only for a while)."""
    rows, attrs, cursor = memory() if callable(memory) else memory
    last = []
    looks = [first] if first is not None else []

    def same():
        look = looks.pop() if looks else pane.look()
        last[:] = screen_differences(look, rows, attrs, cursor)
        if not last and text is not None and look[0] != text:
            last[:] = ["-- want:", *text, "-- got:", *look[0]]
        return not last
    wait_until(same, f"{title}: the pane to show the memory platform's screen", 5.0,
               report=lambda: "it differs\n" + "\n".join(last))


# ---- what a program must leave behind -------------------------------------------------------------

def expect_terminal_as_found(pane):
    """Modes as found, alternate screen off, cursor shown, attributes reset (the wrapper's
    'AFTER' comes out in the terminal's default colours)."""
    pane.wait_for("AFTER")
    check(pane.read("stty.before") == pane.read("stty.after"),
          f"stty settings changed:\n before {pane.read('stty.before')} after  {pane.read('stty.after')}")
    check(not pane.alternate_on(), "the alternate screen is still on")
    check(pane.cursor()[2], "the cursor is hidden")
    for r, row in enumerate(pane.cells()):
        line = "".join(c.ch for c in row)
        at = line.find("AFTER")
        if at >= 0:
            cell = row[at]
            check(cell.fg is None and cell.bg is None and not cell.blink,
                  f"text after the program is not in default colours: fg {cell.fg} bg {cell.bg}")
            return r, at
    raise Failure("AFTER not found")


def expect_exit_screen(pane):
    """The normal end: the main screen blank on black, the cursor visible at the top left (the
    wrapper's AFTER lands there), modes as found."""
    check(pane.status() == 0, f"exit status {pane.status()}, not 0")
    row, column = expect_terminal_as_found(pane)
    check((row, column) == (0, 0), f"the cursor was left at column {column + 1}, row {row + 1}")
    for r, cells in enumerate(pane.cells()):
        for c, cell in enumerate(cells[:79]):  # the wrapper's dots stand in column 80
            if r == 0 and c < 5:
                continue  # AFTER
            check(cell.blank() and cell.bg == 0,
                  f"row {r + 1} column {c + 1} is {cell.ch!r} on {cell.bg}, not blank on black")


# ---- the cases ---------------------------------------------------------------------------------------

def case_menu(pane):
    pane.start(program("tolmera"))
    pane.wait_for(MENU_PROMPT)
    expect_same_screen(pane, "tolmera", "", 1, "tolmera's first menu")
    check(pane.alternate_on(), "the menu is not on the alternate screen")


def case_wrong_key_and_esc(pane):
    pane.start(program("tolmera"))
    pane.wait_for(MENU_PROMPT)
    pane.keys("x")
    pane.wait_for(RETRY_G)
    expect_same_screen(pane, "tolmera", "x", 2, "after x")
    pane.type_keys("F1", count=3)  # an extended key is a wrong key too
    expect_same_screen(pane, "tolmera", "xx", 3, "after F1")
    pane.keys("Escape")
    expect_exit_screen(pane)


def case_keltro_exit(pane):
    pane.start(program("keltro"))
    pane.wait_for(MENU_PROMPT)
    pane.keys("Escape")
    # The exit effect closes in from the edges: for a while the top row is already blank on
    # black while the middle still shows the menu.
    def mid_effect():
        cells = pane.cells()
        top_blank = all(c.blank() and c.bg == 0 for c in cells[0])
        return top_blank and any("FLOPPY" in "".join(c.ch for c in row) for row in cells)
    wait_until(mid_effect, "a step of the exit effect (the top row blank on black, the menu's "
               "FLOPPY still in the middle)", 3.0, interval=0.01)
    expect_exit_screen(pane)


def signal_case(name, deliver, expected_status):
    def run(pane):
        pane.start(program("tolmera"))
        pane.wait_for(MENU_PROMPT)
        deliver(pane)
        status = pane.status()
        check(status == expected_status, f"exit status {status}, not {expected_status}")
        expect_terminal_as_found(pane)
    run.__name__ = name
    return run


def case_small_terminal(pane):
    pane.start(program("tolmera"))
    check(pane.status() == 1, f"exit status {pane.status()}, not 1")
    pane.wait_for("AFTER")
    text = pane.text()
    message = "tolmera: the terminal is 70x20; it needs at least 80 columns and 25 rows"
    check((text[0] + text[1]).startswith(message), "no clear message:\n" + "\n".join(text))
    check(text[2].startswith("AFTER"), "the program wrote more than its message:\n" + "\n".join(text))
    expect_terminal_as_found(pane)


def case_shrink(pane):
    pane.start(program("tolmera"))
    pane.wait_for(MENU_PROMPT)
    pane.resize(60, 20)
    pane.wait_for("The terminal must be at least 80 columns by 25 rows.")
    pane.type_keys("x")  # typed while the notice shows: not taken
    pane.resize(80, 25)
    pane.wait_for(MENU_PROMPT)
    expect_same_screen(pane, "tolmera", "", 1, "the menu repainted after the resize")
    pane.keys("Escape")
    expect_exit_screen(pane)


def case_eof(pane):
    # The input ends once the test has seen the wrong-key line (it makes the file "seen").
    pane.start(program("tolmera"), stdin="(printf x; while [ ! -e seen ]; do sleep 0.05; done)")
    pane.wait_for(RETRY_G)
    open(pane.path("seen"), "w").close()
    check(pane.status() == 1, f"exit status {pane.status()}, not 1")
    expect_terminal_as_found(pane)
    check(any("tolmera: the keyboard input has ended; stopped" in r for r in pane.text()),
          "no message about the end of input:\n" + "\n".join(pane.text()))


def case_key_file(pane):
    # Piped keys are read one at a time, so a last ESC is a key and ends the program normally.
    pane.start(program("tolmera"), stdin="printf 'xq\\033'")
    expect_exit_screen(pane)


def case_hand_off(pane):
    log = pane.path("comspec.log")
    pane.write_script("comspec", f"""#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done > {log}
echo "        COMMAND  COM    IBMBIO   COM    IBMDOS   COM"
""")
    pane.write_script("format", f"""#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done > {pane.path('format.args')}
echo "Insert new diskette for drive A:"
printf "and press ENTER when ready..."
read answer
echo "Format complete: $answer"
""")
    pane.env["COMSPEC"] = pane.path("comspec")
    pane.env["PATH"] = pane.dir + ":" + os.environ.get("PATH", "/usr/bin:/bin")
    pane.start(program("tolmera"))
    pane.wait_for(MENU_PROMPT)
    pane.keys("e")
    rows = pane.wait_for("and press ENTER when ready...")
    check("WILL be installed" in rows[3], "the job's header is gone:\n" + "\n".join(rows))
    check(rows[5] == "Insert new diskette for drive A:", "the child's first line is not on row 6:\n"
          + "\n".join(rows))
    check(not pane.cursor()[2], "the cursor was switched on for the child (the menu hides it)")
    pane.literal("ok")  # the child's terminal echoes: it has the normal modes
    pane.keys("Enter")
    rows = pane.wait_for("( Press any key to return to the format menu )")
    check(pane.read("format.args") == "[A:/U/S]", "format got " + pane.read("format.args"))
    check(pane.read("comspec.log") == "[/C][DIR A:/W/A]", "the interpreter got " + pane.read("comspec.log"))
    # The listing the child wrote stays on row 7; the engine's lines follow it where the
    # terminal reported the cursor: two blank rows, the ready line on row 10.
    check(rows[6] == "        COMMAND  COM    IBMBIO   COM    IBMDOS   COM", "the listing is gone:\n"
          + "\n".join(rows))
    check(rows[9].startswith("   This diskette is now ready to use as boot disk"),
          "the ready line is not on row 10:\n" + "\n".join(rows))
    check("System files contained on this diskette" in rows[3], "no banner:\n" + "\n".join(rows))
    listing = pane.cells()[6]
    check(listing[8].fg == 14 and listing[8].bg == 0,
          f"the listing is not yellow on black: fg {listing[8].fg} bg {listing[8].bg}")
    pane.keys("z")
    pane.wait_for(MENU_PROMPT)
    expect_same_screen(pane, "tolmera", "", 1, "the menu drawn afresh after the job")
    pane.keys("Escape")
    expect_exit_screen(pane)


def case_classic_system_job(pane):
    """The classic editions run FORMAT /S through the interpreter without the hand-off; it
    still asks on the terminal. Its question must be answerable with Enter, and what it wrote
    must not stay under the listing screen."""
    log = pane.path("comspec.log")
    pane.write_script("comspec", f"""#!/bin/sh
for a in "$@"; do printf '[%s]' "$a"; done > {log}
echo "Insert new diskette for drive A:"
printf "and press ENTER when ready..."
read answer
echo "Format complete"
""")
    pane.env["COMSPEC"] = pane.path("comspec")
    pane.start(program("keltro-classic-a35"))
    pane.wait_for("Please Press ESC to Continue:")
    pane.keys("Space")
    pane.wait_for(MENU_PROMPT)
    pane.keys("e")
    rows = pane.wait_for("and press ENTER when ready...")
    check(rows[5] == "Insert new diskette for drive A:", "the child's question is not on row 6:\n"
          + "\n".join(rows))
    pane.keys("Enter")
    pane.wait_for("( Press any key to return to the format menu )")
    check(pane.read("comspec.log").startswith("[/C][format A:"), "the interpreter got " + pane.read("comspec.log"))
    # The stand-in ends with 0: the listing screen calls the diskette a boot disk.
    expect_same_screen(pane, "keltro-classic-a35", " e", 3, "the classic listing screen", ("0",))


FINISH = b"\x1b[0m\x1b[r\x1b[?1049l\x1b[0;93;40m\x1b[2J\x1b[1;1H\x1b[?25h\x1b[0m"


def case_exit_bytes(pane):
    """The bytes of the normal end, where tmux cannot show them (it keeps no foreground for
    erased cells): leave the alternate screen, clear the main screen in yellow on black, the
    cursor shown at the top left, attributes reset. Output to a file is written as for an
    80x25 terminal, so the bytes can be read back."""
    for edition in ("tolmera", "keltro"):
        out = pane.path(edition + ".out")
        with open(out, "wb") as f:
            r = subprocess.run([program(edition)], input=b"x\x1b", stdout=f, stderr=subprocess.PIPE,
                               timeout=allow(20), env=dict(os.environ, TERM="xterm-256color"))
        data = open(out, "rb").read()
        check(r.returncode == 0, f"{edition}: exit status {r.returncode}: {r.stderr!r}")
        check(data.startswith(b"\x1b[?1049h\x1b[1;25r"), f"{edition}: no alternate screen at the start")
        check(data.endswith(FINISH), f"{edition}: the output ends with {data[-80:]!r}")
        check(data.count(b"\x1b[?1049l") == 1, f"{edition}: the alternate screen was left more than once")


CASES = {
    "exit_bytes": (case_exit_bytes, {}),
    "menu": (case_menu, {}),
    "menu_every_cell": (case_menu, {"erase": False}),
    "wrong_key_and_esc": (case_wrong_key_and_esc, {"erase": False}),
    "keltro_exit": (case_keltro_exit, {"erase": False}),
    "sigterm": (signal_case("sigterm", lambda p: p.signal(sig("SIGTERM")), 128 + 15), {}),
    "sighup": (signal_case("sighup", lambda p: p.signal(sig("SIGHUP")), 128 + 1), {}),
    "ctrl_c": (signal_case("ctrl_c", lambda p: p.keys("C-c"), 128 + 2), {}),
    "sigsegv": (signal_case("sigsegv", lambda p: p.signal(sig("SIGSEGV")), 128 + 11), {}),
    "small_terminal": (case_small_terminal, {"columns": 70, "rows": 20, "mark_last_column": False}),
    "shrink": (case_shrink, {}),
    "eof": (case_eof, {}),
    "key_file": (case_key_file, {}),
    "hand_off": (case_hand_off, {}),
    "classic_system_job": (case_classic_system_job, {}),
}


def run_case(cases, prefix, size_of=lambda name: {}, extra=()):
    """The command line of every tmux case file: CASE --bin DIR --memscreen PROGRAM (and the
    extra options named); runs that case in a pane of its own and says ok or FAIL."""
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(cases))
    parser.add_argument("--bin", required=True)
    parser.add_argument("--memscreen", required=True)
    for option in extra:
        parser.add_argument(option, required=True)
    ARGS = parser.parse_args()
    name = ARGS.case
    with Pane(prefix + name.replace("_", "-"), **size_of(name)) as pane:
        try:
            cases[name](pane)
        except Failure as e:
            print(f"FAIL {name}: {e}", file=sys.stderr)
            return 1
    print(f"ok {name}")
    return 0


def main():
    return run_case({name: run for name, (run, _) in CASES.items()}, "", lambda name: CASES[name][1])


if __name__ == "__main__":
    sys.exit(main())
