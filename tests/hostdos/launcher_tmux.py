#!/usr/bin/env python3
"""The launcher with the real editions in tmux: drives given on its command line, and the
summary of the format log it prints when the edition ends.

    launcher_tmux.py LAUNCHER CASE
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "host"))
from tmuxpane import (Failure, allow, end_tmux, marked_environment, reap_on_exit,  # noqa: E402
                      run_launcher_case, wait_until)

WAIT = 30.0  # seconds any one screen may take (scaled for a slow machine by wait_until)
MENU = "Please Select Option Letter:"


def check(condition, message):
    if not condition:
        raise Failure(message)


class Session:
    def __init__(self, launcher, args):
        self.tmp = tempfile.mkdtemp(prefix="launcher-tmux-")
        self.work = os.path.join(self.tmp, "work")
        self.sock = os.path.join(self.tmp, "tmux.sock")
        reap_on_exit(self.tmp, self.sock)
        self.mark = os.path.realpath(self.tmp)
        self.launcher, self.args = launcher, args

    def start(self):
        command = " ".join(shlex.quote(a) for a in [self.launcher, "--work", self.work, *self.args])
        # The pane stays after the launcher ends, so what it printed last can be read; the
        # terminal's modes before and after and the exit status are written down beside it,
        # the status last, by a rename, so that all three are complete once it is there.
        t = shlex.quote(self.tmp)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                  # A caught signal is reset for the launcher on exec; the shell itself stays.
                  f"trap true INT QUIT TERM HUP; stty -g > {t}/stty.before; {command}; echo $? > {t}/status.tmp; "
                  f"stty -g > {t}/stty.after; mv {t}/status.tmp {t}/status; exec sleep 600")

    def status(self, timeout=WAIT):
        """The launcher's exit status and the terminal's modes before and after it."""
        path = os.path.join(self.tmp, "status")
        wait_until(lambda: os.path.exists(path), "the launcher to end", timeout,
                   report=lambda: f"the screen was:\n{self.screen()}")
        read = lambda name: open(os.path.join(self.tmp, name)).read().strip()
        return int(read("status")), read("stty.before"), read("stty.after")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.sock, *args], check=True, capture_output=True,
                              text=True, timeout=allow(10), env=marked_environment(self.mark)).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def wait_for(self, text, timeout=WAIT):
        wait_until(lambda: text in self.screen(), f"the screen to show {text!r}", timeout, interval=0.05,
                   report=lambda: f"the screen was:\n{self.screen()}")

    def close(self):
        end_tmux(self.sock, self.mark)
        shutil.rmtree(self.tmp, ignore_errors=True)


def one_diskette(s, letter):
    s.wait_for(MENU)
    s.keys(letter)
    s.wait_for("DO YOU WISH TO FORMAT?")
    s.keys("1", "Enter")
    s.wait_for("PRESS ANY KEY TO BEGIN FORMAT.")
    s.keys("k")


def minfo(image):
    return subprocess.run(["minfo", "-i", image, "::"], capture_output=True, text=True, timeout=30)


def case_drive_b_image(launcher):
    """--drive-b names an image of the user's own: tolmera's job B formats exactly that file."""
    s = Session(launcher, [])
    try:
        image = os.path.join(s.tmp, "my diskette.img")
        with open(image, "wb") as f:
            f.truncate(1474560)
        check(minfo(image).returncode != 0, "the image starts without a file system")
        s.args = ["--drive-b", image, "tolmera"]
        s.start()
        one_diskette(s, "b")
        s.wait_for("1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE.", timeout=WAIT + 30)
        s.wait_for(MENU)
        info = minfo(image)
        check(info.returncode == 0 and "mformat -t 80 -h 2 -s 18 " in info.stdout,
              f"minfo shows a 1.44 MB file system on the given image:\n{info.stdout}{info.stderr}")
        check(not os.path.exists(os.path.join(s.work, "b.img")), "no b.img is made for a drive given")
        s.keys("Escape")
        s.wait_for("keltro-run: FORMAT")
    finally:
        s.close()


def case_format_log(launcher):
    """A write-protected and a missing diskette: FORMAT's log has a line for each with its
    reason, and the launcher's summary after the edition names them."""
    s = Session(launcher, ["tolmera"])
    try:
        s.start()
        s.wait_for(MENU)
        os.chmod(os.path.join(s.work, "b.img"), 0o444)
        os.remove(os.path.join(s.work, "a.img"))
        for letter in ("b", "a"):
            one_diskette(s, letter)
            s.wait_for("PRESS ANY KEY TO CONTINUE...", timeout=WAIT + 30)
            s.keys("k")
            s.wait_for(MENU, timeout=WAIT + 30)
        s.keys("Escape")
        s.wait_for("keltro-run: FORMAT ran 2 times: 0 succeeded, 2 failed.")
        with open(os.path.join(s.work, "format.log")) as f:
            lines = [line.rstrip("\n").split("\t") for line in f]
        check(len(lines) == 2 and all(len(f) == 7 and f[1] == "FORMAT" for f in lines),
              f"two log lines of seven fields: {lines}")
        check([f[2] for f in lines] == ["B:", "A:"], f"the drives B: then A: in the log: {lines}")
        check(all(f[5] != "0" and f[6] != "ok" for f in lines), f"both failed, with a reason: {lines}")
        shown = s.tmux("capture-pane", "-pJ")  # a long reason wraps: joined again
        for f in lines:
            check(f"x {f[6]}" in shown, f"the summary names {f[6]!r}:\n{shown}")
    finally:
        s.close()


def case_break_at_menu(launcher):
    """Ctrl-C at the menu ends the edition as a break does, and the launcher outlives it: it
    prints its summary, ends with the same status 130, and the terminal is as it was."""
    s = Session(launcher, ["tolmera"])
    try:
        s.start()
        s.wait_for(MENU)
        s.keys("C-c")
        s.wait_for("keltro-run: FORMAT")
        status, before, after = s.status()
        check(status == 130, f"the launcher ends by SIGINT like the edition, status 130, not {status}")
        check(before == after, f"the terminal's modes are back:\nbefore {before}\nafter  {after}")
    finally:
        s.close()


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    return run_launcher_case(CASES)


if __name__ == "__main__":
    sys.exit(main())
