#!/usr/bin/env python3
"""The edition through the launcher, in tmux, with a drive whose file is no diskette.

    format_safety_e2e.py LAUNCHER CASE
"""
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from floppy_e2e import (KEY_LINE, MENU, NOT_MADE, Failure, Session, check, expect_screen,  # noqa: E402
                        listing_screen, new_disks_run, run_launcher_case, warning_screen)


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def case_link_to_a_big_file(launcher):
    """B: is a link to a 5 MB file: FORMAT refuses it, the run warns, the file keeps every byte."""
    s = Session(launcher, "tolmera")
    big = os.path.join(s.tmp, "big.dat")
    try:
        s.wait_for(MENU)
        with open(big, "wb") as f:
            f.write(os.urandom(5 * 1024 * 1024))
        before = digest(big)
        os.remove(s.image("B"))
        os.symlink(big, s.image("B"))
        new_disks_run(s, "d")
        s.wait_for("PRESS ANY KEY TO CONTINUE...")
        expect_screen(s, warning_screen())
        s.keys("k")
        s.wait_for(MENU)
        check(os.path.islink(s.image("B")), "b.img is still the link")
        check(os.path.getsize(big) == 5 * 1024 * 1024, "the 5 MB file keeps its size")
        check(digest(big) == before, "the 5 MB file keeps every byte")
        check(not [n for n in os.listdir(s.tmp) if ".formatting-" in n], "nothing is left beside it")
    finally:
        s.close()


def case_fifo_in_the_drive(launcher):
    """A: becomes a FIFO while the edition runs: the system job's FORMAT refuses it and its
    listing says not ready, without blocking on the FIFO's open; the program goes on."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        os.remove(s.image("A"))
        os.mkfifo(s.image("A"))
        s.keys("e")
        s.wait_for("and press ENTER when ready...")
        s.keys("Enter")
        s.wait_for(KEY_LINE.strip())
        expect_screen(s, listing_screen(["Not ready reading drive A"], NOT_MADE))
        s.keys("k")
        s.wait_for(MENU)
    finally:
        s.close()


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    return run_launcher_case(CASES)


if __name__ == "__main__":
    sys.exit(main())
