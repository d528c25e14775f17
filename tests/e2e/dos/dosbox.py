"""Runs DOS programs headless in DOSBox for the end-to-end tests, and reads what they left.

A Session is one DOSBox run: a fresh temporary folder mounted as C:, the programs and files
copied into it, floppy images mounted as A: and B:, a batch of commands in [autoexec], then
exit. Screens come back as frames (the 4000 bytes of the text page, the BIOS cursor position
and shape), written by the key-read dumper before every key read and by the doubles when they
run; the memory platform's helper writes the same format.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# Behind this folder's own modules: the host folder has a cases.py of its own.
sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "host"))
from tmuxpane import allow, reap_on_exit  # noqa: E402

FRAME = 4004
COLUMNS, ROWS = 80, 25
CURSOR_HIDDEN = 0x2000  # the bit of the BIOS cursor shape that hides it


class Frame:
    def __init__(self, data, label=""):
        assert len(data) == FRAME, len(data)
        self.chars = data[0:4000:2]
        self.attrs = data[1:4000:2]
        self.column, self.row = data[4000], data[4001]
        self.visible = not (data[4003] & 0x20)
        self.label = label

    def row_text(self, row):
        """Row 1..25 as text (CP437 shown as Unicode, control codes as blanks)."""
        raw = self.chars[(row - 1) * COLUMNS:row * COLUMNS]
        return bytes(b if b >= 32 else 32 for b in raw).decode("cp437").rstrip()

    def text(self):
        return "\n".join(self.row_text(r) for r in range(1, ROWS + 1))

    def attr_at(self, column, row):
        return self.attrs[(row - 1) * COLUMNS + column - 1]

    def find(self, needle):
        """(column, row) of the first row holding needle, 1-based; None if absent."""
        for r in range(1, ROWS + 1):
            at = self.row_text(r).find(needle)
            if at >= 0:
                return at + 1, r
        return None

    def cursor(self):
        return (self.column + 1, self.row + 1, self.visible)


def frames(path, label=""):
    if not os.path.exists(path):
        return []
    data = open(path, "rb").read()
    return [Frame(data[i:i + FRAME], f"{label} #{i // FRAME + 1}") for i in range(0, len(data) - FRAME + 1, FRAME)]


def difference(expected, actual):
    """None when the two frames are equal, else a report: both screens with row numbers, the
    rows that differ marked, and the colours of the differing cells."""
    if (expected.chars, expected.attrs, expected.cursor()) == (actual.chars, actual.attrs, actual.cursor()):
        return None
    lines = [f"--- expected {expected.label} | actual {actual.label}"]
    for r in range(1, ROWS + 1):
        a, b = expected.row_text(r), actual.row_text(r)
        s = slice((r - 1) * COLUMNS, r * COLUMNS)
        mark = "  "
        if a != b:
            mark = "T>"
        elif expected.attrs[s] != actual.attrs[s]:
            mark = "C>"
        lines.append(f"{mark}{r:2} {a:<80}|{b}")
        if mark == "C>":
            cols = [c + 1 for c in range(COLUMNS) if expected.attrs[s][c] != actual.attrs[s][c]]
            lines.append(f"     colours differ at columns {cols[:8]}: "
                         f"expected {expected.attrs[s][cols[0] - 1]:02X}, actual {actual.attrs[s][cols[0] - 1]:02X}")
    if expected.cursor() != actual.cursor():
        lines.append(f"cursor: expected {expected.cursor()}, actual {actual.cursor()}")
    return "\n".join(lines)


def key_frames(byte_frames, keys):
    """The frames of a key file's key reads: one per key. DOS reads an extended key as two
    bytes (0, scan code), each with a frame; the second is dropped. The frame of the failed
    read at the end of the file, if any, comes last."""
    result, i, k = [], 0, 0
    while k < len(byte_frames):
        result.append(byte_frames[k])
        step = 2 if i < len(keys) and keys[i] == 0 else 1
        i += step
        k += step
    return result


class State:
    """A record of C:\\ENDS.BIN, which RUNNER writes as the program starts and as it ends:
    the video mode and the text page in it, whatever its size."""

    def __init__(self, data, at):
        self.mode, self.columns, self.rows, column, row, _, lo, hi = data[at:at + 8]
        self.shape = lo | hi << 8
        self.cursor = (column, row, not self.shape & CURSOR_HIDDEN)
        n = self.rows * self.columns * 2
        self.cells = data[at + 8:at + 8 + n]
        self.size = 8 + n

    def row_text(self, row):
        raw = self.cells[row * self.columns * 2:(row + 1) * self.columns * 2:2]
        return bytes(b if b >= 32 else 32 for b in raw).decode("cp437").rstrip()

    def text(self):
        return "\n".join(self.row_text(r) for r in range(self.rows))

    def describe(self):
        return f"mode {self.mode:02X}, {self.columns}x{self.rows}, cursor {self.cursor}, shape {self.shape:04X}"


class Session:
    """One headless DOSBox run with a fresh C: folder."""

    def __init__(self, build_dir, name="run"):
        self.build_dir = build_dir
        self.dir = tempfile.mkdtemp(prefix=f"dosbox-{name}-")
        reap_on_exit(self.dir)
        self.mounts = []
        self.lines = []
        self.keys = b""

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def copy(self, source, name=None):
        shutil.copy(source, self.path(name or os.path.basename(source)))

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("ascii"))

    def read(self, name):
        p = self.path(name)
        return open(p, "rb").read() if os.path.exists(p) else b""

    def program(self, name):
        self.copy(os.path.join(self.build_dir, name))

    def double(self, name):
        self.copy(os.path.join(self.build_dir, "doubles", name))

    def floppy(self, letter, capacity_kb, files=()):
        """A formatted floppy image mounted as letter: (made with mformat, files added with mcopy)."""
        image = self.path(f"DRIVE{letter}.IMG")
        subprocess.run(["mformat", "-i", image, "-C", "-f", str(capacity_kb), "::"], check=True,
                       env=dict(os.environ, MTOOLS_SKIP_CHECK="1"), capture_output=True)
        for f in files:
            subprocess.run(["mcopy", "-i", image, f, "::"], check=True, capture_output=True,
                           env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))
        self.mounts.append(f"imgmount {letter} {image} -t floppy")
        return image

    def key_file(self, keys, name="KEYS.TXT"):
        self.keys = keys
        self.write(name, keys)

    def run(self, commands, timeout=20, machine="svga_s3"):
        """Runs the batch lines in [autoexec] with C: current, then leaves DOSBox. machine
        "hercules" gives a monochrome adapter (text mode 7, video memory at B000). timeout:
        about what the batch takes on a quiet machine, scaled like every deadline of the cases
        (a whole DOS machine is emulated: a loaded host slows it most)."""
        conf = self.path("dosbox.conf")
        with open(conf, "w") as f:
            f.write("[sdl]\noutput=surface\nusescancodes=false\n"
                    f"[dosbox]\nmachine={machine}\nmemsize=16\n"
                    "[cpu]\ncore=auto\ncycles=max\n"
                    "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\n"
                    "[midi]\nmpu401=none\nmididevice=none\n[sblaster]\nsbtype=none\n[gus]\ngus=false\n"
                    "[autoexec]\n")
            f.write(f'mount c "{self.dir}"\n')
            for m in self.mounts:
                f.write(m + "\n")
            f.write("c:\n")
            for c in commands:
                f.write(c + "\n")
            f.write("exit\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        limit = allow(timeout)
        result = subprocess.run(["timeout", "-k", "3", str(limit), "dosbox", "-conf", conf, "-noconsole", "-exit"],
                                env=env, cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode == 124:
            raise AssertionError(f"waited {limit:.0f} s for DOSBox to run the batch {commands} and exit")
        if result.returncode != 0:
            raise AssertionError(f"DOSBox ended with status {result.returncode} running the batch {commands}")

    def exit_code(self):
        """The code RUNNER wrote for the program it ran."""
        text = self.read("RC.TXT").decode("ascii").split()
        if not text:
            raise AssertionError("RUNNER left no C:\\RC.TXT: the program did not end")
        return int(text[0])

    def screens(self):
        return frames(self.path("SCREENS.BIN"), "key read")

    def bells(self):
        return frames(self.path("BELLS.BIN"), "bell")

    def key_screens(self):
        return key_frames(self.screens(), self.keys)

    def log_lines(self, name):
        return [l for l in self.read(name).decode("latin-1").split("\r\n") if l]

    def trap_log(self):
        """What TRAP did: each critical error it raised and how it was answered, each break."""
        return self.log_lines("TRAPLOG.TXT")

    def ends(self):
        """The screens RUNNER recorded (State), as found and as left by each program it ran."""
        data, at, result = self.read("ENDS.BIN"), 0, []
        while at + 8 <= len(data):
            state = State(data, at)
            result.append(state)
            at += state.size
        if not result or len(data) != at:
            raise AssertionError(f"C:\\ENDS.BIN holds {len(data)} bytes, not whole records")
        return result


def size_report(build_dir, program):
    """The figures the DOS build wrote for a program (file, shrink_paras, resident, stack)."""
    base = os.path.splitext(os.path.join(build_dir, program))[0]
    values = {}
    for line in open(base + ".SIZ"):
        k, v = line.strip().split("=")
        values[k] = int(v)
    return values


PAINT = 0xA5  # RUNNER's pattern in the memory the program is loaded into


def stack_use(session, program):
    """The deepest the program's stack went in the run, in bytes: from RUNNER's C:\\CHILD.MEM
    (the memory the program was loaded into, painted before and as the program left it), the
    program's image found in it and the stack's place from the build's size report."""
    memory = session.read("CHILD.MEM")
    if not memory:
        raise AssertionError("RUNNER left no C:\\CHILD.MEM to read the stack's deepest use from")
    image = open(os.path.join(session.build_dir, program), "rb").read()
    at = memory.find(image[:64])
    if at < 0x100:
        raise AssertionError(f"{program}'s image is not in the memory RUNNER painted ({len(memory)} bytes)")
    sizes = size_report(session.build_dir, program)
    psp = at - 0x100
    bottom, top = psp + sizes["stack_bottom"], psp + sizes["stack_top"]
    stack = memory[bottom:top]
    if len(stack) != top - bottom:
        raise AssertionError(f"the memory dump ends inside {program}'s stack")
    untouched = len(stack) - len(stack.lstrip(bytes([PAINT])))
    return len(stack) - untouched
