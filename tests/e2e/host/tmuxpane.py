"""A program in a tmux pane of its own: keys in by send-keys, screens out by capture-pane.

Each Pane has its own tmux server (its socket inside the pane's own temporary folder), so
cases run in parallel without meeting, and nothing of a case outlives it (see MARK and
reap_on_exit). The program runs under a small shell wrapper that records
the terminal's modes before and after it (stty -g), its pid and its exit status, then keeps
the pane open so the terminal it left behind can be inspected.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SGR = re.compile(r"\x1b\[([0-9;:]*)m")
OTHER_ESCAPE = re.compile(r"\x1b[^m]*?[A-Za-z]")


UNKNOWN = "?"

# Every deadline of the cases is multiplied by this: a loaded or slow machine may take many
# times longer than a quiet one to show a screen, and a deadline only costs time when the
# awaited thing never comes.
TIME_SCALE = float(os.environ.get("TEST_TIME_SCALE", "4"))


def system_tool(name):
    """The path of a system tool where Debian installs it: fsck.fat and the like are in
    /usr/sbin or /sbin, on root's PATH but not on an ordinary user's. Fails when nowhere."""
    found = shutil.which(name, path=os.pathsep.join([os.environ.get("PATH", os.defpath), "/usr/sbin", "/sbin"]))
    if not found:
        raise Failure(f"{name} is not installed (not on PATH, nor in /usr/sbin or /sbin)")
    return found


class Failure(AssertionError):
    pass


def allow(seconds):
    """The deadline for something that takes about `seconds` on a quiet machine."""
    return seconds * TIME_SCALE


def wait_until(condition, awaited, timeout=5.0, interval=0.03, report=None):
    """Polls condition() until it returns something true and returns that. On the deadline
    (scaled by TIME_SCALE) fails naming what was awaited, with report() appended."""
    limit = allow(timeout)
    end = time.monotonic() + limit
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() >= end:
            break
        time.sleep(interval)
    message = f"waited {limit:.0f} s for {awaited}"
    if report:
        message += "; " + report()
    raise Failure(message)


# Every process a case starts carries this variable, its value the case's own folder: tmux
# hands it to the pane, and children inherit it, so a process that left the pane's session or
# process group (a daemon, a shell's orphan) is still known as the case's.
MARK = "KELTRO_TEST_CASE"

# The same search in shell, for the watcher that runs after this process is gone: every
# process of this user whose environment holds the mark, but not the searching shell.
_KILL_MARKED_SH = r"""for p in /proc/[0-9]*; do
  [ "${p#/proc/}" = "$$" ] && continue
  tr '\0' '\n' < "$p/environ" 2>/dev/null | grep -qxF "$MARK_LINE" && kill -9 "${p#/proc/}" 2>/dev/null
done
"""


def marked_processes(mark):
    """The pids of the processes whose environment holds KELTRO_TEST_CASE=mark."""
    line = f"{MARK}={mark}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if line in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass  # gone meanwhile, or another user's
    return found


def end_marked(mark):
    """Kills every process of the case marked with mark, and waits until none is left; a
    process that will not go (it cannot, after SIGKILL, but for a moment) fails the case."""
    def gone():
        left = marked_processes(mark)
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except OSError:
                pass
        return not left
    wait_until(gone, f"the processes marked {MARK}={mark} to end", 10, interval=0.02,
               report=lambda: f"left: {marked_processes(mark)}")


def marked_environment(mark):
    """This process's environment with the mark added: for the tmux client whose server and
    panes are to carry it."""
    return {**os.environ, MARK: mark}


def end_tmux(socket, mark):
    """Ends a case's tmux server and every process marked as the case's (see MARK)."""
    try:
        subprocess.run(["tmux", "-S", socket, "kill-server"], capture_output=True, timeout=allow(10))
    except subprocess.TimeoutExpired:
        pass
    end_marked(mark)


def reap_on_exit(directory, tmux_socket=None):
    """Removes directory (and kills the tmux server on tmux_socket, and every process marked
    with directory, see MARK, or whose current folder is directory) once this Python process
    has ended, however it ends: ctest kills a case on its timeout without letting it clean up,
    and a tmux server is a daemon that would live on. A watcher outside this process tree
    waits for the end of a pipe only this process holds."""
    read_end, write_end = os.pipe()
    directory = os.path.realpath(directory)
    script = r"""cat >/dev/null
[ -n "$1" ] && tmux -S "$1" kill-server 2>/dev/null
for p in /proc/[0-9]*; do
  [ "$(readlink "$p/cwd" 2>/dev/null)" = "$2" ] && kill -9 "${p#/proc/}" 2>/dev/null
done
MARK_LINE="$3"
""" + _KILL_MARKED_SH + r"""rm -rf "$2"
"""
    # setsid -f: the watcher is no child of this process, so killing this process's tree
    # does not take the watcher with it. It carries no mark itself.
    env = {k: v for k, v in os.environ.items() if k != MARK}
    subprocess.Popen(["setsid", "-f", "sh", "-c", script, "reaper", tmux_socket or "",
                      directory, f"{MARK}={directory}"],
                     stdin=read_end, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    os.close(read_end)
    _REAPER_PIPES.append(write_end)  # held open until this process ends


_REAPER_PIPES = []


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
        # In the pane's folder, so it goes with it (tmux leaves its socket behind); a socket's
        # path has room for about 100 bytes, so a deep temporary folder gets a short one.
        self.socket = os.path.join(self.dir, "tmux.socket")
        if len(self.socket) > 100:
            self.socket_dir = tempfile.mkdtemp(prefix="tmux-", dir="/tmp")
            self.socket = os.path.join(self.socket_dir, "socket")
            reap_on_exit(self.socket_dir)
        reap_on_exit(self.dir, self.socket)
        self.mark = os.path.realpath(self.dir)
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
        r = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                           capture_output=True, text=True, timeout=allow(10),
                           env=marked_environment(self.mark))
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
        def started():
            try:
                with open(self.path("pid")) as f:
                    return int(f.read().strip())
            except (OSError, ValueError):
                return None
        return wait_until(started, "the program to start (its pid in the pane's folder)", timeout)

    def keys_read(self):
        """How many bytes the program has read so far (it reads nothing but its keys while it
        waits for one)."""
        with open(f"/proc/{self.pid()}/io") as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
        raise Failure("no read count for the program")

    def type_keys(self, *keys, count=1, literal=False, timeout=5.0):
        """Sends keys and waits until the program has read count more bytes: a key it ignores
        shows nothing on the screen to wait for, so this is how to know it was taken."""
        before = self.keys_read()
        (self.literal if literal else self.keys)(*keys)
        wait_until(lambda: self.keys_read() >= before + count,
                   f"the program to read the {count} byte(s) of {' '.join(keys)}", timeout,
                   report=lambda: f"it read {self.keys_read() - before}")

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

    def look(self):
        """The screen at one moment: (text rows, cells, cursor), text and colours from a single
        capture, so they cannot come from two different screens."""
        cells = self.cells()
        return ["".join(c.ch for c in row).rstrip() for row in cells], cells, self.cursor()

    def info(self, fmt):
        return self.tmux("display-message", "-p", fmt).strip()

    def cursor(self):
        """(column, row) 1-based, visible."""
        x, y, flag = self.info("#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(x) + 1, int(y) + 1, flag == "1"

    def alternate_on(self):
        return self.info("#{alternate_on}") == "1"

    def wait_for(self, what, timeout=5.0, settle=0.15, awaited=None):
        """Waits until the screen text holds `what` (or what(text_rows) is true) and stays the
        same for `settle` seconds; returns the rows. awaited: what the failure says was
        awaited (needed when `what` is a function)."""
        check = what if callable(what) else (lambda rows: any(what in r for r in rows))
        if awaited is None:
            awaited = (what.__doc__ or getattr(what, "__name__", "a condition")) if callable(what) else repr(what)
        state = {"last": None, "since": 0.0}

        def settled():
            rows = self.text()
            now = time.monotonic()
            if not check(rows):
                state["last"] = None
                return None
            if settle <= 0:
                return rows  # a screen that may stand only briefly: the first sight of it
            if rows != state["last"]:
                state["last"], state["since"] = rows, now
                return None
            return rows if now - state["since"] >= settle else None
        return wait_until(settled, f"the screen to show {awaited}", timeout,
                          report=lambda: "the screen:\n" + "\n".join(self.text()))

    def status(self, timeout=5.0):
        def ended():
            try:
                with open(self.path("status")) as f:
                    return str(int(f.read().strip()))
            except (OSError, ValueError):
                return None
        return int(wait_until(ended, "the program to end (its exit status)", timeout,
                              report=lambda: "the screen:\n" + "\n".join(self.text())))

    def wait_file(self, name, timeout=10.0):
        """Waits for a non-empty file in the pane's folder; returns its text."""
        def written():
            try:
                with open(self.path(name)) as f:
                    return f.read() or None
            except OSError:
                return None
        return wait_until(written, f"the file {name} in the pane's folder", timeout)

    def read(self, name):
        with open(self.path(name)) as f:
            return f.read()

    def close(self):
        if self.started:
            try:
                self.tmux("kill-server", check=False)
            except subprocess.TimeoutExpired:
                pass
            # The wrapper's sleep, a program that outlived the test, and whatever they started:
            # a tmux server's end hangs up only the pane's session leader.
            end_marked(self.mark)
        shutil.rmtree(self.dir, ignore_errors=True)
        if getattr(self, "socket_dir", None):
            shutil.rmtree(self.socket_dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def sig(name):
    return getattr(signal, name)


def run_launcher_case(cases):
    """The command line of the case files that drive the real launcher: LAUNCHER CASE. Runs
    that case and says ok or FAIL; the exit status is 0, 1, or 2 for a wrong command line."""
    if len(sys.argv) != 3 or sys.argv[2] not in cases:
        print(f"usage: {sys.argv[0]} LAUNCHER {{{','.join(cases)}}}", file=sys.stderr)
        return 2
    try:
        cases[sys.argv[2]](os.path.abspath(sys.argv[1]))
    except Failure as e:
        print(f"FAIL {sys.argv[2]}: {e}")
        return 1
    print(f"ok {sys.argv[2]}")
    return 0
