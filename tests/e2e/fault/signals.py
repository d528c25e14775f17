#!/usr/bin/env python3
"""The host programs and their children under signals, in real tmux panes: no child outlives
the program, a break typed at a child is the child's, a stop and continue puts the screen
back, a reader that goes away or standard descriptors that are closed leave the terminal as
it was found.

    signals.py CASE --bin DIR --memscreen PROGRAM --launcher KELTRO-RUN
"""

import os
import shlex
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host"))
import cases as host  # noqa: E402
from tmuxpane import Failure, Pane  # noqa: E402

check = host.check
MENU = "Please Select Option Letter:"
PROGRESS = "-   NOW FORMATTING 720K DISKETTE # 1 OF 1 ON DRIVE B:   -"
REMOVE = "REMOVE FORMATTED DISKETTE FROM B:"
COMPLETE = "720K DISKETTE FORMAT RUN NOW COMPLETE."
LISTING_KEY = "( Press any key to return to the format menu )"
FORMAT_QUESTION = "and press ENTER when ready..."


def until(condition, what, timeout=20.0):
    """Waits for condition() to hold; the failure names what was awaited."""
    end = time.time() + timeout
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.03)
    raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")


def alive(pid):
    """Running (a zombie has ended; its parent has yet to reap it)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def pid_in(pane, name):
    def read():
        try:
            text = pane.read(name).strip()
            return int(text) if text else None
        except (OSError, ValueError):
            return None
    return until(read, f"the pid in {name}")


def new_serial_b(pane):
    """The shell line that gives b.img a new serial, as a FORMAT that ran does: the editions
    call a diskette formatted only when its serial changed."""
    return (f"head -c 4 /dev/urandom | dd of={shlex.quote(pane.path('b.img'))} bs=1 seek=39 conv=notrunc"
            " status=none\n")


def formatted_b(pane):
    image = pane.path("b.img")
    subprocess.run(["mformat", "-i", image, "-C", "-f", "1440", "::"], check=True, capture_output=True,
                   timeout=30)
    with open(pane.path("mtoolsrc"), "w") as f:
        f.write(f'drive b: file="{image}"\nmtools_skip_check=1\n')
    return f"export MTOOLSRC={shlex.quote(pane.path('mtoolsrc'))}\n"


def launcher(pane, before, edition="tolmera"):
    return pane.write_script("run.sh", f"#!/bin/sh\n{before}\nexec {shlex.quote(host.program(edition))}\n")


def one_diskette_of_720k(pane):
    pane.wait_for(MENU)
    pane.literal("D")
    pane.wait_for("HOW MANY DISKETTES OF 720K")
    pane.literal("1")
    pane.keys("Enter")
    pane.wait_for("INSERT 720K DISKETTE # 1")
    pane.literal("x")


def raw_mode(pane):
    """The program has taken the terminal (its modes differ from the ones it found)."""
    tty = pane.info("#{pane_tty}")
    def differs():
        now = subprocess.run(["stty", "-g", "-F", tty], capture_output=True, text=True).stdout
        return os.path.exists(pane.path("stty.before")) and now and now != pane.read("stty.before")
    until(differs, "the program to put the terminal in raw mode")


# ---- no child outlives the program --------------------------------------------------------------

def ending_signal_case(sig, obeys):
    """The interpreter (and the program it started, in its group) waits while FORMAT would
    run; the program gets `sig`. The program ends of that signal with the terminal as found,
    and neither child is left: one that obeys the signal ends of it, one that ignores it is
    killed after a short wait."""
    def run(pane):
        ignore = "" if obeys else "trap '' TERM HUP\n"
        comspec = pane.write_script("comspec.sh", "#!/bin/sh\n" + ignore +
                                    "echo $$ > child.pid\nsleep 1000 &\necho $! > grandchild.pid\n"
                                    "while :; do wait; done\n")
        pane.start(launcher(pane, formatted_b(pane) + f"export COMSPEC={shlex.quote(comspec)}"))
        one_diskette_of_720k(pane)
        pane.wait_for(PROGRESS)
        child, grandchild = pid_in(pane, "child.pid"), pid_in(pane, "grandchild.pid")
        pane.signal(sig)
        status = pane.status(timeout=30)
        check(status == 128 + sig, f"exit status {status}, not {128 + sig}")
        host.expect_terminal_as_found(pane)
        for name, pid in (("the interpreter", child), ("its child", grandchild)):
            until(lambda: not alive(pid), f"{name} (pid {pid}) to end with the program", timeout=10)
    return run


RACE_TRIES = 20

# Runs the program RACE_TRIES times on the pane's terminal, with keys from a pipe that start a
# format run, and sends SIGTERM at a random moment: in every other try at any time from the
# start, in the others just after the interpreter has started.
RACE = r"""
import os, random, signal, subprocess, sys, time
program, pids, tries = sys.argv[1], sys.argv[2], int(sys.argv[3])
statuses = []
for i in range(tries):
    p = subprocess.Popen([program], stdin=subprocess.PIPE)
    p.stdin.write(b"D1\rx")
    p.stdin.flush()
    if i % 2:
        before = os.path.getsize(pids) if os.path.exists(pids) else 0
        end = time.time() + 20
        while time.time() < end and (os.path.getsize(pids) if os.path.exists(pids) else 0) == before:
            time.sleep(0.001)
    time.sleep(random.uniform(0, 0.2 if i % 2 == 0 else 0.01))
    p.send_signal(signal.SIGTERM)
    statuses.append(p.wait(timeout=60))
    p.stdin.close()
with open("race.statuses", "w") as f:
    f.write(" ".join(str(s) for s in statuses))
"""


def case_sigterm_at_any_moment(pane):
    """SIGTERM at random moments around the start of the interpreter, a bounded number of
    tries: every time the program dies of it and no process of any interpreter is left."""
    comspec = pane.write_script("comspec.sh", "#!/bin/sh\necho $$ >> pids\nsleep 1000 &\necho $! >> pids\n"
                                "while :; do wait; done\n")
    race = pane.write_script("race.py", f"#!{sys.executable}\n" + RACE)
    script = launcher(pane, formatted_b(pane) + f"export COMSPEC={shlex.quote(comspec)}")
    runner = pane.write_script("runner.sh", f"#!/bin/sh\nexec {shlex.quote(race)} {shlex.quote(script)} "
                               f"{shlex.quote(pane.path('pids'))} {RACE_TRIES}\n")
    pane.start(runner)
    check(pane.status(timeout=60 * RACE_TRIES) == 0, "the race script failed")
    statuses = pane.read("race.statuses").split()
    check(statuses == ["-15"] * RACE_TRIES, f"in {RACE_TRIES} tries the exit statuses were {statuses}")
    pids = [int(p) for p in pane.read("pids").split()] if os.path.exists(pane.path("pids")) else []
    check(len(pids) >= RACE_TRIES, f"only {len(pids) // 2} of {RACE_TRIES} tries had started the interpreter")
    left = [pid for pid in pids if alive(pid)]
    for pid in left:
        os.kill(pid, signal.SIGKILL)
    check(not left, f"after {RACE_TRIES} tries, {len(left)} of the {len(pids)} interpreter processes were left")
    print(f"{RACE_TRIES} tries, {len(pids) // 2} with the interpreter started")


# ---- a break typed at a child is the child's -----------------------------------------------------

def interactive_format(pane):
    """tolmera's system job with a FORMAT that asks on the terminal and an interpreter that lists."""
    os.makedirs(pane.path("bin"))
    pane.write_script("bin/format", f"""#!/bin/sh
echo "$*" > {shlex.quote(pane.path('format.args'))}
echo $$ > {shlex.quote(pane.path('format.pid'))}
echo "Insert new diskette for drive A:"
printf "{FORMAT_QUESTION}"
read answer
echo "$answer" > {shlex.quote(pane.path('format.answer'))}
""")
    comspec = pane.write_script("comspec.sh", "#!/bin/sh\necho \"$*\" >> comspec.args\necho '  COMMAND  COM'\n")
    return f"export COMSPEC={shlex.quote(comspec)} PATH={shlex.quote(pane.path('bin'))}:\"$PATH\""


def break_case(key):
    """Ctrl-C or Ctrl-\\ while the system job's FORMAT asks: FORMAT ends of it, the program
    goes on with the listing screen and back to the menu, and ends normally."""
    def run(pane):
        pane.start(launcher(pane, interactive_format(pane)))
        pane.wait_for(MENU)
        pane.literal("E")
        pane.wait_for(FORMAT_QUESTION)
        pane.keys(key)
        pane.wait_for(LISTING_KEY, timeout=20)
        check(not os.path.exists(pane.path("format.answer")), "FORMAT was not ended by the break")
        check(os.path.exists(pane.path("comspec.args")), "the listing did not run after the break")
        pane.literal("x")
        pane.wait_for(MENU, timeout=20)
        pane.keys("Escape")
        host.expect_exit_screen(pane)
    return run


def case_sigterm_at_format_question(pane):
    """SIGTERM while the system job's FORMAT waits for its answer on the terminal: FORMAT does
    not stay behind to take the shell's next line as its answer."""
    pane.start(launcher(pane, interactive_format(pane)))
    pane.wait_for(MENU)
    pane.literal("E")
    pane.wait_for(FORMAT_QUESTION)
    child = pid_in(pane, "format.pid")
    pane.signal(signal.SIGTERM)
    status = pane.status(timeout=30)
    check(status == 143, f"exit status {status}, not 143")
    host.expect_terminal_as_found(pane)
    until(lambda: not alive(child), f"FORMAT (pid {child}) to end with the program", timeout=10)
    check(not os.path.exists(pane.path("format.answer")), "FORMAT took an answer after the program ended")


def case_sigkill_at_format_question(pane):
    """SIGKILL while the system job's FORMAT waits for its answer: the program can do nothing
    more, but FORMAT does not outlive it to take the shell's next line as its answer."""
    pane.start(launcher(pane, interactive_format(pane)))
    pane.wait_for(MENU)
    pane.literal("E")
    pane.wait_for(FORMAT_QUESTION)
    child = pid_in(pane, "format.pid")
    pane.signal(signal.SIGKILL)
    status = pane.status(timeout=30)
    check(status == 137, f"exit status {status}, not 137")
    until(lambda: not alive(child), f"FORMAT (pid {child}) to end with the program", timeout=10)
    check(not os.path.exists(pane.path("format.answer")), "FORMAT took an answer after the program ended")


# ---- Ctrl-Z and fg while FORMAT runs -------------------------------------------------------------

def interactive_shell(pane):
    pane.start("/bin/bash", args=("--norc", "--noprofile", "-i"))
    pane.wait_for("bash")
    pane.literal("PS1='shell''$ '")  # typed, it does not show the prompt awaited
    pane.keys("Enter")
    pane.wait_for("shell$")


def stop_and_fg(pane):
    pane.keys("C-z")
    pane.wait_for("Stopped", timeout=20)
    check(not pane.alternate_on(), "the stopped program left the alternate screen on")
    pane.literal("fg")
    pane.keys("Enter")


def end_at_shell(pane):
    pane.wait_for(MENU, timeout=20)
    pane.keys("Escape")
    pane.wait_for("shell$", timeout=20)
    pane.literal("echo status=$?")
    pane.keys("Enter")
    pane.wait_for("status=0", timeout=20)


def case_stop_and_continue(pane):
    """Under an interactive shell: Ctrl-Z while FORMAT runs stops the job (the shell's screen
    comes back), `fg` puts the program's screen back while FORMAT still runs, and the run
    goes on to its end."""
    go = pane.path("go")
    comspec = pane.write_script("comspec.sh", "#!/bin/sh\necho $$ > child.pid\n"
                                f"while [ ! -e {shlex.quote(go)} ]; do sleep 0.05; done\n" + new_serial_b(pane))
    run_sh = launcher(pane, formatted_b(pane) + f"export COMSPEC={shlex.quote(comspec)}")
    interactive_shell(pane)
    pane.literal(run_sh)
    pane.keys("Enter")
    one_diskette_of_720k(pane)
    before = pane.wait_for(PROGRESS)
    child = pid_in(pane, "child.pid")
    stop_and_fg(pane)
    rows = pane.wait_for(PROGRESS, timeout=20)
    check(alive(child), "FORMAT ended before the screen came back")
    check(pane.alternate_on(), "the program's screen is not on the alternate screen after fg")
    check(rows == before, "the screen was not put back after fg:\n-- before:\n" + "\n".join(before)
          + "\n-- after:\n" + "\n".join(rows))
    open(go, "w").close()
    pane.wait_for(REMOVE, timeout=20, settle=0)
    pane.wait_for(COMPLETE, timeout=20, settle=0)
    end_at_shell(pane)


def case_stop_and_continue_at_question(pane):
    """Ctrl-Z while the system job's FORMAT asks on the terminal: after `fg` the job's screen
    is back and FORMAT takes its answer; the program goes on to the listing."""
    run_sh = launcher(pane, interactive_format(pane))
    interactive_shell(pane)
    pane.literal(run_sh)
    pane.keys("Enter")
    pane.wait_for(MENU)
    pane.literal("E")
    pane.wait_for(FORMAT_QUESTION)
    header = [r for r in pane.text() if "WILL be installed" in r]
    check(header, "no job header:\n" + "\n".join(pane.text()))
    stop_and_fg(pane)
    pane.wait_for(header[0], timeout=20)
    check(pane.alternate_on(), "the program's screen is not on the alternate screen after fg")
    pane.literal("ok")
    pane.keys("Enter")
    pane.wait_for(LISTING_KEY, timeout=20)
    answer = until(lambda: os.path.exists(pane.path("format.answer")) and pane.read("format.answer"), "FORMAT's answer")
    check(answer == "ok\n", f"FORMAT read {answer!r}")
    pane.literal("x")
    end_at_shell(pane)


# ---- the reader of the screen goes away ----------------------------------------------------------

def case_sigpipe(pane):
    """The screen piped into a reader that quits after 100 bytes; then a key: the program dies
    of SIGPIPE (141) with the terminal's modes as found."""
    work = pane.path("work")
    script = pane.write_script("pipe.sh", f"""#!/bin/bash
{shlex.quote(host.ARGS.launcher)} --work {shlex.quote(work)} --programs {shlex.quote(host.ARGS.bin)} tolmera | head -c 100 > /dev/null
echo "${{PIPESTATUS[0]}}" > pipestatus
""")
    pane.start(script)
    raw_mode(pane)
    pane.literal("x")
    status = pid_in(pane, "pipestatus")
    check(status == 141, f"the program's exit status is {status}, not 141")
    host.expect_terminal_as_found(pane)


# ---- standard descriptors closed ------------------------------------------------------------------

def case_input_closed(pane):
    """Standard input closed: the end of input, status 1, at once, with the message."""
    pane.start(launcher(pane, "exec 0<&-"))
    status = pane.status(timeout=20)
    check(status == 1, f"exit status {status}, not 1")
    host.expect_terminal_as_found(pane)
    check(any("tolmera: the keyboard input has ended; stopped" in r for r in pane.text()),
          "no message about the end of input:\n" + "\n".join(pane.text()))


def case_all_closed(pane):
    pane.start(launcher(pane, "exec 0<&- 1>&- 2>&-"))
    status = pane.status(timeout=20)
    check(status == 1, f"exit status {status}, not 1")
    host.expect_terminal_as_found(pane)


def case_output_closed(pane):
    """Standard output and error closed, keys from the terminal: the program runs unseen and
    ends with ESC."""
    pane.start(launcher(pane, "exec 1>&- 2>&-"))
    raw_mode(pane)
    pane.keys("Escape")
    status = pane.status(timeout=20)
    check(status == 0, f"exit status {status}, not 0")
    host.expect_terminal_as_found(pane)


CASES = {
    "sigterm_child_obeys": ending_signal_case(signal.SIGTERM, True),
    "sigterm_child_ignores": ending_signal_case(signal.SIGTERM, False),
    "sighup_child_obeys": ending_signal_case(signal.SIGHUP, True),
    "sighup_child_ignores": ending_signal_case(signal.SIGHUP, False),
    "sigterm_at_any_moment": case_sigterm_at_any_moment,
    "sigterm_at_format_question": case_sigterm_at_format_question,
    "sigkill_at_format_question": case_sigkill_at_format_question,
    "ctrl_c_at_format": break_case("C-c"),
    "ctrl_backslash_at_format": break_case("C-\\"),
    "stop_and_continue": case_stop_and_continue,
    "stop_and_continue_at_question": case_stop_and_continue_at_question,
    "sigpipe": case_sigpipe,
    "input_closed": case_input_closed,
    "all_closed": case_all_closed,
    "output_closed": case_output_closed,
}


def main():
    return host.run_case(CASES, "signals-", extra=("--launcher",))


if __name__ == "__main__":
    sys.exit(main())
