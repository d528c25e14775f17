#!/usr/bin/env python3
"""DOSBox cases for what the programs meet around them: a shell that starts FORMAT although
its answer file cannot be opened, a processor or a DOS too old, memory taken by a resident
child, a child that leaves the cursor on.

    surroundings.py CASE      (environment as for cases.py)
"""
import os
import sys

import cases
import dosbox
from cases import ESC, check, fail
from edges import parallel

WARNING = "WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!"


# ---- the answer file ----------------------------------------------------------------------

def missing(s):
    os.remove(s.path("KELTRO.DAT"))


def folder(s):
    os.remove(s.path("KELTRO.DAT"))
    os.mkdir(s.path("KELTRO.DAT"))


def unopenable_answers(name, make_unopenable):
    """tolmera D, two diskettes, through DOSBox's own COMMAND, with C:\\KELTRO.DAT that cannot
    be opened. That COMMAND would start FORMAT all the same, with the program's own input
    as FORMAT's: FORMAT would eat the keys meant for the next diskette or wait for ever. The
    command is not started; each diskette gets the format-error warning of an exit code 1."""
    s = cases.session(f"answers-{name}", "TOLMERA.COM", comspec="Z:\\COMMAND.COM")
    try:
        make_unopenable(s)
        s.floppy("B", 1440)
        keys = b"D2\r " + b"k" + b" " + b"k" + ESC
        s.key_file(keys)
        cases.run_program(s, "TOLMERA.COM")
        check(s.read("FMTLOG.TXT") == b"", f"FORMAT ran: {s.log_lines('FMTLOG.TXT')}")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        screens = s.key_screens()
        check(len(screens) == len(keys), f"{len(screens)} key reads, expected one per key")
        for at in (4, 6):  # the key after each diskette
            check(screens[at].find(WARNING) == (12, 7), "no format-error warning:\n" + screens[at].text())
        memory = cases.memory_run("tolmera", keys, "--comspec", "Z:\\COMMAND.COM", "--code", "1", "--code", "1")
        cases.same_screens(memory["reads"], screens, "key reads")
        cases.same_screens(memory["bells"], s.bells(), "at the bells")
    finally:
        s.close()


def answers_unopenable():
    parallel(unopenable_answers, [("missing", missing), ("folder", folder)])


CASES = {
    "answers.unopenable": answers_unopenable,
}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        print("cases:", " ".join(CASES), file=sys.stderr)
        sys.exit(2)
    if not os.path.isdir(cases.BUILD):
        print(f"DOS build not found at {cases.BUILD!r}", file=sys.stderr)
        sys.exit(1)
    try:
        CASES[sys.argv[1]]()
    except AssertionError as e:
        print(f"FAIL {sys.argv[1]}: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"ok {sys.argv[1]}")
