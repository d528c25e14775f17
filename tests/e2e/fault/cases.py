#!/usr/bin/env python3
"""Fault cases of the host programs in real tmux panes: what happens around the commands
when the world misbehaves. Each case must end in a defined state and leave the terminal as
the program found it.

    cases.py CASE --bin DIR --memscreen PROGRAM

The panes, the key driving and the checks of the terminal left behind are the host
end-to-end cases' own (tests/e2e/host).
"""

import os
import shlex
import signal
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host"))
import cases as host  # noqa: E402
from tmuxpane import Failure, Pane, allow, wait_until  # noqa: E402
from signals import new_serial_b  # noqa: E402

MENU = "Please Select Option Letter:"
RETRY = "Select Letter From A thru G:"
PROGRESS = "-   NOW FORMATTING 720K DISKETTE # 1 OF 1 ON DRIVE B:   -"
REMOVE = "REMOVE FORMATTED DISKETTE FROM B:"
FORMAT_ERROR = "A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE"
DRIVE_ERROR = "WARNING!  DRIVE B: DISKETTE FORMAT ERROR HAS OCCURRED!"
COMPLETE = "720K DISKETTE FORMAT RUN NOW COMPLETE."
LISTING_KEY = "Press any key"

check = host.check


def at_menu(rows):
    """the main menu or its wrong-key line"""
    return any(MENU in r or RETRY in r for r in rows)


def diskette_b(pane, formatted):
    """Drive B: as mtools sees it: an image file, with a FAT file system or without."""
    image = pane.path("b.img")
    if formatted:
        subprocess.run(["mformat", "-i", image, "-C", "-f", "1440", "::"], check=True,
                       capture_output=True, timeout=allow(30))
    else:
        with open(image, "wb") as f:
            f.truncate(1474560)
    with open(pane.path("mtoolsrc"), "w") as f:
        f.write(f'drive b: file="{image}"\nmtools_skip_check=1\n')
    pane.env["MTOOLSRC"] = pane.path("mtoolsrc")


def launcher(pane, edition, before=""):
    """A script that sets up the program's world (`before`: shell lines) and then execs it."""
    return pane.write_script("run.sh", f"#!/bin/sh\n{before}\nexec {shlex.quote(host.program(edition))}\n")


def one_diskette_of_720k(pane):
    pane.wait_for(MENU)
    pane.literal("D")
    pane.wait_for("HOW MANY DISKETTES OF 720K")
    pane.literal("1")
    pane.keys("Enter")
    pane.wait_for("INSERT 720K DISKETTE # 1")
    pane.literal("x")


def end_normally(pane):
    pane.wait_for(at_menu, timeout=10)
    pane.keys("Escape")
    host.expect_exit_screen(pane)


def wait_file(pane, name, timeout=10.0):
    return pane.wait_file(name, timeout)


def waiting_at_terminal(pid, command):
    """Whether process pid runs command and sleeps (in its read of the terminal)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except OSError:
        return False
    name, state = stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2]
    return name == command and state == "S"


# ---- the cases ----------------------------------------------------------------------------------

def case_child_killed(pane):
    """The interpreter is killed mid-format: a FORMAT that did not finish (status 137) is a
    failed diskette, never a formatted one: the format-error warning, a key, the run goes on."""
    diskette_b(pane, formatted=True)
    comspec = pane.write_script("comspec.sh", "#!/bin/sh\necho $$ > child.pid\nexec sleep 30\n")
    pane.start(launcher(pane, "tolmera", f"export COMSPEC={shlex.quote(comspec)}"))
    one_diskette_of_720k(pane)
    pane.wait_for(PROGRESS)
    os.kill(int(wait_file(pane, "child.pid")), signal.SIGKILL)
    rows = pane.wait_for(FORMAT_ERROR, timeout=10, settle=0)
    check(not any(REMOVE in r for r in rows), "a killed child was taken for a formatted diskette")
    pane.literal("x")
    pane.wait_for(COMPLETE, settle=0)
    end_normally(pane)


def case_interpreter_waits_for_a_key(pane):
    """An interpreter that waits for a key at the terminal: the program waits with it (its
    progress screen stays), takes none of the keys meant for it, and goes on once it ends."""
    diskette_b(pane, formatted=True)
    comspec = pane.write_script("comspec.sh", "#!/bin/sh\n" + new_serial_b(pane) + "echo $$ > child.pid\n"
                                "exec dd bs=1 count=1 </dev/tty >got 2>/dev/null\n")
    pane.start(launcher(pane, "tolmera", f"export COMSPEC={shlex.quote(comspec)}"))
    one_diskette_of_720k(pane)
    pane.wait_for(PROGRESS)
    child = int(wait_file(pane, "child.pid"))
    wait_until(lambda: waiting_at_terminal(child, "dd"), "the interpreter (dd) to wait for a key", 10.0)
    check(any(PROGRESS in r for r in pane.text()), "the program did not wait for its interpreter:\n"
          + "\n".join(pane.text()))
    pane.literal("k")
    # A terminal left in line mode for the child needs the line ended as well.
    tty = pane.info("#{pane_tty}")
    with open(tty) as t:
        modes = subprocess.run(["stty", "-a"], stdin=t, capture_output=True, text=True, timeout=allow(10)).stdout
    if "-icanon" not in modes.split():
        pane.keys("Enter")
    check(wait_file(pane, "got").startswith("k"), "the interpreter never got the key")
    pane.wait_for(REMOVE, timeout=10, settle=0)
    end_normally(pane)


def format_double(pane):
    """A FORMAT of our own on PATH, which records how it was started."""
    os.makedirs(pane.path("bin"), exist_ok=True)
    pane.write_script("bin/format", "#!/bin/sh\necho \"$*\" >> format.args\nexit 0\n")
    return pane.write_script("comspec.sh", "#!/bin/sh\necho \"$*\" >> comspec.args\nexit 0\n")


def system_job(pane):
    pane.wait_for(MENU)
    pane.literal("E")


def path_case(path_setting, expect_found, messages):
    """The system job's FORMAT is looked for along PATH (BIN stands for the folder that holds
    it; None: PATH unset). What the search writes lasts only until the listing screen is drawn,
    so the pane's whole output is logged and searched."""
    def run(pane):
        comspec = format_double(pane)
        if path_setting is None:
            setting = "unset PATH"
        else:
            setting = "export PATH=" + shlex.quote(path_setting.replace("BIN", pane.path("bin")))
        pane.start(launcher(pane, "tolmera", f"export COMSPEC={shlex.quote(comspec)}\n{setting}"))
        pane.wait_for(MENU)
        log = pane.path("output.log")
        pane.tmux("pipe-pane", "-o", f"cat >> {shlex.quote(log)}")
        system_job(pane)
        pane.wait_for(LISTING_KEY, timeout=10)
        if expect_found:
            check(wait_file(pane, "format.args").strip() == "A:/U/S", f"FORMAT got {pane.read('format.args')!r}")
        else:
            check(not os.path.exists(pane.path("format.args")), "a FORMAT ran that should not have been found")
        # The log is written by a process of its own: read it once it has caught up with the screen.
        written = wait_until(lambda: LISTING_KEY in pane.read("output.log") and pane.read("output.log"),
                             f"the logged output to reach {LISTING_KEY!r}", 10.0)
        for m in messages:
            check(m in written, f"{m!r} was never written")
        if not messages:
            check("Unable to run" not in written and "Path not found" not in written, "a search message was written")
        wait_file(pane, "comspec.args")  # the listing's DIR went to the interpreter all the same
        pane.literal("x")
        end_normally(pane)
    return run


def case_unreadable_directory(pane):
    """The current directory is gone (so it cannot be read, even by root): the search skips it
    and finds FORMAT along PATH; the interpreter still runs."""
    comspec = format_double(pane)
    pane.start(launcher(pane, "tolmera",
                        f"export COMSPEC={shlex.quote(comspec)} PATH={shlex.quote(pane.path('bin'))}\n"
                        f"mkdir gone && cd gone && rmdir ../gone"))
    system_job(pane)
    check(wait_file(pane, "format.args").strip() == "A:/U/S", f"FORMAT got {pane.read('format.args')!r}")
    wait_file(pane, "comspec.args")
    pane.wait_for(lambda rows: any(LISTING_KEY in r for r in rows) or any("DIR" in r for r in rows), timeout=10,
                  awaited=f"the listing's {LISTING_KEY!r} or the interpreter's DIR")
    pane.literal("x")
    end_normally(pane)


def case_no_comspec(pane):
    """No COMSPEC at all: the unattended FORMAT cannot start (1), so the diskette failed: the
    format-error warning without a diskette check, a key, and the run goes on."""
    diskette_b(pane, formatted=False)
    pane.start(launcher(pane, "tolmera", "unset COMSPEC comspec Comspec"))
    one_diskette_of_720k(pane)
    rows = pane.wait_for(FORMAT_ERROR, timeout=10)
    check(not any(DRIVE_ERROR in r for r in rows), "a missing interpreter led to a diskette check")
    pane.literal("x")
    pane.wait_for(COMPLETE, settle=0)
    pane.wait_for(at_menu, timeout=10)
    pane.keys("Escape")
    # The end's note about COMSPEC comes first on the restored terminal (child_terminal.py).
    check(pane.status() == 0, f"exit status {pane.status()}, not 0")
    host.expect_terminal_as_found(pane)


CASES = {
    "child_killed": case_child_killed,
    "interpreter_waits_for_a_key": case_interpreter_waits_for_a_key,
    "path_empty_and_missing_entries": path_case("::/nonexistent:/nonexistent/too::BIN:", True, []),
    "path_nothing_found": path_case(":/nonexistent::", False, ["Unable to run format A:/U/S"]),
    "path_unset": path_case(None, False, ["Path not found.", "Unable to run format A:/U/S"]),
    "unreadable_directory": case_unreadable_directory,
    "no_comspec": case_no_comspec,
}


def main():
    return host.run_case(CASES, "fault-")


if __name__ == "__main__":
    sys.exit(main())
