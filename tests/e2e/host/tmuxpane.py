"""A program in a tmux pane of its own: keys in by send-keys, screens out by capture-pane.

Each Pane has its own tmux server (its own -L socket) and its own temporary folder, so cases
run in parallel without meeting. The program runs under a small shell wrapper that records
the terminal's modes before and after it (stty -g), its pid and its exit status, then keeps
the pane open so the terminal it left behind can be inspected.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b[^m]*?[A-Za-z]")


UNKNOWN = "?"


class Failure(AssertionError):
    pass


def pc_colour(ansi):
    """ANSI colour numbers have red 1 and blue 4, PC ones blue 1 and red 4."""
    return (ansi & 2) | ((ansi & 1) << 2) | ((ansi & 4) >> 2)


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink")

    def __init__(self, ch, fg, bg, blink):
        self.ch, self.fg, self.bg, self.blink = ch, fg, bg, blink

    def blank(self):
        return self.ch in (" ", "\u00a0")


def parse_cells(line, columns, state):
    """One line of capture-pane -e -N into cells; colours as PC numbers, None for the default.
    state: [fg, bg, blink] carried from line to line (tmux sends only changes)."""
    cells = []
    fg, bg, blink = state
    pos = 0
    while pos < len(line) and len(cells) < columns:
        if line[pos] == "\x1b":
            m = SGR.match(line, pos)
            if m:
                codes = [int(c) if c else 0 for c in re.split("[;:]", m.group(1))] or [0]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg = bg = None
                        blink = False
                    elif c == 5:
                        blink = True
                    elif c == 25:
                        blink = False
                    elif 30 <= c <= 37:
                        fg = pc_colour(c - 30)
                    elif 90 <= c <= 97:
                        fg = pc_colour(c - 90) + 8
                    elif c == 39:
                        fg = None
                    elif 40 <= c <= 47:
                        bg = pc_colour(c - 40)
                    elif 100 <= c <= 107:
                        bg = pc_colour(c - 100) + 8
                    elif c == 49:
                        bg = None
                    elif c in (38, 48) and i + 1 < len(codes):
                        i += 2 if codes[i + 1] == 5 else 4  # 256-colour and RGB forms: skipped
                    i += 1
                pos = m.end()
                continue
            m = OTHER_ESCAPE.match(line, pos)
            pos = m.end() if m else pos + 1
            continue
        cells.append(Cell(line[pos], fg, bg, blink))
        pos += 1
    # tmux does not report cells past the last one written on a line (an erase to the end of
    # the line leaves it there): blank, colours unknown.
    state[:] = [fg, bg, blink]
    while len(cells) < columns:
        cells.append(Cell(" ", UNKNOWN, UNKNOWN, UNKNOWN))
    return cells


class Pane:
    def __init__(self, name, columns=80, rows=25, env=None, erase=True, mark_last_column=True):
        self.name = name
        self.columns, self.rows = columns, rows
        self.dir = tempfile.mkdtemp(prefix=f"host-e2e-{name}-")
        self.socket = f"host-e2e-{name}-{os.getpid()}"
        self.env = {"LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", "TERM": "xterm-256color"}
        self.env.update(env or {})
        # erase=False: the program is told it runs in GNU screen, which does not erase in the
        # background colour, so it writes every cell and capture-pane can show every colour.
        self.erase = erase
        self.mark_last_column = mark_last_column
        if not erase:
            self.env["TERM"] = "screen"
        self.started = False

    # ---- set-up ------------------------------------------------------------------------------
    def path(self, name):
        return os.path.join(self.dir, name)

    def write_script(self, name, text):
        p = self.path(name)
        with open(p, "w") as f:
            f.write(text)
        os.chmod(p, 0o755)
        return p

    def tmux(self, *args, check=True):
        r = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                           capture_output=True, text=True, timeout=10)
        if check and r.returncode != 0:
            raise Failure(f"tmux {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def start(self, program, stdin=None, args=()):
        """Runs program (a path) in the pane; stdin: a shell command whose output is piped in."""
        run = "sh -c 'echo $$ > pid; exec \"$0\" \"$@\"' " + " ".join(
            shlex.quote(a) for a in (program, *args))
        if stdin:
            run = f"{stdin} | {run}"
        wrapper = self.write_script("wrapper.sh", f"""#!/bin/sh
cd {shlex.quote(self.dir)}
stty -g > stty.before
# The shell outlives the program's signals; the program itself gets their default actions
# (a caught signal is reset on exec, an ignored one would not be).
trap 'true' INT QUIT TERM HUP
{"unset TMUX" if not self.erase else ""}
{run}
echo $? > status.tmp && mv status.tmp status
stty -g > stty.after
printf AFTER
# A dot in the last column of every row makes capture-pane show the colours of the cells
# before it, even where they were only erased.
row={1 if self.mark_last_column else self.rows + 1}
while [ $row -le {self.rows} ]; do printf '\033[s\033[%d;{self.columns}H.\033[u' $row; row=$((row + 1)); done
exec sleep 600
""")
        env_args = []
        for k, v in self.env.items():
            env_args += ["-e", f"{k}={v}"]
        self.tmux("new-session", "-d", "-x", str(self.columns), "-y", str(self.rows), *env_args,
                  f"exec {shlex.quote(wrapper)}")
        self.tmux("set-option", "-g", "status", "off")
        self.started = True

    # ---- driving -----------------------------------------------------------------------------
    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def literal(self, text):
        self.tmux("send-keys", "-l", text)

    def pid(self, timeout=5):
        end = time.time() + timeout
        while time.time() < end:
            try:
                with open(self.path("pid")) as f:
                    return int(f.read().strip())
            except (OSError, ValueError):
                time.sleep(0.02)
        raise Failure("the program never started")

    def signal(self, sig):
        os.kill(self.pid(), sig)

    def resize(self, columns, rows):
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))

    # ---- looking -----------------------------------------------------------------------------
    def text(self):
        out = self.tmux("capture-pane", "-p", "-N")
        return [line.rstrip() for line in out.split("\n")[: self.rows]]

    def cells(self):
        out = self.tmux("capture-pane", "-p", "-e", "-N")
        lines = out.split("\n")[: self.rows]
        state = [None, None, False]
        return [parse_cells(line, self.columns, state) for line in lines]

    def info(self, fmt):
        return self.tmux("display-message", "-p", fmt).strip()

    def cursor(self):
        """(column, row) 1-based, visible."""
        x, y, flag = self.info("#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(x) + 1, int(y) + 1, flag == "1"

    def alternate_on(self):
        return self.info("#{alternate_on}") == "1"

    def wait_for(self, what, timeout=5.0, settle=0.15):
        """Waits until the screen text holds `what` (or what(text_rows) is true) and stays the
        same for `settle` seconds; returns the rows."""
        end = time.time() + timeout
        check = what if callable(what) else (lambda rows: any(what in r for r in rows))
        last = None
        since = 0.0
        while time.time() < end:
            rows = self.text()
            if check(rows):
                if rows == last:
                    if time.time() - since >= settle:
                        return rows
                else:
                    last, since = rows, time.time()
            else:
                last = None
            time.sleep(0.03)
        raise Failure(f"timed out waiting for {what!r}; the screen:\n" + "\n".join(self.text()))

    def status(self, timeout=5.0):
        end = time.time() + timeout
        while time.time() < end:
            try:
                with open(self.path("status")) as f:
                    return int(f.read().strip())
            except (OSError, ValueError):
                time.sleep(0.03)
        raise Failure("the program did not end; the screen:\n" + "\n".join(self.text()))

    def read(self, name):
        with open(self.path(name)) as f:
            return f.read()

    def close(self):
        if self.started:
            pids = []
            try:
                pids.append(int(self.info("#{pane_pid}")))
            except (Failure, ValueError, subprocess.TimeoutExpired):
                pass
            try:
                with open(self.path("pid")) as f:
                    pids.append(int(f.read().strip()))
            except (OSError, ValueError):
                pass
            self.tmux("kill-server", check=False)
            for pid in pids:  # the wrapper's sleep, and a program that outlived the test
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def sig(name):
    return getattr(signal, name)
