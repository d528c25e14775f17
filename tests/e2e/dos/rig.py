"""What every DOSBox case script of this folder stands on: the build's outputs and editions
from the environment, a session with the doubles in place, the memory platform's run of the
same keys, the whole-screen comparison, and the main() that runs a case by name.

Environment: DOS_BUILD_DIR (the dos preset's build), MEMSCREENS (the memory helper
program), KELTRO_EDITIONS (the build's editions and DOS names, "keltro=KELTRO ...").
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

import dosbox

BUILD = os.environ.get("DOS_BUILD_DIR", "")
MEMSCREENS = os.environ.get("MEMSCREENS", "")

# Each edition's DOS program, from the build's list: KELTRO_EDITIONS="keltro=KELTRO ...".
PROGRAMS = {name: dos + ".COM" for name, _, dos in
            (pair.partition("=") for pair in os.environ.get("KELTRO_EDITIONS", "").split())}
CLASSIC = {"keltro-classic-a35", "keltro-classic-a525"}
ESC = b"\x1b"
ANSWERS = b"\r\n\r\nN\r\n"
WARNING = "WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!"


def fail(message):
    raise AssertionError(message)


def check(condition, message):
    if not condition:
        fail(message)


def memory_run(edition, keys, *options):
    """The memory platform's screens and commands for the same keys."""
    check(MEMSCREENS and os.path.exists(MEMSCREENS), f"memory helper missing: {MEMSCREENS!r}")
    out = tempfile.mkdtemp(prefix="memscreens-")
    dosbox.reap_on_exit(out)
    try:
        key_path = os.path.join(out, "keys")
        with open(key_path, "wb") as f:
            f.write(keys)
        subprocess.run([MEMSCREENS, "frames", edition, key_path, out, *options], check=True)
        runs = [l.split("\t") for l in open(os.path.join(out, "runs.txt"), encoding="latin-1").read().splitlines()]
        ending = open(os.path.join(out, "exit.txt"), "rb").read().split(b"\n", 1)
        return {
            "reads": dosbox.frames(os.path.join(out, "reads.bin"), "memory read"),
            "commands": dosbox.frames(os.path.join(out, "commands.bin"), "memory command"),
            "bells": dosbox.frames(os.path.join(out, "bells.bin"), "memory bell"),
            "runs": runs,
            "exit": int(ending[0]),
            "message": ending[1],
        }
    finally:
        shutil.rmtree(out, ignore_errors=True)


def same_screens(expected, actual, what):
    check(expected, f"{what}: the memory platform shows no screens to compare with")
    check(len(expected) == len(actual),
          f"{what}: {len(actual)} screens in DOSBox, {len(expected)} on the memory platform")
    for e, a in zip(expected, actual):
        d = dosbox.difference(e, a)
        if d:
            fail(f"{what}: screens differ\n{d}")


def parallel(function, table, at_once=6):
    """Runs function for every row of the table, at_once rows at a time (each in its own
    DOSBox, which takes a processor); the first failure is reported with its row."""
    with concurrent.futures.ThreadPoolExecutor(min(len(table), at_once)) as pool:
        futures = {pool.submit(function, *row): row for row in table}
        for future in concurrent.futures.as_completed(futures):
            try:
                future.result()
            except AssertionError as e:
                fail(f"{futures[future]}: {e}")


def shows_warning(frame):
    """The format-error warning stands where the program puts it: column 12 of row 7."""
    return frame.find(WARNING) == (12, 7)


def command_tails(s):
    """The command tails the interpreter double was started with, in order (C:\\CMDLOG.TXT)."""
    return [l.split("]")[0][len("tail=["):] for l in s.log_lines("CMDLOG.TXT")]


def session(name, program, comspec="C:\\CMDDBL.COM"):
    s = dosbox.Session(BUILD, name)
    s.program(program)
    for d in ("KEYDUMP.COM", "RUNNER.COM", "CMDDBL.COM", "FORMAT.COM", "EATMEM.COM", "STUFF.COM"):
        s.double(d)
    s.copy(os.path.join(os.path.dirname(__file__), "..", "..", "..", "dist", "KELTRO.DAT"), "KELTRO.DAT")
    s.comspec = comspec
    return s


def run_program(s, program, extra_before=(), stdout=None, machine="svga_s3", runs=True):
    """runs=False: the program is expected to be refused before its stack is set up."""
    lines = [f"SET COMSPEC={s.comspec}", *extra_before, "KEYDUMP", f"RUNNER {program} < KEYS.TXT" + (f" > {stdout}" if stdout else "")]
    s.run(lines, machine=machine)
    if runs:
        check_stack(s, program)


def check_stack(s, program):
    """The run kept clear of the stack's margin, the room left for interrupt handlers and for
    DOS and the BIOS working on the program's stack, which no DOSBox run shows."""
    used = dosbox.stack_use(s, program)
    sizes = dosbox.size_report(BUILD, program)
    print(f"{program}: deepest stack use {used} of {sizes['stack']} bytes")
    check(used <= sizes["stack"] - sizes["stack_margin"],
          f"{program} used {used} bytes of its {sizes['stack']}-byte stack, within the {sizes['stack_margin']} bytes "
          f"kept for interrupt handlers and DOS")


def main(table):
    """Runs the case named on the command line from table, a name -> function map: what every
    case script of this folder does when started. Exit status 0 for a pass, 1 for a failure
    (the first broken check, with what it awaited), 2 for a wrong call."""
    if not PROGRAMS:
        print("KELTRO_EDITIONS (the build's editions, \"keltro=KELTRO ...\") is not set", file=sys.stderr)
        sys.exit(2)
    if len(sys.argv) != 2 or sys.argv[1] not in table:
        print("cases:", " ".join(table), file=sys.stderr)
        sys.exit(2)
    if not os.path.isdir(BUILD):
        print(f"DOS build not found at {BUILD!r}: run cmake --preset dos && cmake --build --preset dos",
              file=sys.stderr)
        sys.exit(1)
    try:
        table[sys.argv[1]]()
    except AssertionError as e:
        print(f"FAIL {sys.argv[1]}: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"ok {sys.argv[1]}")
