#!/usr/bin/env python3
"""DOSBox: a FORMAT that ends with any code but 0 is a failed diskette.

    failed_diskette.py CASE   (environment: see rig.py)

tolmera's reformat run in drive B: and its new-diskette run in drive B:, with the interpreter
double answering 5 (a quick format declined) and 1 (an interpreter that could not run the
line): each diskette brings the format-error warning where a good one would show its removal
line or the diskette check; the run goes on. Every key read is compared whole with the memory
platform's screens for the same keys and codes.
"""
import os

import dosbox
import rig
from rig import ESC, check, memory_run, run_program, same_screens, session, shows_warning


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
        check(shows_warning(reformat),
              "no format-error warning after the reformat's code 5:\n" + reformat.text())
        check(reformat.find("REMOVE REFORMATTED DISKETTE") is None, reformat.text())
        new_disk = screens[10]
        check(shows_warning(new_disk),
              "no format-error warning after the new diskette's code 1:\n" + new_disk.text())
        memory = memory_run("tolmera", keys, "--code", "5", "--code", "1", "--code", "0")
        same_screens(memory["reads"], screens, "key reads")
        same_screens(memory["commands"], dosbox.frames(s.path("CMDSCR.BIN"), "command"), "while FORMAT runs")
        same_screens(memory["bells"], s.bells(), "at the bells")
        check(len(s.log_lines("CMDLOG.TXT")) == 3, f"commands run: {s.log_lines('CMDLOG.TXT')}")
    finally:
        s.close()


def format_not_found(comspec):
    """FORMAT is neither in the current directory nor along PATH, and DOSBox's serials prove
    nothing (1234h for every drive): the program looks for FORMAT itself and, not finding it,
    calls the diskette failed without starting the interpreter, which would have answered 0
    (DOSBox's own COMMAND does, after "Illegal command"). The new-diskette run and the
    two-drive reformat run each bring the format-error warning, screen for screen as on the
    memory platform."""
    def case():
        s = session("notfound", "TOLMERA.COM", comspec=comspec)
        try:
            os.remove(s.path("FORMAT.COM"))
            s.floppy("A", 1200)
            s.floppy("B", 1440)
            s.write("CMDRC.TXT", "0 0")
            keys = b"D1\r " + b"k" + b"GB1\r " + b"k" + ESC
            s.key_file(keys)
            run_program(s, "TOLMERA.COM")
            check(s.exit_code() == 0, f"exit code {s.exit_code()}")
            screens = s.key_screens()
            for at, what in ((4, "new-diskette run"), (10, "reformat run")):
                check(len(screens) > at and shows_warning(screens[at]),
                      f"no format-error warning in the {what}:\n" + (screens[at].text() if len(screens) > at else ""))
            memory = memory_run("tolmera", keys, "--no-serials", "--comspec", comspec)
            same_screens(memory["reads"], screens, "key reads")
            same_screens(memory["bells"], s.bells(), "at the bells")
            check(not s.log_lines("CMDLOG.TXT"), f"the interpreter ran: {s.log_lines('CMDLOG.TXT')}")
            check(memory["runs"] == [], f"the memory platform ran {memory['runs']}")
        finally:
            s.close()
    return case


CASES = {
    "failed.nonzero_codes_warn": nonzero_codes_warn,
    "failed.format_not_found": format_not_found("C:\\CMDDBL.COM"),
    "failed.format_not_found_dosbox_command": format_not_found("Z:\\COMMAND.COM"),
}

if __name__ == "__main__":
    rig.main(CASES)
