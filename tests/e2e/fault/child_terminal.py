#!/usr/bin/env python3
"""What a child finds and leaves on the terminal, and drives that cannot hang the program, in
real tmux panes: a child runs with the terminal as the operator knows it; modes a child set
are put back before the program draws again and when it ends; a program started without
COMSPEC says so after its end; a drive whose file is a FIFO, or that never answers, is not
ready.

    child_terminal.py CASE --bin DIR --memscreen PROGRAM
"""

import os
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host"))
import cases as host  # noqa: E402
import jobs  # noqa: E402
from signals import alive, formatted_b, new_serial_b, launcher, one_diskette_of_720k, pid_in, until  # noqa: E402
from tmuxpane import Failure, Pane  # noqa: E402

check = host.check
MENU = "Please Select Option Letter:"
REMOVE = "REMOVE FORMATTED DISKETTE FROM B:"
FORMAT_ERROR = "A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE"
NOT_READY_A = "DRIVE A: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY..."
QUESTION = "and press ENTER when ready..."


# ---- modes a child sets are put back ------------------------------------------------------------

# Insert mode, origin mode with a scroll region of rows 5 to 10, no autowrap, mouse reports,
# the application keypad and cursor keys, a hidden cursor.
CHILD_MODES = r"\033[4h\033[5;10r\033[?6h\033[?7l\033[?1000h\033[?1006h\033=\033[?1h\033[?25l"


def tmux_modes(pane):
    names = ["insert_flag", "origin_flag", "wrap_flag", "mouse_any_flag", "keypad_flag", "keypad_cursor_flag",
             "scroll_region_upper", "scroll_region_lower"]
    values = pane.info(" ".join("#{%s}" % n for n in names)).split()
    return dict(zip(names, values))


def case_modes_put_back(pane):
    """A COMSPEC child switches on the modes that would break the screen: the screens after
    it are the memory platform's, and after the end the terminal has none of them."""
    comspec = pane.write_script("comspec.sh", f"#!/bin/sh\nprintf '{CHILD_MODES}'\n" + new_serial_b(pane))
    pane.start(launcher(pane, formatted_b(pane) + f"export COMSPEC={shlex.quote(comspec)}"))
    one_diskette_of_720k(pane)
    pane.wait_for(REMOVE, timeout=20, settle=0.05)
    jobs.expect_picture(pane, jobs.picture((25, 10, REMOVE)), "the removal line after the child")
    pane.wait_for(MENU, timeout=20)
    host.expect_same_screen(pane, "tolmera", "D1\rx", 5, "the menu after the child", ("0", ""))
    modes = tmux_modes(pane)
    want = {"insert_flag": "0", "origin_flag": "0", "wrap_flag": "1", "mouse_any_flag": "0", "keypad_flag": "0",
            "keypad_cursor_flag": "0", "scroll_region_upper": "0", "scroll_region_lower": "24"}
    check(modes == want, f"the terminal's modes at the menu are {modes}, not {want}")
    pane.keys("Escape")
    host.expect_exit_screen(pane)
    modes = tmux_modes(pane)
    want["scroll_region_lower"] = str(pane.rows - 1)
    check(modes == want, f"the terminal's modes after the end are {modes}, not {want}")


def case_modes_put_back_at_a_signal(pane):
    """The child that set the modes is still running when the program is told to end."""
    comspec = pane.write_script("comspec.sh", f"#!/bin/sh\nprintf '{CHILD_MODES}'\necho $$ > child.pid\n"
                                "exec sleep 1000\n")
    pane.start(launcher(pane, formatted_b(pane) + f"export COMSPEC={shlex.quote(comspec)}"))
    one_diskette_of_720k(pane)
    child = pid_in(pane, "child.pid")
    until(lambda: tmux_modes(pane)["insert_flag"] == "1", "the child to switch insert mode on")
    pane.signal(15)
    check(pane.status(timeout=30) == 143, f"exit status {pane.status()}, not 143")
    host.expect_terminal_as_found(pane)
    modes = tmux_modes(pane)
    check(modes["insert_flag"] == "0" and modes["origin_flag"] == "0" and modes["wrap_flag"] == "1"
          and modes["mouse_any_flag"] == "0" and modes["keypad_flag"] == "0", f"modes left set: {modes}")
    until(lambda: not alive(child), f"the child (pid {child}) to end with the program", timeout=10)


# ---- the operator's terminal for a child that asks -----------------------------------------------

def case_classic_format_echo(pane):
    """The classic system job's FORMAT asks on the terminal: what is typed shows after the
    question, Backspace takes back a character, and FORMAT reads the edited line."""
    answer = pane.path("answer")
    comspec = pane.write_script("comspec.sh", f"""#!/bin/sh
echo "Insert new diskette for drive A:"
printf "{QUESTION}"
read line
printf '%s' "$line" > {shlex.quote(answer)}
""")
    pane.start(launcher(pane, f"export COMSPEC={shlex.quote(comspec)}", edition="keltro-classic-a35"))
    pane.wait_for("Please Press ESC to Continue:")
    pane.keys("Space")
    pane.wait_for(MENU)
    pane.keys("e")
    pane.wait_for(QUESTION)
    pane.literal("yex")
    pane.wait_for(QUESTION + "yex")
    pane.keys("BSpace")
    pane.wait_for(lambda rows: any(r.endswith(QUESTION + "ye") for r in rows), timeout=10)
    pane.literal("s")
    pane.wait_for(QUESTION + "yes")
    pane.keys("Enter")
    pane.wait_for("( Press any key to return to the format menu )", timeout=20)
    got = until(lambda: os.path.exists(answer) and pane.read(answer) or None, "FORMAT's answer")
    check(got == "yes", f"FORMAT read {got!r}, not 'yes'")
    pane.literal("x")
    pane.wait_for(MENU, timeout=20)
    pane.literal("G")
    host.expect_exit_screen(pane)


# ---- no COMSPEC: a word after the end --------------------------------------------------------------

NOTE = 'tolmera: COMSPEC was not set; "keltro-run tolmera" starts the edition with its floppy world'


def case_no_comspec_note(pane):
    """No COMSPEC: the command's exit code 1 is a failed diskette (the format warning), and after
    the end the note stands first on the restored terminal; a run that needed no command
    ends without it."""
    with open(pane.path("b.img"), "wb") as f:
        f.truncate(1474560)
    with open(pane.path("mtoolsrc"), "w") as f:
        f.write(f'drive b: file="{pane.path("b.img")}"\nmtools_skip_check=1\n')
    pane.start(launcher(pane, f"export MTOOLSRC={shlex.quote(pane.path('mtoolsrc'))}\nunset COMSPEC comspec"))
    one_diskette_of_720k(pane)
    pane.wait_for(FORMAT_ERROR, timeout=20)
    pane.literal("x")
    pane.wait_for(MENU, timeout=20)
    pane.keys("Escape")
    check(pane.status(timeout=20) == 0, f"exit status {pane.status()}, not 0")
    row, column = host.expect_terminal_as_found(pane)
    rows = pane.text()
    # Column 80 holds the pane wrapper's dot.
    check(row == 2 and rows[0][:79] == NOTE[:79] and rows[1].startswith(NOTE[80:]),
          "the note does not stand alone before the shell's next line:\n" + "\n".join(rows))


def case_no_comspec_no_command(pane):
    pane.start(launcher(pane, "unset COMSPEC comspec"))
    pane.wait_for(MENU)
    pane.keys("Escape")
    host.expect_exit_screen(pane)


# ---- drives that cannot hang the program ------------------------------------------------------------

MINFO_HANGS = """#!/bin/sh
here=$(dirname "$0")
printf 'minfo %s\\n' "$*" >> "$here/events"
echo $$ > "$here/minfo.pid"
sleep 100000 &
echo $! > "$here/minfo-child.pid"
wait
"""


def case_drive_fifo(pane):
    """Drive A: is a FIFO: not ready at once, and never opened (mtools is not asked)."""
    jobs.world(pane, ["0"])
    os.remove(pane.path("a.img"))
    os.mkfifo(pane.path("a.img"))
    jobs.pyrdex_reformat(pane)
    pane.wait_for(NOT_READY_A, timeout=20)
    events = pane.read("events") if os.path.exists(pane.path("events")) else ""
    check("minfo" not in events, "mtools was asked about a FIFO: " + events)


def case_drive_never_answers(pane):
    """A drive query that never ends: after the time limit the drive is not ready, and the
    query (with what it started) is ended."""
    jobs.world(pane, ["0"])
    pane.write_script("minfo", MINFO_HANGS)
    jobs.pyrdex_reformat(pane)
    query, child = pid_in(pane, "minfo.pid"), pid_in(pane, "minfo-child.pid")
    pane.wait_for(NOT_READY_A, timeout=60)
    for name, pid in (("the query", query), ("its child", child)):
        until(lambda: not alive(pid), f"{name} (pid {pid}) to be ended", timeout=10)
    pane.keys("Escape")


CASES = {
    "modes_put_back": case_modes_put_back,
    "modes_put_back_at_a_signal": case_modes_put_back_at_a_signal,
    "classic_format_echo": case_classic_format_echo,
    "no_comspec_note": case_no_comspec_note,
    "no_comspec_no_command": case_no_comspec_no_command,
    "drive_fifo": case_drive_fifo,
    "drive_never_answers": case_drive_never_answers,
}


def main():
    return host.run_case(CASES, "child-")


if __name__ == "__main__":
    sys.exit(main())
