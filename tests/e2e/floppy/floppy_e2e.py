#!/usr/bin/env python3
"""End-to-end runs of the editions through the launcher, in tmux, on real image files.

Nothing is faked but the operator: the launcher sets up the floppy world, the edition runs
the real interpreter, FORMAT and mtools. Each case has its own tmux socket and work folder.

    floppy_e2e.py LAUNCHER CASE
"""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
from tmuxpane import (Failure, allow, end_tmux, marked_environment, reap_on_exit,  # noqa: E402
                      run_launcher_case, system_tool, wait_until)

WAIT = 20.0  # seconds any one screen may take to appear on a quiet machine (scaled: tmuxpane)


class Session:
    def __init__(self, launcher, edition, env=None, work="work", args=(), prepare=None):
        self.tmp = tempfile.mkdtemp(prefix="floppy-e2e-")
        self.work = os.path.join(self.tmp, work)
        # Files the launcher must find at its start, and the options that name them.
        try:
            args = list(args) + ((prepare(self.tmp) or []) if prepare else [])
        except BaseException:
            shutil.rmtree(self.tmp, ignore_errors=True)
            raise
        if callable(env):
            env = env()  # once prepare has made what it names
        self.sock = os.path.join(self.tmp, "tmux.sock")
        reap_on_exit(self.tmp, self.sock)
        self.mark = os.path.realpath(self.tmp)
        self.log = os.path.join(self.tmp, "terminal.log")
        extra = " ".join(f"{k}={shlex.quote(v)}" for k, v in (env or {}).items())
        given = " ".join(shlex.quote(a) for a in args)
        command = f"env {extra} {shlex.quote(launcher)} --work {shlex.quote(self.work)} {given} {edition}"
        # The pane stays after the program ends so its last screen can still be read.
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", command)
        self.tmux("set-option", "-g", "remain-on-exit", "on")
        self.tmux("pipe-pane", "-o", f"cat >> {shlex.quote(self.log)}")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.sock, *args], check=True, capture_output=True,
                              text=True, timeout=allow(10), env=marked_environment(self.mark)).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p")

    def rows(self):
        lines = self.screen().split("\n")[:25]
        return [line.rstrip() for line in lines] + [""] * (25 - len(lines))

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def wait_for(self, text, timeout=WAIT):
        return wait_until(lambda: (lambda shown: text in shown and shown)(self.screen()),
                          f"the screen to show {text!r}", timeout, interval=0.05,
                          report=lambda: f"the screen was:\n{self.screen()}")

    def terminal_output(self):
        with open(self.log, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def image(self, drive):
        return os.path.join(self.work, drive.lower() + ".img")

    def close(self):
        end_tmux(self.sock, self.mark)
        shutil.rmtree(self.tmp, ignore_errors=True)


def mtools(session, *argv):
    env = dict(os.environ, MTOOLSRC=os.path.join(session.work, "mtoolsrc"))
    return subprocess.run(list(argv), env=env, capture_output=True, text=True, timeout=allow(30))


def check(condition, message):
    if not condition:
        raise Failure(message)


def expect_screen(session, expected):
    """The whole 80x25 text against a picture; both are printed when they differ."""
    want = expected.split("\n")
    want = [line.rstrip() for line in want] + [""] * (25 - len(want))
    got = session.rows()
    if got != want[:25]:
        raise Failure("screen differs\n--- expected\n" + "\n".join(want[:25]) + "\n--- shown\n" + "\n".join(got))


def geometry(session, drive, tracks, sectors):
    info = mtools(session, "minfo", drive.lower() + ":").stdout
    return f"mformat -t {tracks} -h 2 -s {sectors} " in info


def fsck_clean(session, drive):
    return subprocess.run([system_tool("fsck.fat"), "-n", session.image(drive)], capture_output=True, timeout=allow(30)).returncode == 0


MENU = "Please Select Option Letter:"


def new_disks_run(s, letter, count_text="1"):
    s.keys(letter)
    s.wait_for("DO YOU WISH TO FORMAT?")
    s.keys(count_text, "Enter")
    s.wait_for("PRESS ANY KEY TO BEGIN FORMAT.")
    s.keys("k")


def case_new_disks_720(launcher):
    """tolmera D formats B: at 720 KB for real."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        check(os.path.getsize(s.image("B")) == 1474560, "B: starts as a blank 1.44 MB image")
        new_disks_run(s, "d")
        s.wait_for("REMOVE FORMATTED DISKETTE FROM B:")
        s.wait_for("720K DISKETTE FORMAT RUN NOW COMPLETE.")
        check(os.path.getsize(s.image("B")) == 737280, "the image is 737,280 bytes")
        check(geometry(s, "B", 80, 9), "minfo shows the 720 KB geometry")
        check(fsck_clean(s, "B"), "fsck.fat -n is clean")
        s.wait_for(MENU)
    finally:
        s.close()


def case_capacities(launcher):
    """Job A formats A: at 1.2 MB; D makes B: 720 KB; job B makes it a 1.44 MB diskette again."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        new_disks_run(s, "a")
        s.wait_for("REMOVE FORMATTED DISKETTE FROM A:")
        s.wait_for(MENU)
        check(os.path.getsize(s.image("A")) == 1228800, "A: is 1.2 MB")
        check(geometry(s, "A", 80, 15), "A: has the 1.2 MB geometry")
        new_disks_run(s, "d")
        s.wait_for("REMOVE FORMATTED DISKETTE FROM B:")
        s.wait_for(MENU)
        check(os.path.getsize(s.image("B")) == 737280, "B: is 720 KB")
        new_disks_run(s, "b")
        s.wait_for("REMOVE FORMATTED DISKETTE FROM B:")
        s.wait_for(MENU)
        check(os.path.getsize(s.image("B")) == 1474560, "B: is 1.44 MB again")
        check(geometry(s, "B", 80, 18), "B: has the 1.44 MB geometry")
        check(fsck_clean(s, "A") and fsck_clean(s, "B"), "both diskettes are clean")
    finally:
        s.close()


def reformat_b(s):
    s.keys("g")
    s.wait_for("R E F O R M A T   M E N U")
    s.keys("b")
    s.wait_for("DO YOU WISH TO REFORMAT?")
    s.keys("1", "Enter")
    s.wait_for("PRESS ANY KEY TO BEGIN FORMAT.")


def case_reformat_keeps_geometry(launcher):
    """A reformat keeps the 720 KB geometry of the diskette and empties it."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        new_disks_run(s, "d")
        s.wait_for(MENU)
        data = os.path.join(s.tmp, "OLD.TXT")
        with open(data, "w") as f:
            f.write("old contents\n")
        check(mtools(s, "mcopy", data, "b:OLD.TXT").returncode == 0, "a file is put on B:")
        reformat_b(s)
        s.keys("k")
        s.wait_for("REMOVE REFORMATTED DISKETTE FROM B:")
        s.wait_for(MENU)
        check(os.path.getsize(s.image("B")) == 737280, "still 737,280 bytes")
        check(geometry(s, "B", 80, 9), "still the 720 KB geometry")
        listing = mtools(s, "mdir", "-a", "b:").stdout
        check("OLD" not in listing and "No files" in listing, "the diskette is empty:\n" + listing)
        check(fsck_clean(s, "B"), "fsck.fat -n is clean")
    finally:
        s.close()


WARNING_SCREEN = """\






          <RED> WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!
           REMOVE THIS DISKETTE & SET ASIDE UNTIL RUN IS COMPLETE.
         IF YOU WISH, RETRY THE FORMAT WITH THIS DISK AT THAT TIME.
         Do a visual inspection of the diskette.  Does it appear to
         be in good condition?   A binding disk will cause errors.

WHEN YOU HAVE REMOVED AND SET ASIDE THIS DISKETTE, PRESS ANY KEY TO CONTINUE...
"""


def warning_screen():
    # The tag is colour, not text: on the screen the line starts one column earlier.
    return WARNING_SCREEN.replace("          <RED> WARNING!", "           WARNING!")


def case_missing_image(launcher):
    """No image before a reformat diskette: not ready, then FORMAT's 4 brings the warning."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        reformat_b(s)
        os.remove(s.image("B"))
        s.keys("k")
        s.wait_for("DRIVE B: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY...")
        s.keys("k")
        s.wait_for("PRESS ANY KEY TO CONTINUE...")
        expect_screen(s, warning_screen())
        s.keys("k")
        s.wait_for("The number of diskettes to format will continue as before.")
        s.wait_for(MENU)
        check(not os.path.exists(s.image("B")), "FORMAT made no diskette out of nothing")
    finally:
        s.close()


def case_read_only_image(launcher):
    """A write-protected diskette: FORMAT ends with 4 and the run shows the warning."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        os.chmod(s.image("B"), 0o444)
        new_disks_run(s, "d")
        s.wait_for("PRESS ANY KEY TO CONTINUE...")
        expect_screen(s, warning_screen())
        s.keys("k")
        s.wait_for("The number of diskettes to format will continue as before.")
        s.wait_for(MENU)
        check(os.path.getsize(s.image("B")) == 1474560, "the image is untouched")
        with open(s.image("B"), "rb") as f:
            check(f.read().count(0) == 1474560, "still blank")
        code = subprocess.run([os.path.join(os.path.dirname(launcher), "bin", "format"), "B:/U/F:720"],
                              input=b"\r\n\r\nN\r\n", capture_output=True, timeout=allow(30),
                              env=dict(os.environ, MTOOLSRC=os.path.join(s.work, "mtoolsrc"))).returncode
        check(code == 4, f"FORMAT's exit status is 4, not {code}")
    finally:
        s.close()


BANNER = [
    "               ╔═════════════════════════════════════════════════╗",
    "               ║ *** System files contained on this diskette *** ║",
    "               ╚═════════════════════════════════════════════════╝",
]
READY = "   This diskette is now ready to use as boot disk...DON'T FORGET TO LABEL IT!"
NOT_MADE = "   This diskette did NOT become a system diskette...FORMAT failed!"
KEY_LINE = "                ( Press any key to return to the format menu )"


def mdir_rows(s):
    """What DIR A:/W/A writes, row by row: mdir's own output, its closing empty line included."""
    out = mtools(s, "mdir", "-w", "-a", "a:").stdout
    return out[:-1].split("\n") if out.endswith("\n") else out.split("\n")


def listing_screen(listing, ready=READY):
    rows = ["", ""] + BANNER + [""] + listing + ["", "", ready, "", "", KEY_LINE]
    return "\n".join(rows)


def case_system_disk(launcher):
    """The system job with a folder of system files lists them with the real mdir."""
    tmp = tempfile.mkdtemp(prefix="floppy-sys-")
    reap_on_exit(tmp)
    for name, text in (("IO.SYS", "bios"), ("MSDOS.SYS", "dos"), ("COMMAND.COM", "shell")):
        with open(os.path.join(tmp, name), "w") as f:
            f.write(text)
    s = Session(launcher, "tolmera", env={"KELTRO_SYSTEM_FILES": tmp})
    try:
        s.wait_for(MENU)
        s.keys("e")
        s.wait_for("and press ENTER when ready...")
        s.keys("Enter")
        s.wait_for("Volume label (11 characters, ENTER for none)?")
        s.keys("SYSDISK", "Enter")
        s.wait_for("Format another (Y/N)?")
        s.keys("n", "Enter")
        s.wait_for(KEY_LINE.strip())
        mdir = mdir_rows(s)
        expect_screen(s, listing_screen([line.rstrip() for line in mdir]))
        shown = s.screen()
        for name in ("IO.SYS", "MSDOS.SYS", "COMMAND.COM", "SYSDISK"):
            check(name in shown, f"{name} is on the listing")
        check(os.path.getsize(s.image("A")) == 1228800, "A: formatted at the drive's 1.2 MB")
        s.keys("k")
        s.wait_for(MENU)
    finally:
        s.close()
        shutil.rmtree(tmp, ignore_errors=True)


def case_system_disk_unconfigured(launcher):
    """Without system files FORMAT says so and fails before it writes anything: the diskette
    keeps its files, byte for byte; the listing screen follows, and does not call the
    diskette a boot disk."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        for argv in (("mformat", "-f", "1200", "a:"), ("mcopy", "-", "a:KEEP.TXT")):
            made = subprocess.run(list(argv), input="kept\n", capture_output=True, text=True, timeout=allow(30),
                                  env=dict(os.environ, MTOOLSRC=os.path.join(s.work, "mtoolsrc")))
            check(made.returncode == 0, f"{argv[0]} failed: {made.stderr}")
        with open(s.image("A"), "rb") as f:
            before = f.read()
        s.keys("e")
        s.wait_for("and press ENTER when ready...")
        s.keys("Enter")
        s.wait_for(KEY_LINE.strip())
        said = s.terminal_output()
        check("No system files are configured: set KELTRO_SYSTEM_FILES" in said,
              "FORMAT said plainly that no system files are configured")
        check("Volume label" not in said, "FORMAT stopped there")
        with open(s.image("A"), "rb") as f:
            check(f.read() == before, "the diskette in A: was written")
        mdir = mdir_rows(s)
        check(any("KEEP" in line for line in mdir), "the diskette's file is listed")
        expect_screen(s, listing_screen([line.rstrip() for line in mdir], NOT_MADE))
        s.keys("k")
        s.wait_for(MENU)
    finally:
        s.close()


# Each edition's drives and size switches, DOS 3.1 forms included: edition, job, drive,
# bytes, tracks, sectors per track.
EDITION_RUNS = [
    ("varnisk", "b", "B", 1228800, 80, 15),
    ("varnisk", "d", "B", 368640, 40, 9),
    ("varnisk", "c", "A", 737280, 80, 9),
    ("pyrdex", "a", "A", 1474560, 80, 18),
    ("keltro", "c", "A", 368640, 40, 9),
    ("keltro-classic-a35", "c", "A", 737280, 80, 9),   # FORMAT A:/T:80/N:9
    ("keltro-classic-a35", "d", "B", 368640, 40, 9),   # FORMAT B:/4
    ("keltro-classic-a525", "c", "A", 368640, 40, 9),  # FORMAT A:/4
]


def edition_run(launcher, edition, job, drive, size, tracks, sectors):
    s = Session(launcher, edition)
    try:
        if edition.startswith("keltro-classic"):
            s.wait_for("Please Press ESC to Continue:")
            s.keys("Escape")
        s.wait_for(MENU)
        if edition == "pyrdex":
            check(not os.path.exists(s.image("B")), "pyrdex has no drive B:")
        new_disks_run(s, job)
        s.wait_for("RUN NOW COMPLETE.", timeout=WAIT + 10)  # keltro plays its effects first
        s.wait_for(MENU)
        check(os.path.getsize(s.image(drive)) == size, f"{drive}: is {size} bytes")
        check(geometry(s, drive, tracks, sectors), f"{drive}: has {tracks} tracks of {sectors} sectors")
        check(fsck_clean(s, drive), "fsck.fat -n is clean")
    finally:
        s.close()

CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}
for _run in EDITION_RUNS:
    CASES[f"{_run[0]}_{_run[1]}".replace("-", "_")] = lambda launcher, run=_run: edition_run(launcher, *run)


def main():
    return run_launcher_case(CASES)


if __name__ == "__main__":
    sys.exit(main())
