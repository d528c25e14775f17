#!/usr/bin/env python3
"""DOSBox cases for what the programs meet around them: a shell that starts FORMAT although
its answer file cannot be opened, a processor or a DOS too old, memory taken by a resident
child, a child that leaves the cursor on.

    surroundings.py CASE      (environment: see rig.py)
"""
import os
import re
import subprocess

import dosbox
import rig
from rig import ESC, check, fail, parallel


# ---- the answer file ----------------------------------------------------------------------

def missing(s):
    os.remove(s.path("KELTRO.DAT"))


def folder(s):
    os.remove(s.path("KELTRO.DAT"))
    os.mkdir(s.path("KELTRO.DAT"))


def failing_drive(allowed):
    """Drive C: fails when the answer file is opened (TRAP: "drive not ready", as a drive that
    is not there or not ready would on real DOS), with these allowed answers: the program's
    handler answers Fail where allowed, else Ignore, after which DOSBox opens the file all the
    same; either way the open counts as failed. Only the open fails: the program's search for
    FORMAT along PATH finds it on C:, so the answer file's open is what the case tries."""
    def make(s):
        s.double("TRAP.COM")
        return [f"TRAP O C {allowed:02X}"], f"3D C: allowed {allowed:02X} handler program answer " + \
            ("03" if allowed & 0x08 else "00")
    return make


def unopenable_answers(name, make_unopenable):
    """tolmera D, two diskettes, through DOSBox's own COMMAND, with C:\\KELTRO.DAT that cannot
    be opened. That COMMAND would start FORMAT all the same, with the program's own input
    as FORMAT's: FORMAT would eat the keys meant for the next diskette or wait for ever. The
    command is not started; each diskette gets the format-error warning of an exit code 1."""
    s = rig.session(f"answers-{name}", "TOLMERA.COM", comspec="Z:\\COMMAND.COM")
    try:
        before, error = make_unopenable(s) or ([], None)
        s.floppy("B", 1440)
        keys = b"D2\r " + b"k" + b" " + b"k" + ESC
        s.key_file(keys)
        rig.run_program(s, "TOLMERA.COM", extra_before=before)
        check(s.read("FMTLOG.TXT") == b"", f"FORMAT ran: {s.log_lines('FMTLOG.TXT')}")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        if error:
            # One open of the answer file per diskette, each answered by the program's handler.
            check(s.trap_log() == [error] * 2, f"critical errors: {s.trap_log()}, expected {error!r} twice")
        screens = s.key_screens()
        check(len(screens) == len(keys), f"{len(screens)} key reads, expected one per key")
        for at in (4, 6):  # the key after each diskette
            check(rig.shows_warning(screens[at]), "no format-error warning:\n" + screens[at].text())
        memory = rig.memory_run("tolmera", keys, "--comspec", "Z:\\COMMAND.COM", "--code", "1", "--code", "1")
        rig.same_screens(memory["reads"], screens, "key reads")
        rig.same_screens(memory["bells"], s.bells(), "at the bells")
    finally:
        s.close()


def answers_unopenable():
    parallel(unopenable_answers, [("missing", missing), ("folder", folder),
                                  ("drive-fails", failing_drive(0x38)), ("drive-ignored", failing_drive(0x20))])


# ---- the processor and the DOS version ---------------------------------------------------

def symbol(elf, name):
    out = subprocess.run(["nm", elf], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[2] == name:
            return int(fields[0], 16)
    fail(f"{os.path.basename(elf)} has no symbol {name}: no start-up check of the processor")


# What an 8086 cannot run: the 386's operand- and address-size and FS/GS prefixes, every
# two-byte opcode (0F), and the 80186's additions (pusha, popa, bound, push and imul with an
# immediate, ins, outs, shifts by an immediate, enter, leave).
NOT_8086 = {0x66, 0x67, 0x64, 0x65, 0x0F, 0x60, 0x61, 0x62, *range(0x68, 0x70), 0xC0, 0xC1, 0xC8, 0xC9}


def start_up_code(program):
    """The instructions from the program's first byte up to dos_start_386, the first one the
    processor check lets a 386 reach: [(address, bytes, text)]."""
    elf = os.path.join(rig.BUILD, program[:-4] + ".elf")
    start, end = symbol(elf, "_start"), symbol(elf, "dos_start_386")
    check(start == 0x100, f"{program}: _start at {start:X}h, not at the first byte of the .COM")
    out = subprocess.run(["objdump", "-d", "-M", "i8086", f"--start-address={start}", f"--stop-address={end}", elf],
                         capture_output=True, text=True, check=True).stdout
    code = []
    for line in out.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\t((?:[0-9a-f]{2} )+)\s*\t?(.*)", line)
        if m:
            code.append((int(m.group(1), 16), bytes.fromhex(m.group(2)), m.group(3).strip()))
    check(code and sum(len(b) for _, b, _ in code) == end - start,
          f"{program}: the disassembly from {start:X}h to {end:X}h is not whole")
    return code


def processor_check_first():
    """Every program begins with the processor check in 8086 instructions only: nothing an
    8086, 8088 or 286 cannot run comes before it, and it reads FLAGS back (pushf, popf)."""
    for program in sorted(rig.PROGRAMS.values()):
        code = start_up_code(program)
        bad = [f"{a:X}h: {b.hex(' ')}  {t}" for a, b, t in code if b[0] in NOT_8086]
        check(not bad, f"{program}: instructions before the processor check that an 8086 does not have:\n" +
              "\n".join(bad))
        opcodes = {b[0] for _, b, _ in code}
        check({0x9C, 0x9D} <= opcodes, f"{program}: the start-up code reads no FLAGS back")


# An older processor, made for the test in a copy of the program: an 8086 reads FLAGS bits
# 12-15 back set whatever was put there, a 286 in real mode reads bits 12-14 back clear.
OLDER = {
    "8086": (b"\x25\x00\xf0", b"\xb8\x00\xf0"),  # the bits read back: and ax, 0F000h -> mov ax, 0F000h
    "286": (b"\x0d\x00\x70", b"\x25\xff\x0f"),   # what is put: or ax, 7000h -> and ax, 0FFFh
}


def unchanged_screen(s):
    before, after = s.ends()
    check(after.cells == before.cells and after.cursor == before.cursor,
          "the screen changed:\n" + after.text())


def refused(s, program, message):
    check(s.exit_code() == 1, f"{program}: exit code {s.exit_code()}, expected 1")
    check(s.read("OUT.TXT") == message, f"{program}: standard output {s.read('OUT.TXT')!r}, expected {message!r}")
    check(s.screens() == [], f"{program}: {len(s.screens())} key reads")
    unchanged_screen(s)


def older_processor(name, program):
    found, patched = OLDER[name]
    code = start_up_code(program)
    data = bytearray(open(os.path.join(rig.BUILD, program), "rb").read())
    region = bytes(data[:sum(len(b) for _, b, _ in code)])
    check(region.count(found) == 1, f"{program}: {found.hex(' ')} is not once in the start-up code")
    at = region.find(found)
    data[at:at + len(found)] = patched
    s = rig.session(f"cpu-{name}", program)
    try:
        s.write("OLD.COM", bytes(data))
        s.key_file(ESC)
        rig.run_program(s, "OLD.COM", stdout="OUT.TXT", runs=False)
        refused(s, f"{program} on a {name}", b"This program needs a 386 or later.\r\n")
    finally:
        s.close()


def processor_older():
    """On an 8086 and on a 286: the line, exit code 1, the screen as it was, no key read."""
    parallel(older_processor, [(n, p) for n in OLDER for p in ("TOLMERA.COM", "KELT525.COM")])


def on_version(version, program):
    """DOS 5 editions need 5.0, the classic ones 3.1: on an older DOS (VER SET) the line, exit
    code 1, nothing drawn; on a newer one the menu at the first key read."""
    classic = program in ("KELTA35.COM", "KELT525.COM")
    major, minor = (int(x) for x in version.split())
    needed = (3, 10) if classic else (5, 0)
    s = rig.session(f"ver-{major}-{minor}", program)
    try:
        s.key_file(b" G" if classic else ESC)
        rig.run_program(s, program, extra_before=[f"VER SET {version}"], stdout="OUT.TXT")
        if (major, minor) < needed:
            refused(s, f"{program} on DOS {major}.{minor:02}",
                    f"This program needs DOS {needed[0]}.{needed[1] // 10} or later.\r\n".encode())
        else:
            check(s.exit_code() == 0 and s.screens(), f"{program} on DOS {major}.{minor:02}: exit code "
                  f"{s.exit_code()}, {len(s.screens())} key reads")
    finally:
        s.close()


def versions():
    # Each side of both limits, and the oldest and a newer DOS.
    table = [(v, p) for v in ("2 11", "3 0", "3 10", "4 0", "5 0", "6 22") for p in ("TOLMERA.COM", "KELTA35.COM")]
    parallel(on_version, table)


# ---- what a child leaves behind --------------------------------------------------------------

def child_case(name, leaves, keys, answers=b"", *memory_options):
    """tolmera with an interpreter that leaves `leaves` behind after every command (CMDDBL
    with C:\\CMDDO.TXT); every key read, every screen while a command runs and every bell is
    the memory platform's, cursor included. answers: what the system job's FORMAT reads from
    the key file after the E (the memory platform's FORMAT reads nothing). Returns the
    session's key-read screens."""
    s = rig.session(name, "TOLMERA.COM")
    try:
        s.write("CMDDO.TXT", leaves)
        s.floppy("B", 1440)
        s.key_file(keys.replace(b"E", b"E" + answers) if answers else keys)
        rig.run_program(s, "TOLMERA.COM", stdout="OUT.TXT")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}; standard output {s.read('OUT.TXT')!r}")
        memory = rig.memory_run("tolmera", keys, *memory_options)
        screens = dosbox.key_frames(s.screens(), keys)
        rig.same_screens(memory["reads"], screens, "key reads")
        # The interpreter's runs (I); the FORMAT double of the system job, run directly (F),
        # records its own screens.
        interpreter = [f for f, run in zip(memory["commands"], memory["runs"]) if run[0] == "I"]
        rig.same_screens(interpreter, dosbox.frames(s.path("CMDSCR.BIN"), "command"), "while a command runs")
        rig.same_screens(memory["bells"], s.bells(), "at the bells")
        return screens
    finally:
        s.close()


def reformat_after_resident():
    """Three diskettes, each command's interpreter staying resident with 64 KB, then the
    reformat menu: 192 KB and more are held above the program, but DOS has the 4000 bytes of
    the saved screen elsewhere, so the menu opens over the main menu and gives it back."""
    screens = child_case("resident", "resident", b"D3\r" + b"   " + b"G" + ESC + ESC)
    check(screens[-2].find("R E F O R M A T   M E N U") is not None, "no reformat menu:\n" + screens[-2].text())


def cursor_after_child():
    """Commands that leave the cursor on, as a block: the next insert line, the system job's
    listing and the menu after it show the cursor as the program had it."""
    child_case("cursor", "cursor", b"D2\r" + b"  " + b"E" + b" " + ESC, rig.ANSWERS, "--file", "FORMAT.COM")


CASES = {
    "answers.unopenable": answers_unopenable,
    "processor.check_first": processor_check_first,
    "processor.older": processor_older,
    "version.each_generation": versions,
    "reformat.after_resident": reformat_after_resident,
    "cursor.after_child": cursor_after_child,
}

if __name__ == "__main__":
    rig.main(CASES)
