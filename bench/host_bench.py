"""The figures bench/host.sh prints. Each program runs on a pseudo-terminal of its own."""

import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

BIN = sys.argv[1]
ENTER = b"\x1b[?1049h\x1b[1;25r"   # the program's own set-up, before its first frame
PROMPT = b"Please Select Option Letter:"  # the blank after it is already on the screen
RETRY = b"Select Letter From A thru G"


class Run:
    def __init__(self, name, env=None):
        self.start = time.monotonic()
        pid, fd = pty.fork()
        if pid == 0:
            os.environ.update({"TERM": "xterm-256color", "LANG": "C.UTF-8"})
            os.environ.pop("TMUX", None)
            os.environ.update(env or {})
            os.execv(os.path.join(BIN, name), [name])
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.out = b""

    def read_until(self, marker=None, quiet=0.3, timeout=10):
        """Reads until marker has come (or until output stops for `quiet` s); returns the bytes
        and the moment the marker (or the last byte) came."""
        got = b""
        moment = None
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            r, _, _ = select.select([self.fd], [], [], quiet)
            if not r:
                break
            try:
                chunk = os.read(self.fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            got += chunk
            moment = time.monotonic()
            if marker is not None and marker in got:
                # drain what belongs to the same flush
                r, _, _ = select.select([self.fd], [], [], 0.05)
                if r:
                    try:
                        got += os.read(self.fd, 65536)
                    except OSError:
                        pass
                break
        return got, moment

    def send(self, data):
        os.write(self.fd, data)

    def switches(self):
        with open(f"/proc/{self.pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        return int(fields["voluntary_ctxt_switches"]) + int(fields["nonvoluntary_ctxt_switches"])

    def finish(self):
        self.read_until(quiet=0.5)
        _, status, usage = os.wait4(self.pid, 0)
        os.close(self.fd)
        return status, usage


def spawn_to(path, marker, argv=None):
    """Milliseconds from posix_spawn to the marker on the pseudo-terminal."""
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8")
    env.pop("TMUX", None)
    start = time.monotonic()
    pid = os.posix_spawn(path, argv or [os.path.basename(path)], env, setsid=True,
                         file_actions=[(os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
                                       (os.POSIX_SPAWN_DUP2, slave, 2)])
    got = b""
    while marker not in got:
        r, _, _ = select.select([master], [], [], 5)
        if not r:
            break
        got += os.read(master, 65536)
    elapsed = (time.monotonic() - start) * 1000
    try:
        os.kill(pid, signal.SIGTERM)
    except OSError:
        pass
    os.close(slave)
    while True:
        r, _, _ = select.select([master], [], [], 0.5)
        try:
            if not r or not os.read(master, 65536):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(master)
    return elapsed


def main():
    # Bytes: first frame, wrong key, exit.
    run = Run("tolmera")
    first, _ = run.read_until(PROMPT)
    frame = first[len(ENTER):] if first.startswith(ENTER) else first
    run.send(b"x")
    wrong, _ = run.read_until(RETRY)
    run.send(b"x")
    again, _ = run.read_until(quiet=0.3)
    run.send(b"\x1b")
    exit_bytes, _ = run.read_until(quiet=0.5)
    run.finish()

    keltro = Run("keltro")
    keltro.read_until(PROMPT)
    keltro.send(b"\x1b")
    keltro_exit, _ = keltro.read_until(quiet=0.8)
    keltro.finish()

    plain = Run("tolmera", {"TERM": "screen"})
    plain_first, _ = plain.read_until(PROMPT)
    os.kill(plain.pid, signal.SIGTERM)
    plain.finish()

    print("tolmera, 80x25 pseudo-terminal, TERM=xterm-256color")
    print(f"  first menu frame:          {len(frame):5d} bytes (budget 3,171; {len(first)} with the set-up)")
    print(f"  first frame, every cell:   {len(plain_first) - len(ENTER):5d} bytes (TERM=screen: no erasing)")
    print(f"  one wrong key (x):         {len(wrong):5d} bytes (budget 64)")
    print(f"  the same wrong key again:  {len(again):5d} bytes")
    print(f"  exit (ESC):                {len(exit_bytes):5d} bytes")
    print(f"  keltro's exit with effect: {len(keltro_exit):5d} bytes")

    # Exec to a complete first frame, and the same harness around a program that only prints.
    # The two alternate, so that a machine busy for a while slows both alike.
    times, base = [], []
    for _ in range(40):
        times.append(spawn_to(os.path.join(BIN, "tolmera"), PROMPT))
        base.append(spawn_to("/bin/echo", b"hi", ["echo", "hi"]))
    ratio = statistics.median(times) / statistics.median(base)
    print(f"  exec to first frame:       median {statistics.median(times):.2f} ms, "
          f"max {max(times):.2f} ms over 40 runs (budget 10 ms); /bin/echo in the same harness: "
          f"median {statistics.median(base):.2f} ms; ratio {ratio:.2f} (goal at most 1.00)")

    # Idle: 5 s waiting for a key.
    r = Run("tolmera")
    r.read_until(PROMPT)
    before = r.switches()
    time.sleep(5)
    during = r.switches() - before
    r.send(b"\x1b")
    _, usage = r.finish()
    cpu = (usage.ru_utime + usage.ru_stime) * 1000
    print(f"  waiting 5 s for a key:     {during} wake-ups; CPU of the whole run {cpu:.1f} ms "
          f"(start, 5 s wait, exit)")


if __name__ == "__main__":
    main()
