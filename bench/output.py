#!/usr/bin/env python3
"""Output benchmark: the bytes the host program writes to its terminal for one fixed scenario,
beside what an ncurses program writes to draw the same screens (the memory platform's, in
the same order). Both run on an 80x25 pseudo-terminal with TERM=xterm-256color.

    output.py BIN_DIR MEMSCREENS CURSDRAW WRITERDRAW [EDITION]

The scenario (tolmera unless told): the menu, a wrong key, the reformat menu and back, one
run of two 720K diskettes on B:, the system diskette job, ESC; the program as in a tmux pane
(TMUX set: it uses REP there) and as on a plain terminal. The commands are stand-ins
that write nothing (the measure is the program's own drawing); drive B: is a formatted
image, so every diskette check passes.

Beside them: the floor of the same screens (bench/floor.py), and the host writer's own bytes
for each change (WRITERDRAW feeds the screens to the cell buffer), each against its floor.
"""

import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

import floor

BIN, MEMSCREENS, CURSDRAW, WRITERDRAW = sys.argv[1:5]
EDITION = sys.argv[5] if len(sys.argv) > 5 else "tolmera"
# The goals: the scenario within 5 % of its floor, no change above one and a half of its own.
GOAL_TOTAL, GOAL_CHANGE = 1.05, 1.5
KEYS = "xGCD2\rxxEx\x1b"
# What to wait for after each key before the next (no blanks: the program may move over
# blanks the terminal shows already); None waits for the output to stand still.
STEPS = [(None, b"Letter:"), ("x", b"thru"), ("G", None), ("C", None), ("D", b"FORMAT?"), ("2", None),
         ("\r", b"INSERT"), ("x", b"INSERT"), ("x", b"COMPLETE."), (None, b"Letter:"), ("E", b"Press"),
         ("x", b"Letter:"), ("\x1b", None)]


def on_pty(argv, env, steps):
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.clear()
        os.environ.update(env)
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    total = b""

    def read(marker, quiet, timeout=20):
        nonlocal total
        got = b""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            r, _, _ = select.select([fd], [], [], quiet)
            if not r:
                if marker is None:
                    return
                continue
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return
            if not chunk:
                return
            got += chunk
            total += chunk
            if marker is not None and marker in got:
                return
        raise SystemExit(f"timed out waiting for {marker!r}")

    for key, marker in steps:
        if key is not None:
            os.write(fd, key.encode("latin-1"))
        read(marker, 0.4)
    read(None, 1.0)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return total, status


def main():
    work = tempfile.mkdtemp(prefix="bench-output-")
    try:
        measure(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def measure(work):
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": work}
    comspec = os.path.join(work, "comspec")
    os.makedirs(os.path.join(work, "bin"))
    for path in (comspec, os.path.join(work, "bin", "format")):
        with open(path, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(path, 0o755)
    image = os.path.join(work, "b.img")
    subprocess.run(["mformat", "-i", image, "-C", "-f", "1440", "::"], check=True, capture_output=True)
    with open(os.path.join(work, "mtoolsrc"), "w") as f:
        f.write(f'drive b: file="{image}"\nmtools_skip_check=1\n')
    env.update(COMSPEC=comspec, PATH=os.path.join(work, "bin") + ":/usr/bin:/bin",
               MTOOLSRC=os.path.join(work, "mtoolsrc"))

    # As in a tmux pane (tmux sets TMUX there; the program then repeats characters with REP),
    # the terminal the floor is for; and on a terminal that only calls itself xterm.
    host, status = on_pty([os.path.join(BIN, EDITION)], dict(env, TMUX="/tmp/tmux-bench,1,0"), STEPS)
    if status != 0:
        raise SystemExit(f"{EDITION} ended with status {status}")
    plain, status = on_pty([os.path.join(BIN, EDITION)], env, STEPS)
    if status != 0:
        raise SystemExit(f"{EDITION} ended with status {status}")

    screens = os.path.join(work, "screens.txt")
    with open(screens, "w") as f:
        subprocess.run([MEMSCREENS, "all", EDITION, KEYS], stdout=f, stderr=subprocess.DEVNULL, check=True)
    count = sum(1 for line in open(screens) if line.startswith("screen"))
    curses, status = on_pty([CURSDRAW, screens], {"TERM": "xterm-256color", "LANG": "C.UTF-8"},
                            [(None, None)])
    if status != 0:
        raise SystemExit("the ncurses program failed")

    floors = floor.floor(floor.read_screens(screens))
    writer = [int(n) for n in subprocess.run([WRITERDRAW, screens], capture_output=True, text=True, check=True,
                                             env=dict(os.environ, REPEATS="1")).stdout.split()]
    total = sum(floors)
    print(f"output for the standard scenario ({EDITION}: menu, wrong key, reformat menu and back, "
          f"two 720K diskettes, system job, exit), 80x25, TERM=xterm-256color")
    print(f"  floor of the {count} screens:      {total:7,d} bytes")
    print(f"  {EDITION} (host build), tmux:     {len(host):7,d} bytes  "
          f"{len(host) / total:5.3f} x floor (goal at most {GOAL_TOTAL:.2f})")
    print(f"  the same without REP (no TMUX): {len(plain):7,d} bytes  {len(plain) / total:5.3f} x floor")
    print(f"  ncurses, the same {count} screens: {len(curses):7,d} bytes  {len(curses) / total:5.3f} x floor")
    print(f"  ratio host / ncurses:          {len(host) / len(curses):7.3f} (without REP "
          f"{len(plain) / len(curses):.3f})")
    print(f"  the writer alone (with REP), each change against its floor (goal at most {GOAL_CHANGE:.1f} each):")
    worst = 0.0
    for i, (w, f) in enumerate(zip(writer, floors), 1):
        ratio = w / f if f else (1.0 if w == 0 else float("inf"))
        worst = max(worst, ratio)
        print(f"    screen {i:2d}: {w:5d} bytes, floor {f:5d}, {ratio:5.2f}")
    print(f"  the writer alone: {sum(writer):,d} bytes, {sum(writer) / total:5.3f} x floor; "
          f"the worst change {worst:.2f} x its floor")


if __name__ == "__main__":
    main()
