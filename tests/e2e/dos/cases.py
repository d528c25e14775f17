#!/usr/bin/env python3
"""End-to-end tests of the DOS programs in DOSBox.

    cases.py CASE      (environment: DOS_BUILD_DIR, MEMSCREENS = the memory helper program,
                        KELTRO_EDITIONS = the build's editions and DOS names)

Each case starts DOSBox headless with its own C: folder. Keys come from a file on standard
input; screens from the key-read dumper and the doubles; exit codes from RUNNER. Where a
screen matters it is compared whole (characters, colours, cursor) with the memory platform's
screen for the same keys.
"""
import os
import re
import subprocess

import dosbox
import tmuxpane  # noqa: E402  (on the path dosbox set)
from rig import (ANSWERS, BUILD, CLASSIC, ESC, PROGRAMS, check, check_stack, command_tails, main, memory_run,
                 run_program, same_screens, session, shows_warning)


# ---- the cases ---------------------------------------------------------------------------------

def edition_case(edition):
    """Menu, a wrong key, a two-diskette new-diskette run and the end, as on the memory platform."""
    program = PROGRAMS[edition]
    s = session(edition, program)
    try:
        s.floppy("A", 1440)
        s.floppy("B", 1440)
        if edition in CLASSIC:
            keys = b" " + b"x" + b"A2\r" + b"  " + b"G"
        else:
            keys = b"x" + b"A2\r" + b"  " + ESC
        s.key_file(keys)
        run_program(s, program)
        check(s.exit_code() == 0, f"exit code {s.exit_code()}, expected 0")

        memory = memory_run(edition, keys)
        check(memory["exit"] == 0, f"memory platform exit code {memory['exit']}")
        same_screens(memory["reads"], s.key_screens(), "key reads")
        same_screens(memory["commands"], dosbox.frames(s.path("CMDSCR.BIN"), "command"), "while FORMAT runs")
        same_screens(memory["bells"], s.bells(), "at the bells")
        tails = command_tails(s)
        lines = [r[2] for r in memory["runs"]]
        check(len(lines) == 2, f"the memory run started {len(lines)} commands, expected 2")
        check(tails == [" /C " + l for l in lines], f"command tails {tails}, expected ' /C ' + {lines}")
    finally:
        s.close()


def through_dosbox_command():
    """DOSBox's own COMMAND does the redirection: the FORMAT double reads the answer file and
    writes to NUL, and the progress screen stands while it runs."""
    s = session("command", "TOLMERA.COM", comspec="Z:\\COMMAND.COM")
    try:
        s.floppy("A", 1440)
        s.floppy("B", 1440)
        keys = b"D1\r " + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        log = s.log_lines("FMTLOG.TXT")
        check(len(log) == 1, f"FORMAT ran {len(log)} times: {log}")
        fields = re.fullmatch(r"tail=\[(.*)\] in=(\w+) out=(\w+) stdin=\[(.*)\] rc=(\d+)", log[0])
        check(fields is not None, f"FORMAT log line {log[0]!r}")
        tail, _, out, stdin, _ = fields.groups()
        check(tail.strip() == "B:/U/F:720", f"FORMAT's tail [{tail}]")
        answers = bytes(int(h, 16) for h in stdin.split())
        check(answers == open(s.path("KELTRO.DAT"), "rb").read(), f"FORMAT read {answers!r}, not the answer file")
        out = int(out, 16)
        check(out & 0x84 == 0x84, f"FORMAT's standard output is not NUL (device word {out:04X})")
        memory = memory_run("tolmera", keys, "--comspec", "Z:\\COMMAND.COM")
        same_screens(memory["commands"], dosbox.frames(s.path("FMTSCR.BIN"), "FORMAT double"), "while FORMAT runs")
        same_screens(memory["reads"], s.key_screens(), "key reads")
    finally:
        s.close()


def dos5_failures():
    """tolmera: exit code 4 gives the format-error warning; a reformat on an unmounted B: gives
    the drive-not-ready line, one key, then FORMAT all the same, whose 0 leaves the drive
    without a serial: the format-error warning again, never the removal line."""
    s = session("failures", "TOLMERA.COM")
    try:
        s.floppy("A", 1200)
        s.write("CMDRC.TXT", "4 0")
        keys = b"D1\r " + b" " + b"Gb1\r " + b" " + b"k" + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        screens = s.key_screens()
        warning = screens[4]
        check(shows_warning(warning),
              "no format-error warning at the key wait after code 4:\n" + warning.text())
        not_ready = screens[10]
        check(not_ready.find("DRIVE B: IS NOT READY.  PLEASE MAKE READY AND PRESS ANY KEY...") == (10, 10),
              "no drive-not-ready line for the unmounted B::\n" + not_ready.text())
        no_serial = screens[11]
        check(shows_warning(no_serial),
              "no format-error warning after a 0 that left B: without a serial:\n" + no_serial.text())
        memory = memory_run("tolmera", keys, "--code", "4", "--code", "0n", "--drive", "0")
        same_screens(memory["reads"], screens, "key reads")
        same_screens(memory["commands"], dosbox.frames(s.path("CMDSCR.BIN"), "command"), "while FORMAT runs")
        same_screens(memory["bells"], s.bells(), "at the bells")
    finally:
        s.close()


def system_job():
    """tolmera E: the FORMAT double runs directly (found in the current directory) with the
    keyboard left to it, then "DIR A:/W/A" goes to the interpreter, whose listing of the
    mounted diskette (a hidden file included) stands from row 7. DOSBox's own DIR refuses /A,
    so the COMSPEC double lists the diskette itself."""
    s = session("system", "TOLMERA.COM")
    try:
        s.write("HELLO.TXT", "hello\r\n")
        s.write("SECRET.SYS", "hidden\r\n")
        image = s.floppy("A", 1200, files=[s.path("HELLO.TXT"), s.path("SECRET.SYS")])
        subprocess.run(["mattrib", "-i", image, "+h", "::SECRET.SYS"], check=True,
                       env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))
        keys = b"E" + ANSWERS + b" " + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        log = s.log_lines("FMTLOG.TXT")
        check(len(log) == 1 and log[0].startswith("tail=[ A:/U/S]"), f"FORMAT log {log}")
        check("stdin=[0D 0A 0D 0A 4E 0D 0A]" in log[0], f"FORMAT did not get the operator's answers: {log}")
        green = dosbox.frames(s.path("FMTSCR.BIN"), "FORMAT double")[0]
        check(green.row_text(4).strip() == "The system WILL be installed on this diskette.", green.text())
        check(green.attr_at(20, 4) == 0x02 and green.cursor()[:2] == (1, 6), "the green screen, cursor at 1,6")
        screens = s.key_screens()
        listing = screens[1]
        text = listing.text()
        check(listing.row_text(4) == "               ║ *** System files contained on this diskette *** ║", text)
        check(listing.attr_at(16, 4) == 0x03, "the banner is not cyan on black")
        check(s.log_lines("CMDLOG.TXT")[0].startswith("tail=[ /C DIR A:/W/A]"), f"{s.log_lines('CMDLOG.TXT')}")
        where = listing.find("HELLO.TXT")
        check(where == (1, 7) and listing.find("SECRET.SYS") is not None,
              "the listing of A: does not stand from row 7:\n" + text)
        ready = listing.find("This diskette is now ready to use as boot disk...DON'T FORGET TO LABEL IT!")
        check(ready is not None and ready[1] > where[1] + 2, "the ready line does not follow the listing:\n" + text)
        check(listing.attr_at(4, ready[1]) == 0x0C, "the ready line is not light red")
        key_line = listing.find("( Press any key to return to the format menu )")
        check(key_line == (17, ready[1] + 3), "the key line is not two rows below the ready line:\n" + text)
    finally:
        s.close()


def classic_done():
    """keltro-classic-a35: after a code of 4 the done line all the same; the system job writes
    the fixed file line."""
    s = session("classic", "KELTA35.COM")
    try:
        s.write("CMDRC.TXT", "4 0")
        keys = b" " + b"D1\r " + b"E" + b" " + b"G"
        s.key_file(keys)
        run_program(s, "KELTA35.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        memory = memory_run("keltro-classic-a35", keys, "--code", "4", "--code", "0")
        screens = s.key_screens()
        same_screens(memory["reads"], screens, "key reads")
        commands = dosbox.frames(s.path("CMDSCR.BIN"), "command")
        same_screens(memory["commands"], commands, "while FORMAT runs")
        bells = s.bells()
        same_screens(memory["bells"], bells, "at the bells")
        check(bells[1].find("- DONE -  REMOVE FORMATTED DISKETTE FROM B:") == (20, 10),
              "no done line after the code of 4:\n" + bells[1].text())
        tails = command_tails(s)
        check(tails == [" /C FORMAT B:/4 < C:\\KELTRO.DAT > NUL", " /C format A:/S"], f"tails {tails}")
        listing = screens[6]
        check(listing.row_text(7) == "                      COMMAND.COM   IBMBIO.COM   IBMDOS.COM", listing.text())
        check(listing.row_text(10).startswith("   This diskette is now ready"), listing.text())
        check(listing.row_text(13).strip() == "( Press any key to return to the format menu )", listing.text())
    finally:
        s.close()


def reformat_restores_menu():
    """The reformat menu over the main menu, ESC: the main menu comes back byte for byte,
    retry prompt included."""
    s = session("restore", "TOLMERA.COM")
    try:
        keys = b"x" + b"G" + ESC + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        screens = s.key_screens()
        check(len(screens) == 4, f"{len(screens)} key reads")
        before, menu, after = screens[1], screens[2], screens[3]
        check(before.chars == after.chars and before.attrs == after.attrs,
              "the main menu did not come back byte for byte:\n" + (dosbox.difference(before, after) or ""))
        check(menu.find("R E F O R M A T   M E N U") is not None, "no reformat menu:\n" + menu.text())
        memory = memory_run("tolmera", keys)
        same_screens(memory["reads"], screens, "key reads")
    finally:
        s.close()


def reformat_without_memory():
    """With memory taken beforehand, opening the reformat menu ends the program with the
    allocation message and exit code 8."""
    s = session("nomem", "TOLMERA.COM")
    try:
        product = dosbox.size_report(BUILD, "TOLMERA.COM")["shrink_paras"]
        runner = dosbox.size_report(os.path.join(BUILD, "doubles"), "RUNNER.COM")["shrink_paras"]
        # Room to load RUNNER and the program and for their environment copies, but less than
        # the 250 paragraphs of the saved screen once the program has shrunk its block.
        leave = product + runner + 120
        keys = b"G" + ESC + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM", extra_before=[f"EATMEM {leave}"], stdout="OUT.TXT")
        check(s.exit_code() == 8, f"exit code {s.exit_code()}, expected 8")
        out = s.read("OUT.TXT")
        memory = memory_run("tolmera", keys, "--fail-allocation")
        check(memory["exit"] == 8 and memory["message"], "the memory platform does not end with a message")
        check(out.endswith(memory["message"] + b"\r\n"), f"standard output {out!r}, expected the message {memory['message']!r}")
        check(len(s.key_screens()) == 1, "the program read keys after the failed allocation")
    finally:
        s.close()


def keys_from_nul():
    """Standard input from NUL: the end of input at the first key read, not an endless run
    of wrong keys."""
    s = session("nul", "TOLMERA.COM")
    try:
        s.run(["KEYDUMP", "RUNNER TOLMERA.COM < NUL"], timeout=10)
        check_stack(s, "TOLMERA.COM")
        check(s.exit_code() == 1, f"exit code {s.exit_code()}, expected 1")
        check(s.screens() == [], f"{len(s.screens())} reads from NUL")
    finally:
        s.close()


def too_little_to_run():
    """A free block that holds the program file but not its data and stack: the start-up code
    says so and ends with exit code 8 instead of running over memory it was not given."""
    s = session("small", "TOLMERA.COM")
    try:
        size = dosbox.size_report(BUILD, "TOLMERA.COM")
        runner = dosbox.size_report(os.path.join(BUILD, "doubles"), "RUNNER.COM")["shrink_paras"]
        # The block the program gets lies halfway between what loading the file takes and what
        # data and stack take (the loader's own margin and the environment copies vary).
        file_paras = (size["file"] + 256 + 15) // 16
        run_paras = size["shrink_paras"] - 256
        check(run_paras - file_paras > 300, "no room between loading and running")
        s.key_file(ESC)
        run_program(s, "TOLMERA.COM", extra_before=[f"EATMEM {runner + (file_paras + run_paras) // 2 + 30}"],
                    stdout="OUT.TXT", runs=False)
        check(s.exit_code() == 8, f"exit code {s.exit_code()}, expected 8")
        check(s.read("OUT.TXT") == b"Not enough memory to run.\r\n", f"standard output {s.read('OUT.TXT')!r}")
        check(s.screens() == [], "the program read keys")
    finally:
        s.close()


def end_of_keys():
    """The key file ends at the option prompt: the program stops at once with exit code 1."""
    s = session("eof", "TOLMERA.COM")
    try:
        keys = b"x"
        s.key_file(keys)
        run_program(s, "TOLMERA.COM")
        check(s.exit_code() == 1, f"exit code {s.exit_code()}, expected 1")
        check(len(s.screens()) == 2, f"{len(s.screens())} reads: the program did not stop at the end")
        memory = memory_run("tolmera", keys)
        check(memory["exit"] == 1, "memory platform")
        same_screens(memory["reads"], s.key_screens(), "key reads")
    finally:
        s.close()


def long_path():
    """A PATH longer than the program keeps of it: the entry cut in two is dropped, never
    searched under its first letters (C:\\TOOLSX cut to C:\\TOOL, which also exists)."""
    s = session("path", "TOLMERA.COM")
    try:
        os.remove(s.path("FORMAT.COM"))
        os.mkdir(s.path("TOOL"))
        s.double("FORMAT.COM")
        os.replace(s.path("FORMAT.COM"), s.path(os.path.join("TOOL", "FORMAT.COM")))
        entries = "Z:\\;" + "C:\\NOWHERE;" * 20
        path = entries + "X" * (255 - len(entries) - len(";C:\\TOOL")) + ";C:\\TOOLSX"
        cut = path[:255]
        check(cut.endswith(";C:\\TOOL"), f"the value is not cut inside C:\\TOOLSX: {cut[-12:]!r}")
        s.floppy("A", 1200)
        keys = b"E" + b" " + ESC
        s.key_file(keys)
        run_program(s, "TOLMERA.COM", extra_before=[f"SET PATH={path}"])
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        check(s.read("FMTLOG.TXT") == b"", "FORMAT ran from C:\\TOOL, a directory PATH does not name")
        check(s.log_lines("CMDLOG.TXT")[0].startswith("tail=[ /C DIR A:/W/A]"), "the job did not go on to the listing")
    finally:
        s.close()


def keys_from_keyboard():
    """Standard input is the console: keys come through DOS's console input (the BIOS buffer
    filled beforehand), a function key included."""
    s = session("keyboard", "TOLMERA.COM")
    try:
        s.run(["KEYDUMP", "STUFF 78 003B 1B", "RUNNER TOLMERA.COM"])
        check_stack(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        screens = s.screens()
        check(len(screens) == 4, f"{len(screens)} key reads, expected 4 (x, then 0 and 3Bh for F1, ESC)")
        memory = memory_run("tolmera", b"x\x00\x3b" + ESC)
        same_screens(memory["reads"][:3], dosbox.key_frames(screens, b"x\x00\x3b" + ESC), "key reads")
    finally:
        s.close()


def keyboard_discard():
    """Keys from the keyboard: a key typed ahead through FORMAT is thrown away by the warning's
    key wait (0Ch), which then takes the key pressed after it."""
    s = session("discard", "TOLMERA.COM")
    try:
        s.floppy("B", 1440)
        s.write("CMDRC.TXT", "4")
        # D, 1, Enter, the insert key, then x typed ahead; space and ESC come after the flush.
        s.run([f"SET COMSPEC={s.comspec}", "KEYDUMP 20 1B", "STUFF 44 31 0D 20 78", "RUNNER TOLMERA.COM"], timeout=10)
        check_stack(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        screens = s.screens()
        memory = memory_run("tolmera", b"D1\r  " + ESC, "--code", "4", "--typed", "x")
        check(len(screens) == 6, f"{len(screens)} key reads: the key typed ahead was not discarded")
        same_screens(memory["reads"], screens, "key reads")
    finally:
        s.close()


def monochrome():
    """On a monochrome adapter (video memory at B000) the program draws the same cells."""
    s = session("mono", "PYRDEX.COM")
    try:
        keys = b"x" + ESC
        s.key_file(keys)
        run_program(s, "PYRDEX.COM", machine="hercules")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        memory = memory_run("pyrdex", keys)
        screens = s.key_screens()
        check(len(screens) == 2, f"{len(screens)} key reads")
        for e, a in zip(memory["reads"], screens):
            check(e.chars == a.chars and e.attrs == a.attrs, "monochrome screen differs:\n" + (dosbox.difference(e, a) or ""))
    finally:
        s.close()


def distribution_disk():
    """The 1.44 MB distribution diskette: a clean FAT file system with every edition's
    program, the answer file and the README; a program started from it in DOSBox runs."""
    image = os.path.join(BUILD, "KELTRO.IMG")
    check(os.path.getsize(image) == 1474560, "not a 1.44 MB image")
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
    listing = subprocess.run(["mdir", "-b", "-i", image, "::"], env=env, capture_output=True, text=True, check=True).stdout
    names = sorted(os.path.basename(l.strip()).upper() for l in listing.splitlines() if l.strip())
    expected = sorted([*PROGRAMS.values(), "KELTRO.DAT", "README.TXT"])
    check(names == expected, f"diskette holds {names}")
    fsck = subprocess.run([tmuxpane.system_tool("fsck.fat"), "-n", image], capture_output=True, text=True)
    check(fsck.returncode == 0, f"fsck.fat -n: {fsck.returncode}\n{fsck.stdout}{fsck.stderr}")
    readme = subprocess.run(["mtype", "-i", image, "::README.TXT"], env=env, capture_output=True, check=True).stdout
    check(b"\r\n" in readme and b"\n" not in readme.replace(b"\r\n", b""), "README.TXT lines do not end in CR LF")
    # TYPE on an 80-column screen wraps a line of 80 characters and leaves an empty one after it.
    long_lines = [(n + 1, len(l)) for n, l in enumerate(readme.split(b"\r\n")) if len(l) >= 80]
    check(not long_lines, f"README.TXT lines of 80 characters or more (line, length): {long_lines}")
    s = dosbox.Session(BUILD, "dist")
    try:
        s.double("RUNNER.COM")
        s.mounts.append(f"imgmount a {image} -t floppy")
        s.key_file(ESC)
        s.run(["RUNNER A:\\PYRDEX.COM < KEYS.TXT"])
        check_stack(s, "PYRDEX.COM")
        check(s.exit_code() == 0, f"PYRDEX from the diskette: exit code {s.exit_code()}")
    finally:
        s.close()


CASES = {f"edition.{e}": (lambda e=e: edition_case(e)) for e in PROGRAMS}
CASES.update({
    "command.redirection": through_dosbox_command,
    "dos5.failures": dos5_failures,
    "dos5.system_job": system_job,
    "classic.done_and_listing": classic_done,
    "reformat.restores_menu": reformat_restores_menu,
    "reformat.no_memory": reformat_without_memory,
    "memory.too_little_to_run": too_little_to_run,
    "keys.end_of_file": end_of_keys,
    "keys.keyboard": keys_from_keyboard,
    "keys.nul": keys_from_nul,
    "keys.keyboard_discard": keyboard_discard,
    "path.too_long": long_path,
    "video.monochrome": monochrome,
    "dist.diskette": distribution_disk,
})

if __name__ == "__main__":
    main(CASES)
