#!/usr/bin/env python3
"""Every way the edition can be ended or stopped from outside gives the terminal back, in real
tmux panes: a signal it has no other use for ends it with the terminal as found (and no child
left behind), and a stop and continue however sent, then `fg`, gives it its screen and its keys
again.

    ends.py CASE --bin DIR --memscreen PROGRAM --launcher KELTRO-RUN
"""

import os
import shlex
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host"))
import cases as host  # noqa: E402
import signals as sigs  # noqa: E402

check = host.check


# ---- a signal that ends the program ---------------------------------------------------------------

def at_menu(sig):
    """The signal at the menu: the program dies of it, the terminal as found."""
    def run(pane):
        pane.start(sigs.launcher(pane, ""))
        pane.wait_for(sigs.MENU)
        sigs.raw_mode(pane)
        pane.signal(sig)
        status = pane.status(timeout=20)
        check(status == 128 + sig, f"exit status {status}, not {128 + sig}")
        host.expect_terminal_as_found(pane)
    return run


def at_format_question(sig):
    """The signal while the system job's FORMAT asks on the terminal: the program dies of it
    with the terminal as found, and FORMAT is not left to take the shell's next line."""
    def run(pane):
        pane.start(sigs.launcher(pane, sigs.interactive_format(pane)))
        pane.wait_for(sigs.MENU)
        pane.literal("E")
        pane.wait_for(sigs.FORMAT_QUESTION)
        child = sigs.pid_in(pane, "format.pid")
        pane.signal(sig)
        status = pane.status(timeout=30)
        check(status == 128 + sig, f"exit status {status}, not {128 + sig}")
        host.expect_terminal_as_found(pane)
        sigs.until(lambda: not sigs.alive(child), f"FORMAT (pid {child}) to end with the program", timeout=10)
        check(not os.path.exists(pane.path("format.answer")), "FORMAT took an answer after the program ended")
    return run


# ---- stopped and continued from outside -----------------------------------------------------------

def launcher_in_shell(pane):
    """The real launcher under an interactive shell; returns once the menu stands, with the
    launcher's and the edition's pids."""
    work = pane.path("work")
    sigs.interactive_shell(pane)
    pane.literal(f"{shlex.quote(host.ARGS.launcher)} --work {shlex.quote(work)} "
                 f"--programs {shlex.quote(host.ARGS.bin)} tolmera")
    pane.keys("Enter")
    pane.wait_for(sigs.MENU, timeout=20)

    def edition():
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open(f"/proc/{entry}/cmdline", "rb") as f:
                        argv = f.read().split(b"\0")
                except OSError:
                    continue
                if argv and os.path.basename(argv[0]) == b"tolmera" and \
                        os.path.realpath(os.readlink(f"/proc/{entry}/cwd")).startswith(os.path.realpath(work)):
                    return int(entry)
        return None
    child = sigs.until(edition, "the edition's process under the launcher")
    with open(f"/proc/{child}/stat") as f:
        parent = int(f.read().rsplit(")", 1)[1].split()[1])
    return parent, child


def stopped(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0] == "T"


def takes_the_terminal_back(stop, key_at_shell):
    """stop: the pid to get SIGSTOP and SIGCONT ('launcher' or 'edition'); key_at_shell: a line
    is typed while the shell has the terminal. Then `fg` where the shell took the terminal;
    afterwards the screen is the memory platform's and a key works."""
    def run(pane):
        launcher, edition = launcher_in_shell(pane)
        target = launcher if stop == "launcher" else edition
        os.kill(target, signal.SIGSTOP)
        sigs.until(lambda: stopped(target), f"the {stop} (pid {target}) to stop")
        if stop == "launcher":
            pane.wait_for("Stopped", timeout=20)
        if key_at_shell:
            # The shell reads it; an edition still reading the terminal in the background would
            # be stopped by SIGTTIN.
            pane.literal(":")
            pane.keys("Enter")
        os.kill(target, signal.SIGCONT)
        if stop == "launcher":
            # Continued in the background, the edition finds the shell holding the terminal and
            # stops the job again, as a job that needs its terminal does.
            sigs.until(lambda: stopped(edition) and stopped(launcher),
                       "the edition to stop its job again, the shell holding the terminal")
            pane.literal("fg")
            pane.keys("Enter")
        # The edition alone: the shell never saw a stop, the terminal stayed the job's.
        host.expect_same_screen(pane, "tolmera", "", 1, "the menu after the stop, the continue and fg")
        check(pane.alternate_on(), "the menu is not on the alternate screen after fg")
        pane.literal("D")
        host.expect_same_screen(pane, "tolmera", "D", 2, "the key after fg")
        pane.keys("Escape")
        pane.wait_for(sigs.MENU, timeout=20)
        pane.keys("Escape")
        pane.wait_for("shell$", timeout=20)
    return run


def case_stop_continue_fg_while_a_command_runs(pane):
    """The edition, a shell's job, stopped from outside while its command runs, continued, and
    the command ends while the shell holds the terminal: the command went on meanwhile, the
    edition takes the terminal from nobody, and after `fg` the run goes on to its end."""
    go = pane.path("go")
    comspec = pane.write_script("comspec.sh", "#!/bin/sh\necho $$ > child.pid\n"
                                f"while [ ! -e {shlex.quote(go)} ]; do sleep 0.05; done\n" + sigs.new_serial_b(pane))
    run_sh = sigs.launcher(pane, sigs.formatted_b(pane) + f"export COMSPEC={shlex.quote(comspec)}\n"
                           "echo $$ > edition.pid")
    sigs.interactive_shell(pane)
    pane.literal(run_sh)
    pane.keys("Enter")
    sigs.one_diskette_of_720k(pane)
    pane.wait_for(sigs.PROGRESS)
    edition, child = sigs.pid_in(pane, "edition.pid"), sigs.pid_in(pane, "child.pid")
    os.kill(edition, signal.SIGSTOP)
    pane.wait_for("Stopped", timeout=20)
    os.kill(edition, signal.SIGCONT)
    open(go, "w").close()
    sigs.until(lambda: not sigs.alive(child), f"the command (pid {child}) to end while the shell has the terminal")
    sigs.until(lambda: stopped(edition), "the edition to stop its job, the shell holding the terminal")
    pane.literal("echo shell-still-here")
    pane.keys("Enter")
    pane.wait_for("shell-still-here", timeout=20)
    pane.literal("fg")
    pane.keys("Enter")
    pane.wait_for(sigs.REMOVE, timeout=20, settle=0)
    pane.wait_for(sigs.COMPLETE, timeout=20, settle=0)
    check(pane.alternate_on(), "the run's end is not on the alternate screen after fg")
    sigs.end_at_shell(pane)


def case_started_in_the_background(pane):
    """Started as a background job (`&`): the edition sets nothing and draws nothing on the
    shell's terminal but stops, as a job that needs its terminal; `fg` gives it its screen."""
    run_sh = sigs.launcher(pane, "echo $$ > edition.pid")
    sigs.interactive_shell(pane)
    pane.literal(f"{run_sh} &")
    pane.keys("Enter")
    edition = sigs.pid_in(pane, "edition.pid")
    sigs.until(lambda: stopped(edition), "the edition started in the background to stop")
    check(not pane.alternate_on(), "the edition in the background switched the shell's terminal to its screen")
    pane.literal("echo shell-still-here")
    pane.keys("Enter")
    pane.wait_for("shell-still-here", timeout=20)
    pane.literal("fg")
    pane.keys("Enter")
    host.expect_same_screen(pane, "tolmera", "", 1, "the menu after fg")
    pane.keys("Escape")
    pane.wait_for("shell$", timeout=20)


CASES = {
    "sigusr1_at_menu": at_menu(signal.SIGUSR1),
    "sigalrm_at_menu": at_menu(signal.SIGALRM),
    "sigusr1_at_format_question": at_format_question(signal.SIGUSR1),
    "sigalrm_at_format_question": at_format_question(signal.SIGALRM),
    "stop_launcher_continue_fg": takes_the_terminal_back("launcher", False),
    "stop_edition_continue_fg": takes_the_terminal_back("edition", False),
    "stop_launcher_key_continue_fg": takes_the_terminal_back("launcher", True),
    "stop_continue_fg_while_a_command_runs": case_stop_continue_fg_while_a_command_runs,
    "started_in_the_background": case_started_in_the_background,
}


def main():
    return host.run_case(CASES, "ends-", extra=("--launcher",))


if __name__ == "__main__":
    sys.exit(main())
