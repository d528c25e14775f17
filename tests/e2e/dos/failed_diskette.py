#!/usr/bin/env python3
"""DOSBox: a FORMAT that ends with any code but 0 is a failed diskette.

    failed_diskette.py CASE   (environment as for cases.py)

tolmera's reformat run in drive B: and its new-diskette run in drive B:, with the interpreter
double answering 5 (a quick format declined) and 1 (an interpreter that could not run the
line): each diskette brings the format-error warning where a good one would show its removal
line or the diskette check; the run goes on. Every key read is compared whole with the memory
platform's screens for the same keys and codes.
"""
import sys

import dosbox
from cases import ESC, check, memory_run, run_program, same_screens, session

WARNING = "WARNING! A FORMAT ERROR HAS OCCURRED WITH THIS DISKETTE!"


def nonzero_codes_warn():
    s = session("failed", "TOLMERA.COM")
    try:
        s.floppy("A", 1200)
        s.floppy("B", 1440)
        # Code 5 for the reformat in B:, 1 for the new diskette in B:, then 0 for the second.
        s.write("CMDRC.TXT", "5 1 0")
        keys = b"GB1\r " + b"k" + b"D2\r " + b"k" + b" " + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        screens = s.key_screens()
        check(len(screens) >= 13, f"only {len(screens)} key reads")
        reformat = screens[5]
        check(reformat.find(WARNING) == (12, 7),
              "no format-error warning after the reformat's code 5:\n" + reformat.text())
        check(reformat.find("REMOVE REFORMATTED DISKETTE") is None, reformat.text())
        new_disk = screens[10]
        check(new_disk.find(WARNING) == (12, 7),
              "no format-error warning after the new diskette's code 1:\n" + new_disk.text())
        memory = memory_run("tolmera", keys, "--code", "5", "--code", "1", "--code", "0")
        same_screens(memory["reads"], screens, "key reads")
        same_screens(memory["commands"], dosbox.frames(s.path("CMDSCR.BIN"), "command"), "while FORMAT runs")
        same_screens(memory["bells"], s.bells(), "at the bells")
        check(len(s.log_lines("CMDLOG.TXT")) == 3, f"commands run: {s.log_lines('CMDLOG.TXT')}")
    finally:
        s.close()


CASES = {"failed.nonzero_codes_warn": nonzero_codes_warn}

if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        print("cases:", " ".join(CASES), file=sys.stderr)
        sys.exit(2)
    try:
        CASES[sys.argv[1]]()
    except AssertionError as e:
        print(f"FAIL {sys.argv[1]}: {e}", file=sys.stderr)
        sys.exit(1)
    print(f"ok {sys.argv[1]}")
