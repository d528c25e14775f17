#!/usr/bin/env python3
"""End-to-end format runs of the host programs in real tmux panes.

    jobs.py CASE --bin DIR --memscreen PROGRAM

Each case gives the program a world of its own in the pane's folder: a command interpreter
(COMSPEC) that does the "<" and ">" redirections of its command line itself and runs the
`format` found on PATH, a `format` that records its arguments and what it read and ends with
the exit code its plan gives, and mtools images that make drives A: and B: ready or not. No
real FORMAT runs. Screens are compared with the memory platform's (memscreen) where it shows
the same moment, and with pictures of the few lines a screen holds where it does not.
"""

import json
import os
import shlex
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cases as host  # noqa: E402
from tmuxpane import Failure, Pane, allow, wait_until  # noqa: E402

check = host.check
ANSWER_FILE = os.path.join(HERE, "..", "..", "..", "dist", "KELTRO.DAT")
IMAGE_BYTES = 1474560

MENU = "Please Select Option Letter:"
RETRY_G = "Select Letter From A thru G:"
COMPLETE_720 = "720K DISKETTE FORMAT RUN NOW COMPLETE."
DISKETTE_KEY_LINE = (" WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO"
                     " CONTINUE...")

# The interpreter: /C and the command line as one argument, logged as JSON, one run a line.
# "X:\NAME" is the file NAME in the folder drive-x, NUL is /dev/null.
COMSPEC = r'''#!PYTHON
import json, os, shutil, subprocess, sys
here = os.path.dirname(os.path.abspath(__file__))
sys.stderr = open(os.path.join(here, "comspec.err"), "a")
with open(os.path.join(here, "comspec.log"), "a") as log:
    log.write(json.dumps(sys.argv[1:]) + "\n")
if len(sys.argv) != 3 or sys.argv[1].upper() != "/C":
    sys.exit(1)
def place(name):
    name = name.strip()
    if name.upper() == "NUL":
        return os.devnull
    if len(name) > 2 and name[1] == ":":
        return os.path.join(here, "drive-" + name[0].lower(), name[3:])
    return os.path.join(here, name)
line, _, output = sys.argv[2].partition(">")
line, _, given = line.partition("<")
words = line.split()
program = shutil.which(words[0].lower())
if program is None:
    sys.exit(1)
with open(place(given) if given else os.devnull, "rb") as i, open(place(output) if output else os.devnull, "wb") as o:
    sys.exit(subprocess.run([program, *words[1:]], stdin=i, stdout=o).returncode)
'''

# FORMAT: each run takes the first line of its plan, "CODE", "CODE zero IMAGE" (the image
# left without a file system) or "CODE keep" (the diskette left as it was). A run that ends
# with 0 otherwise gives the drive's image a new serial, as a FORMAT that ran does.
FORMAT = r'''#!/bin/sh
here=$(dirname "$0")
printf '%s\n' "$*" >> "$here/format.args"
printf 'format %s\n' "$*" >> "$here/events"
cat >> "$here/format.stdin"
echo "Format complete."
read code action image < "$here/plan"
sed -i 1d "$here/plan"
if [ "$action" = zero ]; then
    rm -f "$here/$image" && truncate -s 1474560 "$here/$image"
elif [ "$code" = 0 ] && [ "$action" != keep ]; then
    drive=$(printf '%s' "$1" | cut -c1 | tr 'AB' 'ab')
    head -c 4 /dev/urandom | dd of="$here/$drive.img" bs=1 seek=39 conv=notrunc status=none
fi
exit "$code"
'''


# The drive query: mtools' own minfo, each run noted first; a drive that answers only when
# the test lets it while the file minfo.hold exists (each run waits for a minfo.release of its
# own), so what stands on the screen while a drive is asked can be looked at.
MINFO = """#!/bin/sh
here=$(dirname "$0")
printf 'minfo %s\\n' "$*" >> "$here/events"
if [ -f "$here/minfo.hold" ]; then
    while [ ! -e "$here/minfo.release" ]; do sleep 0.05; done
    rm -f "$here/minfo.release"
fi
exec REAL "$@"
"""


# ---- the world ----------------------------------------------------------------------------------

def world(pane, plan, ready=("a", "b")):
    """COMSPEC, format on PATH, the answer file on C:, images a.img and b.img (ready: the ones
    with a file system), and a log of everything the pane shows."""
    pane.write_script("comspec", COMSPEC.replace("PYTHON", sys.executable, 1))
    pane.write_script("format", FORMAT)
    pane.write_script("minfo", MINFO.replace("REAL", shlex.quote(shutil.which("minfo")), 1))
    with open(pane.path("plan"), "w") as f:
        f.write("".join(line + "\n" for line in plan))
    os.makedirs(pane.path("drive-c"))
    with open(ANSWER_FILE, "rb") as src, open(pane.path("drive-c/KELTRO.DAT"), "wb") as dst:
        dst.write(src.read())
    for drive in "ab":
        image = pane.path(drive + ".img")
        if drive in ready:
            subprocess.run(["mformat", "-C", "-f", "1440", "-i", image, "::"], check=True,
                           capture_output=True, timeout=allow(30))
        else:
            with open(image, "wb") as f:
                f.truncate(IMAGE_BYTES)
    with open(pane.path("mtoolsrc"), "w") as f:
        f.write(f'drive a: file="{pane.path("a.img")}"\ndrive b: file="{pane.path("b.img")}"\n'
                "mtools_skip_check=1\n")


def start(pane, edition):
    """The program through a launcher that sets its world (a shell of the pane's own may reset
    PATH, so it is not left to tmux)."""
    setting = {"MTOOLSRC": pane.path("mtoolsrc"), "COMSPEC": pane.path("comspec"),
               "PATH": pane.dir + ":" + os.environ.get("PATH", "/usr/bin:/bin")}
    exports = "".join(f"export {k}={shlex.quote(v)}\n" for k, v in setting.items())
    pane.start(pane.write_script("run.sh", f"#!/bin/sh\n{exports}exec {shlex.quote(host.program(edition))}\n"))


def expect_events(pane, events):
    """The drive queries and FORMAT runs, in the order they happened."""
    got = pane.read("events").splitlines()
    check(got == events, f"the drive queries and FORMAT runs were {got}, not {events}")


def interpreter_runs(pane):
    with open(pane.path("comspec.log")) as f:
        return [json.loads(line) for line in f]


def expect_runs(pane, command_line, count):
    runs = interpreter_runs(pane)
    check(runs == [["/C", command_line]] * count, f"the interpreter got {runs}")
    with open(ANSWER_FILE, "rb") as f:
        answers = f.read()
    with open(pane.path("format.stdin"), "rb") as f:
        check(f.read() == answers * count, "FORMAT did not read the answer file on its input")


def picture(*placed):
    """A screen of 25 rows holding only the texts given as (column, row, text)."""
    rows = [""] * 25
    for column, row, text in placed:
        rows[row - 1] = (rows[row - 1].ljust(column - 1) + text).rstrip()
    return rows


def expect_picture(pane, rows, title):
    """Waits until the whole screen is the picture rows."""
    wait_until(lambda: pane.text() == rows, f"{title}: the screen\n" + "\n".join(rows),
               report=lambda: "the screen was\n" + "\n".join(pane.text()))


def count_answer(pane, prompt, count):
    pane.wait_for(prompt)
    pane.literal(count)
    pane.keys("Enter")


def closing(pane, placed, edition, keys, pause, codes, drives, title):
    """A screen that stands through a pause: only the texts `placed` (column, row, text), and
    what the memory platform shows at its pause number `pause` for the same keys and world."""
    memory = host.memory_screen_soon(edition, keys, f"p{pause}", (codes, drives))
    awaited = placed[-1][2]

    def shown():
        look = pane.look()
        return look if any(awaited in row for row in look[0]) else None
    look = wait_until(shown, f"the screen to show {awaited!r}", 10.0)
    host.expect_memory_screen(pane, memory, title, text=picture(*placed), first=look)


def diskette_warning(pane, edition, keys, read, drive, drives):
    """The diskette check's warning for `drive`: the memory platform's screen for the same keys
    and drive answers (drives: memscreen's, the last one failing), its key line filling row 11."""
    rows = pane.wait_for(f"WARNING!  DRIVE {drive}: DISKETTE FORMAT ERROR HAS OCCURRED!", timeout=10)
    check(rows[10] == DISKETTE_KEY_LINE and len(DISKETTE_KEY_LINE) == 80,
          "the key line is not row 11 in full:\n" + "\n".join(rows))
    expect_same_screen(pane, edition, keys, read, "0", drives, f"the diskette warning for {drive}:")
    pane.literal("q")
    closing(pane, [(22, 10, "Please wait while I compose myself...")], edition, keys + "q", 1, "0", drives,
            "after the warning")


WARNING = "WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!"


def format_error(pane, edition, keys, read, codes, complete, title):
    """The format-error warning of a one-diskette run at key read `read`, its resume lines and
    the completion line, each as the memory platform shows them for the same keys and codes
    ("0n": a 0 that left the diskette as it was)."""
    pane.wait_for(WARNING, timeout=10)
    expect_same_screen(pane, edition, keys, read, codes, "", title)
    pane.literal("z")
    closing(pane, [(12, 10, "The number of diskettes to format will continue as before."),
                   (35, 12, "Please Wait...")], edition, keys + "z", 1, codes, "", "the resume lines")
    closing(pane, [(23, 7, complete)], edition, keys + "z", 2, codes, "", "the completion line")
    pane.wait_for(MENU, timeout=10)


def release_minfo(pane, nth):
    """Lets the nth drive query go once it is waiting, and waits until it took the release."""
    wait_until(lambda: sum(e.startswith("minfo") for e in pane.read("events").splitlines()) >= nth,
               f"drive query #{nth} to start", 10.0,
               report=lambda: "the events were " + repr(pane.read("events").splitlines()))
    open(pane.path("minfo.release"), "w").close()
    wait_until(lambda: not os.path.exists(pane.path("minfo.release")),
               f"drive query #{nth} to take its release", 10.0)


def expect_same_screen(pane, edition, keys, read, codes, drives, title):
    host.expect_same_screen(pane, edition, keys, read, title, (codes, drives))


# ---- the cases -------------------------------------------------------------------------------------

def case_two_diskettes(pane):
    """tolmera D, two diskettes: FORMAT ends with 0 (a readable diskette), then with 4."""
    world(pane, ["0", "4"])
    start(pane, "tolmera")
    pane.wait_for(MENU)
    pane.literal("D")
    count_answer(pane, "HOW MANY DISKETTES OF 720K", "2")
    pane.wait_for("INSERT 720K DISKETTE # 1")
    expect_same_screen(pane, "tolmera", "D2\r", 4, "0,4", "", "the first insert line")
    pane.literal("x")
    closing(pane, [(25, 10, "REMOVE FORMATTED DISKETTE FROM B:")], "tolmera", "D2\rxyz", 1, "0,4", "",
            "a good diskette")
    pane.wait_for("INSERT 720K DISKETTE # 2", timeout=10)
    expect_same_screen(pane, "tolmera", "D2\rx", 5, "0,4", "", "the second insert line")
    pane.literal("y")
    pane.wait_for("A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE", timeout=10)
    expect_same_screen(pane, "tolmera", "D2\rxy", 6, "0,4", "", "the format-error warning")
    pane.literal("z")
    closing(pane, [(12, 10, "The number of diskettes to format will continue as before."),
                   (35, 12, "Please Wait...")], "tolmera", "D2\rxyz", 2, "0,4", "", "the resume lines")
    closing(pane, [(23, 7, COMPLETE_720)], "tolmera", "D2\rxyz", 3, "0,4", "", "the completion line")
    pane.wait_for(MENU, timeout=10)
    expect_same_screen(pane, "tolmera", "D2\rxyz", 7, "0,4", "", "the menu after the run")
    expect_runs(pane, "FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL", 2)
    # The serial before each FORMAT, after its 0, then the diskette check; a 4 is judged
    # without asking the drive again.
    expect_events(pane, ["minfo B:", "format B:/U/F:720", "minfo B:", "minfo B:", "minfo B:", "format B:/U/F:720"])
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def case_not_ready_after_format(pane):
    """FORMAT ends with 0 but leaves drive B: unreadable: no serial proves the diskette new,
    so the format-error warning as for a FORMAT that failed, then the run goes on."""
    world(pane, ["0 zero b.img"])
    start(pane, "tolmera")
    pane.wait_for(MENU)
    pane.literal("D")
    count_answer(pane, "HOW MANY DISKETTES OF 720K", "1")
    pane.wait_for("INSERT 720K DISKETTE # 1")
    pane.literal("x")
    format_error(pane, "tolmera", "D1\rx", 5, "0n", COMPLETE_720, "the format-error warning")
    expect_events(pane, ["minfo B:", "format B:/U/F:720", "minfo B:"])
    expect_runs(pane, "FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL", 1)
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def case_interpreter_answers_zero(pane):
    """An interpreter that answers 0 without running FORMAT (as one does that cannot find or
    load it): the diskette kept its serial, so the format-error warning, never the removal
    line, in the new-diskette run and in the two-drive reformat run; the diskette is left byte
    for byte as it was."""
    world(pane, [])
    pane.write_script("comspec", "#!/bin/sh\nprintf 'comspec %s\\n' \"$*\" >> \"$(dirname \"$0\")/events\"\nexit 0\n")
    with open(pane.path("b.img"), "rb") as f:
        image = f.read()
    start(pane, "tolmera")
    # (the keys to the count prompt, its question, the insert line, the warning's key read, the
    # completion line)
    for start_keys, count, insert, read, complete in (
            ("D", "HOW MANY DISKETTES OF 720K", "INSERT 720K DISKETTE # 1", 5, COMPLETE_720),
            ("Gx", "DISKETTES DO YOU WISH TO REFORMAT?", "DISKETTE # 1 IN B:", 6,
             "3½ DISKETTE REFORMAT RUN NOW COMPLETE.")):
        pane.wait_for(MENU)
        pane.literal(start_keys[0])
        if start_keys == "Gx":
            pane.wait_for("R E F O R M A T   M E N U")
            pane.literal("x")
        count_answer(pane, count, "1")
        pane.wait_for(insert)
        pane.literal("x")
        format_error(pane, "tolmera", start_keys + "1\rx", read, "0n", complete,
                     f"{start_keys}: the format-error warning")
    with open(pane.path("b.img"), "rb") as f:
        check(f.read() == image, "the diskette in B: changed")
    # The serial before and after each 0; the reformat run's drive check first.
    expect_events(pane, ["minfo B:", "comspec /C FORMAT B:/U/F:720 < C:\\KELTRO.DAT > NUL", "minfo B:",
                         "minfo B:", "minfo B:", "comspec /C FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL", "minfo B:"])
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def case_reformat_menu(pane):
    """tolmera's reformat menu: C and ESC go back to the main menu as it stood; any other key
    runs reformat job B, after which the main menu is restored with its retry prompt."""
    world(pane, ["0"])
    start(pane, "tolmera")
    pane.wait_for(MENU)
    pane.literal("x")
    before = pane.wait_for(RETRY_G)
    keys = "x"
    for back, name in (("C", "C"), ("Escape", "\x1b")):
        pane.literal("G")
        pane.wait_for("R E F O R M A T   M E N U")
        expect_same_screen(pane, "tolmera", keys + "G", len(keys) + 2, "0", "", "the reformat menu")
        pane.keys(back)
        pane.wait_for(lambda rows: not any("R E F O R M A T" in r for r in rows),
                      awaited="the reformat menu gone")
        check(pane.text() == before, f"after G and {back} the main menu is not as it was:\n"
              + "\n".join(pane.text()))
        keys += "G" + name
        expect_same_screen(pane, "tolmera", keys, len(keys) + 1, "0", "", f"the menu after G {back}")
    pane.literal("G")
    pane.wait_for("R E F O R M A T   M E N U")
    pane.literal("x")
    count_answer(pane, "DISKETTES DO YOU WISH TO REFORMAT?", "1")
    pane.wait_for("DISKETTE # 1 IN B:")
    pane.literal("k")
    keys += "Gx1\rk"
    closing(pane, [(24, 10, "REMOVE REFORMATTED DISKETTE FROM B:")], "tolmera", keys, 1, "0", "",
            "the removal line")
    closing(pane, [(23, 7, "3½ DISKETTE REFORMAT RUN NOW COMPLETE.")], "tolmera", keys, 2, "0", "",
            "the completion line")
    pane.wait_for(RETRY_G, timeout=10)
    check(pane.text() == before, "after the run the main menu is not as it was:\n" + "\n".join(pane.text()))
    expect_same_screen(pane, "tolmera", keys, len(keys) + 1, "0", "", "the menu after the run")
    expect_runs(pane, "FORMAT B:/Q/U < C:\\KELTRO.DAT > NUL", 1)
    # The drive check and the serial before FORMAT, the serial after it; the two-drive
    # editions end with the removal line alone.
    expect_events(pane, ["minfo B:", "minfo B:", "format B:/Q/U", "minfo B:"])
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def case_classic_run(pane):
    """keltro-classic-a35 from its notice to its exit, through one diskette whose FORMAT
    fails: the classic run looks at no exit code."""
    world(pane, ["4"])
    start(pane, "keltro-classic-a35")
    pane.wait_for("Please Press ESC to Continue:")
    expect_same_screen(pane, "keltro-classic-a35", "", 1, "4", "", "the notice")
    pane.literal("n")
    rows = pane.wait_for(MENU)
    expect_same_screen(pane, "keltro-classic-a35", "n", 2, "4", "", "the classic menu")
    check(not any("To Exit" in r or "Press ESC" in r for r in rows), "the classic menu shows hint lines")
    pane.keys("Escape")
    pane.wait_for(RETRY_G)
    expect_same_screen(pane, "keltro-classic-a35", "n\x1b", 3, "4", "", "ESC at the classic menu")
    pane.literal("B")
    count_answer(pane, "DO YOU WISH TO FORMAT?", "1")
    pane.wait_for("DISKETTE # 1")
    pane.literal("k")
    run = "n\x1bB1\rk"
    closing(pane, [(20, 10, "- DONE -  REMOVE FORMATTED DISKETTE FROM B:")], "keltro-classic-a35", run, 1,
            "4", "", "the done line")
    closing(pane, [(20, 7, "1.2 Meg. DISKETTE FORMAT RUN NOW COMPLETE.")], "keltro-classic-a35", run, 2,
            "4", "", "the completion line")
    pane.wait_for(MENU, timeout=10)
    expect_same_screen(pane, "keltro-classic-a35", run, 7, "4", "", "the menu after the run")
    expect_runs(pane, "FORMAT B: < C:\\KELTRO.DAT > NUL", 1)
    expect_events(pane, ["format B:"])  # the classic editions never ask the drive
    pane.literal("G")
    host.expect_exit_screen(pane)


def pyrdex_reformat(pane):
    start(pane, "pyrdex")
    pane.wait_for(MENU)
    pane.literal("E")
    pane.wait_for("R E F O R M A T   M E N U")
    pane.literal("k")
    count_answer(pane, "DISKETTES DO YOU WISH TO REFORMAT?", "1")
    pane.wait_for("DISKETTE # 1 IN A:")
    pane.literal("k")


def case_pyrdex_reformat(pane):
    """pyrdex's reformat run: the drive check, the quick FORMAT, the diskette check."""
    world(pane, ["0"])
    pyrdex_reformat(pane)
    closing(pane, [(25, 10, "REMOVE FORMATTED DISKETTE FROM A:")], "pyrdex", "Ek1\rk", 1, "0", "",
            "a good diskette")
    expect_events(pane, ["minfo A:", "minfo A:", "format A:/Q/U", "minfo A:", "minfo A:"])
    expect_runs(pane, "FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL", 1)
    closing(pane, [(23, 7, "3½ DISKETTE REFORMAT RUN NOW COMPLETE.")], "pyrdex", "Ek1\rk", 2, "0", "",
            "the completion line")
    pane.wait_for(MENU, timeout=10)
    expect_same_screen(pane, "pyrdex", "Ek1\rk", 6, "0", "", "the menu after the run")
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def case_pyrdex_reformat_bad_diskette(pane):
    """FORMAT's 0 on a diskette left without a file system: no serial, the format-error
    warning (pyrdex checks the diskette only once it is proven new)."""
    world(pane, ["0 zero a.img"])
    pyrdex_reformat(pane)
    format_error(pane, "pyrdex", "Ek1\rk", 6, "0n", "3½ DISKETTE REFORMAT RUN NOW COMPLETE.",
                 "the format-error warning")
    expect_events(pane, ["minfo A:", "minfo A:", "format A:/Q/U", "minfo A:"])
    expect_runs(pane, "FORMAT A:/Q/U < C:\\KELTRO.DAT > NUL", 1)
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def case_check_lines_while_asking(pane):
    """A slow drive: the drive check line, and after FORMAT the diskette check line, stand on
    the screen while the drive is asked; the serial reads before and after FORMAT between."""
    world(pane, ["0"])
    open(pane.path("minfo.hold"), "w").close()
    pyrdex_reformat(pane)
    for nth, line in ((1, "■ ■ ■  Checking drive A:  ■ ■ ■"), (2, None), (3, None),
                      (4, "■ ■ ■  Checking Diskette  ■ ■ ■")):
        if line:
            rows = pane.wait_for(line, timeout=10)
            check(rows[9].startswith(" " * 25 + line), f"{line!r} is not at column 26 of row 10:\n"
                  + "\n".join(rows))
        release_minfo(pane, nth)
    pane.wait_for("REMOVE FORMATTED DISKETTE FROM A:", timeout=15)
    expect_events(pane, ["minfo A:", "minfo A:", "format A:/Q/U", "minfo A:", "minfo A:"])


CASES = {
    "check_lines_while_asking": case_check_lines_while_asking,
    "two_diskettes": case_two_diskettes,
    "not_ready_after_format": case_not_ready_after_format,
    "interpreter_answers_zero": case_interpreter_answers_zero,
    "reformat_menu": case_reformat_menu,
    "classic_run": case_classic_run,
    "pyrdex_reformat": case_pyrdex_reformat,
    "pyrdex_reformat_bad_diskette": case_pyrdex_reformat_bad_diskette,
}


def main():
    return host.run_case(CASES, "jobs-")


if __name__ == "__main__":
    sys.exit(main())
