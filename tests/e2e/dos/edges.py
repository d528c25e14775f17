#!/usr/bin/env python3
"""DOSBox cases for what real DOS does and DOSBox does not: critical errors, DOS's break
handling, video modes other than 80x25, and the end of a key file.

    edges.py CASE      (environment: see rig.py)

DOSBox raises no critical error, never runs a program's break handler and switches every
mode it is asked to; TRAP (doubles/trap.asm) makes it behave as real DOS would, and each case
says which real-DOS behaviour it stands in for. RUNNER records the screen as the program
found it and as it left it (C:\\ENDS.BIN), before DOS's prompt comes back.
"""
import dosbox
import rig
from rig import ESC, check, fail, parallel

GREY = 0x07
YELLOW_ON_BLACK = 0x0E


def blank(columns, rows, attr):
    return bytes([32, attr]) * (columns * rows)


# ---- critical errors ----------------------------------------------------------------------

def critical_answer(allowed, answer):
    """The drive-ready query after a format in B: meets "drive not ready" with these
    allowed answers. Real DOS turns an answer AH forbids into Abort (a Fail) or Fail, and
    Abort ends the program in the middle of the run; after an Ignore it answers the query
    from whatever it read. The run must go on with the drive-error warning every time."""
    s = rig.session(f"crit{allowed:02X}", "TOLMERA.COM")
    try:
        s.double("TRAP.COM")
        s.floppy("B", 1440)  # mounted: DOSBox alone would call it ready
        keys = b"D1\r " + b" " + ESC
        s.key_file(keys)
        rig.run_program(s, "TOLMERA.COM", extra_before=[f"TRAP E B {allowed:02X}"])
        check(s.trap_log() == [f"36 B: allowed {allowed:02X} handler program answer {answer:02X}"],
              f"critical errors: {s.trap_log()}")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        memory = rig.memory_run("tolmera", keys, "--drive", "0")
        rig.same_screens(memory["reads"], s.key_screens(), "key reads")
    finally:
        s.close()


def critical_answers():
    # Fail wherever it is allowed, else Ignore.
    parallel(critical_answer, [(0x38, 3), (0x30, 0), (0x20, 0), (0x18, 3), (0x08, 3)])


def program_search():
    """Started with A: current (as from the distribution diskette) and a diskette in A:
    that fails: the search for FORMAT in the current directory meets critical errors, which
    the program answers itself (real DOS's own handler would write its prompt over the job
    screen); A: is skipped and FORMAT found along PATH. The DIR child that lists A: meets
    DOS's own handler, as it would from the prompt."""
    s = rig.session("search", "TOLMERA.COM")
    try:
        s.double("TRAP.COM")
        s.floppy("A", 1200)
        keys = b"E" + rig.ANSWERS + b" " + ESC
        s.key_file(keys)
        s.run([f"SET COMSPEC={s.comspec}", "SET PATH=C:\\", "TRAP E A 38", "KEYDUMP", "A:",
               "C:\\RUNNER C:\\TOLMERA.COM < C:\\KEYS.TXT", "C:"])
        rig.check_stack(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        program = "4E A: allowed 38 handler program answer 03"
        dos = "4E A: allowed 38 handler dos answer 03"
        check(s.trap_log() == [program] * 3 + [dos],
              f"critical errors: {s.trap_log()}; expected FORMAT.COM, .EXE and .BAT in A: answered by the "
              "program, then DIR's search by DOS's own handler")
        log = s.log_lines("FMTLOG.TXT")
        check(len(log) == 1 and log[0].startswith("tail=[ A:/U/S]"), f"FORMAT log {log}")
        memory = rig.memory_run("tolmera", keys, "--file", "FORMAT.COM")
        rig.same_screens(memory["commands"][:1], dosbox.frames(s.path("FMTSCR.BIN"), "FORMAT double"),
                           "when FORMAT starts")
    finally:
        s.close()


# ---- break ----------------------------------------------------------------------------------

def break_case(name, keys, at, mode, by_dos=True):
    """Ctrl-C at a key read (real DOS: "^C", a line end, then int 23h, whose handler found at
    start, COMMAND's, ends the program with exit code 0). The prompt that follows must be
    usable: the cursor shown in the shape found at start, the cells from the cursor on in
    light grey on black, whatever colours the program had there; a mode switched at start
    is put back. keys: a string of keys typed beforehand (STUFF), or bytes of a key file.
    by_dos False: no trap, DOSBox hands the break key (03, or the Ctrl-Break word 0000) to
    the program as an ordinary key, and the program must end the same way."""
    s = rig.session(f"break-{name}", "TOLMERA.COM")
    try:
        s.double("TRAP.COM")
        s.floppy("B", 1440)
        trap = (f"TRAP B {at:02X}" if by_dos else "TRAP") + (f" M {mode:02X}" if mode is not None else "")
        if isinstance(keys, bytes):
            s.key_file(keys)
            start = ["RUNNER TOLMERA.COM < KEYS.TXT"]
        else:
            start = [f"STUFF {keys}", "RUNNER TOLMERA.COM"]
        s.run([f"SET COMSPEC={s.comspec}", trap, "KEYDUMP", *start])
        rig.check_stack(s, "TOLMERA.COM")
        check(s.exit_code() == 0, f"exit code {s.exit_code()}, expected 0 as after DOS's own break handling")
        check(s.trap_log() == (["break: program ends"] if by_dos else []), f"TRAP: {s.trap_log()}")
        check(not s.log_lines("CMDLOG.TXT"), f"a command ran after the break: {s.log_lines('CMDLOG.TXT')}")
        screens = s.screens()
        check(len(screens) == at, f"{len(screens)} key reads, expected {at}: the break did not end the program")
        before, after = s.ends()
        check(after.cursor[2] and after.shape == before.shape,
              f"cursor after the break: {after.describe()}; found at start: {before.describe()}")
        if mode is not None:
            check((after.mode, after.columns, after.rows) == (before.mode, before.columns, before.rows),
                  f"the mode found at start is not back: {after.describe()}, found {before.describe()}")
            check(after.cells == blank(after.columns, after.rows, GREY) and after.cursor[:2] == (0, 0),
                  "the screen after the break is not blank light grey with the cursor top left:\n" + after.text())
            return
        # DOS's echo through the BIOS: "^C" at the cursor, then a line end, which scrolls the
        # screen up when the cursor is on the bottom row.
        last = screens[-1]
        expected = bytearray(bytes(x for pair in zip(last.chars, last.attrs) for x in pair))
        at_cell = last.row * 80 + last.column
        expected[at_cell * 2] = ord("^")
        expected[at_cell * 2 + 2] = ord("C")
        row = last.row + 1
        if row == 25:
            expected = expected[160:] + blank(80, 1, GREY)
            row = 24
        expected[row * 160:] = blank(80, 25 - row, GREY)
        if after.cells != bytes(expected) or after.cursor[:2] != (0, row):
            want = dosbox.Frame(bytes(expected) + bytes([0, row, 7, 6]), "expected")
            got = dosbox.Frame(after.cells + bytes([after.cursor[0], after.cursor[1], 7, 6]), "after the break")
            fail("the screen after the break:\n" + (dosbox.difference(want, got) or f"cursor {after.cursor}"))
    finally:
        s.close()


def break_at_key_read():
    parallel(break_case, [
        ("menu", "78", 2, None),          # x, then Ctrl-C at the retry prompt
        ("insert", "44 31 0D", 4, None),  # D 1 Enter, then Ctrl-C at the insert line
        ("40x25", "", 1, 0x01),           # Ctrl-C at the first menu of a 40x25 start
    ])


def break_as_key():
    """DOSBox does no break check at the program's key read: Ctrl-C comes as 03; a key file
    holds what it holds, Ctrl-Break's word 0000 too (two reads, 0 and 0). Each is the break
    wherever it is read; none starts FORMAT, none goes into the count. (DOSBox's keyboard
    path drops a 0000 word, so that one comes from a key file only.)"""
    parallel(break_case, [
        ("insert-03", "44 31 0D 03", 4, None, False),        # at "PRESS ANY KEY TO BEGIN FORMAT"
        ("count-03", "44 31 03", 3, None, False),            # in the count's line input
        ("40x25-03", "03", 1, 0x01, False),                  # the mode found at start comes back
        ("insert-0000", b"D1\r\x00\x00", 5, None, False),   # from a key file
        ("menu-03", b"x\x03", 2, None, False),
    ])


# ---- video modes ----------------------------------------------------------------------------

def other_mode(name, trap, columns, rows):
    """Started in another text mode (real DOS: MODE CO40, MODE CON LINES=50): every key read
    happens in 80x25 colour text, the screens are the memory platform's, and the end leaves
    the mode found at start, blank in the exit colours, the cursor top left in the shape
    found at start."""
    s = rig.session(f"mode-{name}", "TOLMERA.COM")
    try:
        s.double("TRAP.COM")
        keys = b"x" + ESC
        s.key_file(keys)
        rig.run_program(s, "TOLMERA.COM", extra_before=[f"TRAP R {trap}"])
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        reads = s.trap_log()
        check(reads == ["read in mode 03 50 18"] * 2, f"the key reads were not in 80x25 colour text: {reads}")
        memory = rig.memory_run("tolmera", keys)
        rig.same_screens(memory["reads"], s.key_screens(), "key reads")
        before, after = s.ends()
        check((before.columns, before.rows) == (columns, rows), f"the start was not {columns}x{rows}: {before.describe()}")
        check((after.mode, after.columns, after.rows) == (before.mode, columns, rows),
              f"the mode found at start is not back: {after.describe()}, found {before.describe()}")
        check(after.cursor == (0, 0, True) and after.shape == before.shape,
              f"cursor at the end: {after.describe()}; found at start: {before.describe()}")
        check(after.cells == blank(columns, rows, YELLOW_ON_BLACK),
              "the screen at the end is not blank yellow on black:\n" + after.text())
    finally:
        s.close()


def other_modes():
    parallel(other_mode, [("40x25", "M 01", 40, 25), ("80x50", "M 03 L", 80, 50)])


def cannot_switch():
    """A video BIOS that does not switch (TRAP ignores mode sets; real hardware: an adapter or
    a resident video driver that keeps its own mode) in a 40x25 start: a one-line message,
    exit code 1, no key read, the screen in its mode with nothing drawn over it."""
    s = rig.session("noswitch", "TOLMERA.COM")
    try:
        s.double("TRAP.COM")
        s.key_file(ESC)
        rig.run_program(s, "TOLMERA.COM", extra_before=["TRAP M 01 V"])
        check(s.exit_code() == 1, f"exit code {s.exit_code()}, expected 1")
        check(s.screens() == [], f"{len(s.screens())} key reads")
        before, after = s.ends()
        check((after.mode, after.columns) == (1, 40), f"the mode changed: {after.describe()}")
        row = before.cursor[1]
        check(after.cells[:row * 80] == before.cells[:row * 80], "the screen above the cursor changed:\n" + after.text())
        text = "".join(after.row_text(r).ljust(40) for r in range(row, after.rows))
        check("The screen cannot be switched to 80 columns by 25 rows." in text, "no message:\n" + after.text())
    finally:
        s.close()


# ---- end of key input ---------------------------------------------------------------------

def end_of_input(name, trap):
    """The key file ends at the option prompt (DOSBox reads a redirected standard input as DOS
    does; no trap needed): the screen ends as at a normal end (a run with ESC in the same
    DOSBox), then "End of keyboard input." on its own line; exit code 1."""
    s = rig.session(f"eof-{name}", "TOLMERA.COM")
    try:
        s.double("TRAP.COM")
        s.write("ESC.TXT", ESC)
        s.key_file(b"x")
        s.run([f"SET COMSPEC={s.comspec}", *([f"TRAP {trap}"] if trap else []),
               "RUNNER TOLMERA.COM < ESC.TXT", "COPY RC.TXT RC1.TXT", "RUNNER TOLMERA.COM < KEYS.TXT"])
        rig.check_stack(s, "TOLMERA.COM")  # the second run's
        first = s.read("RC1.TXT").split()
        check(first and int(first[0]) == 0, f"the run with ESC: exit code {first}")
        check(s.exit_code() == 1, f"exit code {s.exit_code()}, expected 1")
        _, normal, start, ended = s.ends()
        check(normal.cells == blank(normal.columns, normal.rows, YELLOW_ON_BLACK) and normal.cursor == (0, 0, True),
              "the normal end is not blank yellow on black, cursor top left:\n" + normal.text())
        message = b"End of keyboard input."
        expected = bytearray(normal.cells)
        expected[0:len(message) * 2:2] = message
        check((ended.mode, ended.columns, ended.rows) == (normal.mode, normal.columns, normal.rows),
              f"mode at the end of input {ended.describe()}, at the normal end {normal.describe()}")
        check(ended.cells == bytes(expected), "the screen at the end of input:\n" + ended.text())
        check(ended.cursor == (0, 1, True) and ended.shape == start.shape,
              f"cursor {ended.describe()}, expected the line after the message, shape as found {start.describe()}")
    finally:
        s.close()


def end_of_input_screen():
    parallel(end_of_input, [("80x25", ""), ("40x25", "M 01")])


# ---- the interpreter double of tools/dosbox-run ------------------------------------------

def own_interpreter():
    """COMSPEC is CMDRUN, as tools/dosbox-run --command-double sets it: it does the
    redirection and the search for FORMAT as a real COMMAND /C does, and passes FORMAT's exit
    code on (DOSBox's own COMMAND gives 0, and MS-DOS's COMMAND is said to do the same): FORMAT's
    4 brings the format-error warning; the system job's DIR lists the diskette."""
    s = rig.session("cmdrun", "TOLMERA.COM", comspec="C:\\CMDRUN.COM")
    try:
        s.double("CMDRUN.COM")
        s.write("HELLO.TXT", "hello\r\n")
        s.floppy("A", 1200, files=[s.path("HELLO.TXT")])
        s.floppy("B", 1440)
        s.write("FMTRC.TXT", "4 0")
        keys = b"D1\r " + b" " + b"E" + rig.ANSWERS + b" " + ESC
        s.key_file(keys)
        rig.run_program(s, "TOLMERA.COM", extra_before=["SET PATH=Z:\\;C:\\"])
        check(s.exit_code() == 0, f"exit code {s.exit_code()}")
        log = s.log_lines("FMTLOG.TXT")
        check(len(log) == 2, f"FORMAT ran {len(log)} times: {log}")
        check(log[0].startswith("tail=[ B:/U/F:720] in=") and " out=8084 " in log[0] and log[0].endswith("rc=4"),
              f"FORMAT's tail, standard output (NUL) or exit code: {log[0]}")
        answers = open(s.path("KELTRO.DAT"), "rb").read()
        check(f"stdin=[{' '.join(f'{b:02X}' for b in answers)}]" in log[0], f"FORMAT did not read the answer file: {log[0]}")
        memory = rig.memory_run("tolmera", keys, "--comspec", "C:\\CMDRUN.COM", "--code", "4", "--file", "FORMAT.COM")
        screens = s.key_screens()
        rig.same_screens(memory["reads"][:5], screens[:5], "key reads up to the warning")
        check(screens[4].find(rig.WARNING) is not None,
              "no format-error warning after FORMAT's 4:\n" + screens[4].text())
        check(screens[-2].find("HELLO.TXT") == (1, 7), "DIR did not list A: in the system job:\n" + screens[-2].text())
    finally:
        s.close()


CASES = {
    "critical.answers": critical_answers,
    "critical.program_search": program_search,
    "break.key_read": break_at_key_read,
    "break.as_key": break_as_key,
    "video.other_modes": other_modes,
    "video.cannot_switch": cannot_switch,
    "keys.end_of_input_screen": end_of_input_screen,
    "command.own_interpreter": own_interpreter,
}

if __name__ == "__main__":
    rig.main(CASES)
