#!/usr/bin/env python3
"""REP (CSI n b) goes only to terminals known to take it: the first menu of tolmera on a
pseudo-terminal under each environment, with REP in its bytes exactly where expected.

    repeat_test.py BIN_DIR
"""

import os
import pty
import re
import select
import signal
import struct
import sys
import termios
import fcntl
import time

PROMPT = b"Please Select Option Letter:"
REP = re.compile(rb"\x1b\[[0-9]*b")
DEADLINE = 20 * float(os.environ.get("TEST_TIME_SCALE", "4"))

# environment beyond TERM=xterm-256color and C.UTF-8 -> whether REP may be used
CASES = [
    ("a terminal that only calls itself xterm", {}, False),
    ("the Linux console", {"TERM": "linux"}, False),
    ("inside tmux", {"TMUX": "/tmp/tmux-test,1,0"}, True),
    ("tmux's own TERM", {"TERM": "tmux-256color"}, True),
    ("xterm proper", {"XTERM_VERSION": "XTerm(390)"}, True),
    ("GNU screen started inside tmux", {"TMUX": "/tmp/tmux-test,1,0", "TERM": "screen", "STY": "1.pts-0"}, False),
]


def first_frame(program, extra):
    env = {"TERM": "xterm-256color", "LANG": "C.UTF-8", "PATH": "/usr/bin:/bin"}
    env.update(extra)
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(program, [program], env)
    got = b""
    try:
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        end = time.monotonic() + DEADLINE
        while PROMPT not in got and time.monotonic() < end:
            ready, _, _ = select.select([fd], [], [], 0.5)
            if ready:
                try:
                    got += os.read(fd, 65536)
                except OSError:
                    break
        if PROMPT not in got:
            raise SystemExit(f"waited {DEADLINE:.0f} s for the menu's prompt; got {got[-200:]!r}")
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
        os.close(fd)
    return got


def main():
    program = os.path.join(sys.argv[1], "tolmera")
    failures = []
    for what, extra, repeats in CASES:
        used = bool(REP.search(first_frame(program, extra)))
        if used != repeats:
            failures.append(f"{what}: REP {'used' if used else 'not used'}, expected {'it' if repeats else 'none'}")
    for failure in failures:
        print("FAIL", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
