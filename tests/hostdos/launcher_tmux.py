#!/usr/bin/env python3
"""The launcher with the real editions in tmux: drives given on its command line, and the
summary of the format log it prints when the edition ends.

    launcher_tmux.py LAUNCHER CASE
"""
import os
import shlex
import shutil
import signal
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
        self.env = {}  # set for the launcher alone
        self.wrapper = []  # a program the launcher is started through

    def start(self):
        env = [f"{k}={v}" for k, v in self.env.items()]
        command = " ".join(shlex.quote(a) for a in [*(["env", *env] if env else []), *self.wrapper, self.launcher,
                                                    "--work", self.work, *self.args])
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

    def leave(self):
        """ESC at the menu ends the edition, then the launcher: its exit status, and what the
        pane shows with wrapped lines joined again (a summary may be longer than a row)."""
        self.keys("Escape")
        status, _, _ = self.status()
        return status, self.tmux("capture-pane", "-pJ")

    def record(self):
        """The work folder's format log, each line as its fields."""
        with open(os.path.join(self.work, "format.log")) as f:
            return [line.rstrip("\n").split("\t") for line in f]

    def close(self):
        end_tmux(self.sock, self.mark)
        shutil.rmtree(self.tmp, ignore_errors=True)


def start_job(s, letter, count):
    """The job `letter` chosen at the menu, `count` diskettes typed at its count prompt."""
    s.wait_for(MENU)
    s.keys(letter)
    s.wait_for("DO YOU WISH TO FORMAT?")
    s.keys(count, "Enter")


def one_diskette(s, letter):
    start_job(s, letter, "1")
    s.wait_for("PRESS ANY KEY TO BEGIN FORMAT.")
    s.keys("k")


def minfo(image):
    return subprocess.run(["minfo", "-i", image, "::"], capture_output=True, text=True, timeout=30)


def case_drive_b_image(launcher):
    """--drive-b names an image of the user's own: tolmera's job B formats exactly that file."""
    drive_b_image(launcher, "my diskette.img")


def case_drive_b_named_like_a_report(launcher):
    """An image whose name reads like a line of minfo's report: the verdict still reads the
    diskette's own serial, not the name minfo quotes first, and calls it formatted."""
    drive_b_image(launcher, "serial number: 11111111.img")


def drive_b_image(launcher, name):
    s = Session(launcher, [])
    try:
        image = os.path.join(s.tmp, name)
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
        serial = next((x.split(":")[1].strip() for x in info.stdout.splitlines() if x.startswith("serial number:")), "")
        disks = [f for f in s.record() if f[1] == "DISKETTE"]
        check(len(disks) == 1 and len(serial) == 8 and disks[0][7] == f"{serial[:4]}-{serial[4:]}".upper(),
              f"the record holds the serial minfo reads from the image ({serial}): {disks}")
        s.keys("Escape")
        s.wait_for("keltro-run: job B (1.44M, B:): 1 diskette: 1 formatted")
    finally:
        s.close()


def case_batch_record(launcher):
    """Ten diskettes of tolmera's job B, #3 write-protected and #7's answer file removed: the
    record holds a line per diskette and FORMAT's line per run, the summary names the two
    failed diskettes with their causes, and the exit status says a diskette failed."""
    s = Session(launcher, ["tolmera"])
    try:
        s.start()
        s.wait_for(MENU)
        image = os.path.join(s.work, "b.img")
        answers = os.path.join(s.work, "drive-c", "KELTRO.DAT")
        kept = open(answers, "rb").read()
        s.keys("b")
        s.wait_for("DO YOU WISH TO FORMAT?")
        s.keys("1", "0", "Enter")
        for n in range(1, 11):
            s.wait_for(f"DISKETTE # {n} IN B:", timeout=WAIT + 30)
            os.chmod(image, 0o444 if n == 3 else 0o644)
            if n == 7:
                os.remove(answers)
            elif not os.path.exists(answers):
                with open(answers, "wb") as f:
                    f.write(kept)
            s.keys("k")
            if n in (3, 7):
                s.wait_for("PRESS ANY KEY TO CONTINUE...", timeout=WAIT + 30)
                s.keys("k")
        s.wait_for("1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE.", timeout=WAIT + 30)
        s.wait_for(MENU)
        summary = ("keltro-run: job B (1.44M, B:): 10 diskettes: 8 formatted, 2 failed: #3 write protected, "
                   "#7 failed, exit code 1 (FORMAT did not run)")
        status, shown = s.leave()
        check(summary in shown, f"the summary names both diskettes and their causes:\n{shown}")
        check(status == 3, f"exit status 3 when a diskette failed, not {status}")

        lines = s.record()
        disks = [f for f in lines if f[1] == "DISKETTE"]
        runs = [f for f in lines if f[1] == "FORMAT"]
        check(len(disks) + len(runs) == len(lines), f"only diskette and FORMAT lines: {lines}")
        check([len(f) for f in disks] == [9] * 10 and [f[3] for f in disks] == [f"{n}/10" for n in range(1, 11)],
              f"a line of nine fields for each of the ten diskettes, in order: {disks}")
        verdicts = ["formatted"] * 10
        verdicts[2] = verdicts[6] = "failed"
        check([f[6] for f in disks] == verdicts, f"the verdicts as the operator was shown them: {disks}")
        check(all(f[2] == "B" and f[4] == "B:" for f in disks), f"job B, drive B: {disks}")
        serials = [f[7] for f in disks if f[6] == "formatted"]
        check(all(len(x) == 9 and x[4] == "-" for x in serials) and len(set(serials)) == 8,
              f"each formatted diskette with a serial of its own: {serials}")
        # #7's FORMAT never started: nine runs, the third refused as write-protected.
        check(len(runs) == 9 and all(len(f) == 7 for f in runs), f"FORMAT's nine lines of seven fields: {runs}")
        check([f[6] for f in runs] == ["ok"] * 2 + ["Write protect error"] + ["ok"] * 6,
              f"FORMAT's outcomes: {[f[6] for f in runs]}")
        order = [f[1] for f in lines]
        check(order[:6] == ["FORMAT", "DISKETTE"] * 3 and order[12:14] == ["DISKETTE", "FORMAT"],
              f"each FORMAT line before its diskette's, none for #7: {order}")

        record = subprocess.run([launcher, "--work", s.work, "--log"], capture_output=True, text=True, timeout=allow(10))
        check(record.returncode == 0, f"--log: status {record.returncode}: {record.stderr}")
        shown = record.stdout.splitlines()
        check(len(shown) == 19 and any(x.endswith("  job B, diskette 3/10 (B:): failed, exit code 4") for x in shown) and
              any(x.endswith(f"  FORMAT B: /U on {image}: exit code 4, Write protect error") for x in shown),
              f"--log shows each line in words:\n{record.stdout}")
    finally:
        s.close()


def case_stopped_run(launcher):
    """ESC at the second of three insert lines: the record says how far the run got, and a
    stop is no failure."""
    s = Session(launcher, ["tolmera"])
    try:
        s.start()
        start_job(s, "b", "3")
        s.wait_for("DISKETTE # 1 IN B:")
        s.keys("k")
        s.wait_for("DISKETTE # 2 IN B:", timeout=WAIT + 30)
        s.keys("Escape")
        s.wait_for(MENU)
        status, shown = s.leave()
        check("keltro-run: job B (1.44M, B:): 1 diskette: 1 formatted; stopped after 1 of 3" in shown,
              f"the summary says where the run stopped:\n{shown}")
        check(status == 0, f"exit status 0: a stop is no failure, not {status}")
        last = s.record()[-1]
        check(last[1:] == ["STOPPED", "B", "2/3", "B:", "", "stopped after 1 of 3", "", ""], f"the stop's line: {last}")
    finally:
        s.close()


def case_record_full(launcher):
    """A record that cannot take another line (a file size limit just above it): the diskette
    is formatted all the same, the record keeps no part of a line, and the edition says the
    loss once the terminal is back, before the summary."""
    s = Session(launcher, ["tolmera"])
    try:
        limit = 1474560  # the largest image fits exactly
        os.mkdir(s.work, 0o700)
        log = os.path.join(s.work, "format.log")
        before = b"x" * (limit - 21) + b"\n"
        with open(log, "wb") as f:
            f.write(before)
        s.wrapper = ["prlimit", f"--fsize={limit}"]
        s.start()
        one_diskette(s, "b")
        s.wait_for("1.44 Meg. DISKETTE FORMAT RUN NOW COMPLETE.", timeout=WAIT + 30)
        s.wait_for(MENU)
        s.keys("Escape")
        status, _, _ = s.status()
        shown = s.tmux("capture-pane", "-pJ")
        note = "tolmera: the batch record in KELTRO_LOG could not be written (File too large); a diskette's line is missing from it"
        check(note in shown, f"the edition says the loss after its end:\n{shown}")
        check(shown.index(note) < shown.index("keltro-run: FORMAT did not run."), f"the note before the summary:\n{shown}")
        check(status == 0, f"a record that lost its lines is no failed diskette: status {status}")
        check(open(log, "rb").read() == before, "the record ends at a line's end as before")
        check(minfo(os.path.join(s.work, "b.img")).returncode == 0, "the diskette is formatted")
    finally:
        s.close()


def case_killed_format(launcher):
    """FORMAT killed by a signal it does not expect (SIGUSR2, sent while its verify runs):
    the image is left as it was, FORMAT's line names the signal as the host's fault, and the
    summary never blames the diskette."""
    s = Session(launcher, ["tolmera"])
    try:
        tools = os.path.join(s.tmp, "tools")
        os.mkdir(tools)
        with open(os.path.join(tools, "mbadblocks"), "w") as f:
            f.write("#!/bin/sh\nkill -USR2 $PPID\nexit 1\n")
        os.chmod(os.path.join(tools, "mbadblocks"), 0o755)
        s.env["PATH"] = tools + ":" + os.environ["PATH"]
        s.start()
        s.wait_for(MENU)
        image = os.path.join(s.work, "b.img")
        before = open(image, "rb").read()
        one_diskette(s, "b")
        s.wait_for("PRESS ANY KEY TO CONTINUE...", timeout=WAIT + 30)
        s.keys("k")
        s.wait_for(MENU, timeout=WAIT + 30)
        status, shown = s.leave()
        check("keltro-run: job B (1.44M, B:): 1 diskette: 0 formatted, 1 failed: "
              "#1 the host's fault, not the diskette's: killed by signal 12" in shown,
              f"the summary names the host's fault:\n{shown}")
        check(status == 3, f"exit status 3 when a diskette failed, not {status}")
        check(open(image, "rb").read() == before, "the image is as it was before FORMAT")
        lines = s.record()
        check([f[1] for f in lines] == ["FORMAT", "DISKETTE"] and lines[0][5:] == ["140", "host: killed by signal 12"] and
              lines[1][5:7] == ["140", "failed"], f"FORMAT's line, then the diskette's: {lines}")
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


def edition_pid(s):
    """The edition's pid: the one child of the launcher named in the work folder's pid file."""
    def found():
        try:
            with open(os.path.join(s.work, "keltro-run.pid")) as f:
                launcher = f.read().split()[0]
            with open(f"/proc/{launcher}/task/{launcher}/children") as f:
                children = f.read().split()
        except (OSError, IndexError):
            return None
        return int(children[0]) if len(children) == 1 else None
    return wait_until(found, "the launcher's pid file and its one child, the edition", WAIT)


def killed_edition(launcher, sig):
    """The edition killed by sig, which it does not catch or cannot, at the menu, at its
    question before FORMAT and while FORMAT asks on the terminal itself (the system job, where
    FORMAT holds the terminal as its foreground job): the launcher gives the terminal back as
    the edition would have (main screen, cursor shown, modes as before) and its summary
    starts a line of its own."""
    for at in ("menu", "question", "FORMAT's question"):
        s = Session(launcher, ["tolmera"])
        try:
            s.start()
            s.wait_for(MENU)
            if at == "question":
                s.keys("a")
                s.wait_for("DO YOU WISH TO FORMAT?")
            if at == "FORMAT's question":
                s.keys("e")
                s.wait_for("and press ENTER when ready")
            os.kill(edition_pid(s), sig)
            status, before, after = s.status()
            where = f"{signal.Signals(sig).name} at the {at}"
            check(status == 128 + sig, f"{where}: the launcher's status tells the signal, 128+{sig}, not {status}")
            check(before == after, f"{where}: the terminal's modes are back:\nbefore {before}\nafter  {after}")
            shown = s.tmux("display-message", "-p", "#{alternate_on} #{cursor_flag}").split()
            check(shown == ["0", "1"], f"{where}: main screen and cursor shown (alternate_on, cursor_flag), not {shown}")
            lines = s.screen().splitlines()
            summary = [line for line in lines if "keltro-run: FORMAT" in line]
            check(len(summary) == 1 and summary[0].startswith("keltro-run: FORMAT "),
                  f"{where}: the summary starts a line of its own:\n{s.screen()}")
        finally:
            s.close()


def case_killed_usr1(launcher):
    killed_edition(launcher, signal.SIGUSR1)


def case_killed_alrm(launcher):
    killed_edition(launcher, signal.SIGALRM)


def case_killed_kill(launcher):
    killed_edition(launcher, signal.SIGKILL)


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    return run_launcher_case(CASES)


if __name__ == "__main__":
    sys.exit(main())
