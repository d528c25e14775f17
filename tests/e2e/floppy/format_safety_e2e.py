#!/usr/bin/env python3
"""The edition through the launcher, in tmux, with a drive whose file is no diskette.

    format_safety_e2e.py LAUNCHER CASE
"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from floppy_e2e import (KEY_LINE, MENU, NOT_MADE, Failure, Session, allow, check, expect_screen,  # noqa: E402
                        fsck_clean, listing_screen, new_disks_run, run_launcher_case, system_tool,
                        warning_screen)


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


def random_file(path, size):
    with open(path, "wb") as f:
        f.write(os.urandom(size))
    return digest(path)


def formats_only_b(launcher, work, drive_b, neighbours):
    """tolmera D through a path that mtools would read with a grammar of its own (FILE@@OFFSET,
    a '|' before drive options): B: is the file named, and each neighbour a misreading of that
    name would write keeps every byte."""
    kept = {}

    def prepare(tmp):
        os.makedirs(os.path.dirname(os.path.join(tmp, work)), exist_ok=True)
        for n in neighbours:
            kept[n] = random_file(os.path.join(tmp, n), 1474560)
        if not drive_b:
            return []
        open(os.path.join(tmp, drive_b), "wb").close()
        return ["--drive-b", os.path.join(tmp, drive_b)]

    s = Session(launcher, "tolmera", work=work, prepare=prepare)
    try:
        s.wait_for(MENU)
        b = os.path.join(s.tmp, drive_b) if drive_b else s.image("B")
        new_disks_run(s, "d")
        s.wait_for("720K DISKETTE FORMAT RUN NOW COMPLETE.")
        s.wait_for(MENU)
        for name, before in kept.items():
            check(digest(os.path.join(s.tmp, name)) == before, f"{name} keeps every byte")
        check(os.path.getsize(b) == 737280, f"{b} is the 720 KB diskette")
        check(subprocess.run([system_tool("fsck.fat"), "-n", b], capture_output=True, timeout=allow(30)).returncode == 0,
              f"fsck.fat -n {b} is clean")
    finally:
        s.close()


def case_offset_in_the_work_folder(launcher):
    formats_only_b(launcher, "x/w@@1", None, ["x/w"])


def case_offset_in_the_drive_path(launcher):
    formats_only_b(launcher, "work", "disk@@0.img", [".disk", "disk"])


def case_options_in_the_drive_path(launcher):
    formats_only_b(launcher, "work", "a|b.img", ["a"])


def case_work_path_too_long_for_the_map(launcher):
    """A work folder of 260 characters: mtools would refuse a map line that long and fail
    every diskette, so the launcher refuses it at its start, says why, and makes nothing."""
    tmp = tempfile.mkdtemp(prefix="floppy-e2e-")
    try:
        work = os.path.join(tmp, "w" * (260 - len(tmp) - 1))
        check(len(work) == 260, "the work path is 260 characters")
        run = subprocess.run([launcher, "--work", work, "tolmera"], stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=allow(30))
        check(run.returncode == 1, f"the launcher exits 1, not {run.returncode}: {run.stderr}")
        check("than a line of the mtools drive map leaves for a file" in run.stderr,
              f"the refusal says why: {run.stderr}")
        check(os.listdir(tmp) == [], "nothing is made")
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


def refused_system_job(s, listing):
    """The system job, from the menu, on a drive its FORMAT refuses: FORMAT asks for the
    diskette and stops there; the listing screen holds the listing's lines and does not call
    the diskette made; a key brings the menu back."""
    s.keys("e")
    s.wait_for("and press ENTER when ready...")
    s.keys("Enter")
    s.wait_for(KEY_LINE.strip())
    expect_screen(s, listing_screen(listing, NOT_MADE))
    s.keys("k")
    s.wait_for(MENU)


def case_blank_diskette_listing(launcher):
    """The system job without system files on a blank diskette: FORMAT refuses before it
    writes, and the listing of the diskette, which has no file system, is DOS's critical
    error, answered Fail, never mtools' own words."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        refused_system_job(s, ["General failure reading drive A", "Abort, Retry, Fail?"])
    finally:
        s.close()


class Skip(Exception):
    """What the case needs cannot be had here (ctest shows it skipped, with the reason)."""


SKIPPED = 77


def format_lines(s):
    with open(os.path.join(s.work, "format.log")) as f:
        return [line.rstrip("\n").split("\t") for line in f if "\tFORMAT\t" in line]


def host_fault_run(s, outcome):
    """Job B on B: fails for the host's reason: the screen is the job's own warning, B:
    keeps its blank image, and FORMAT's line in the record says the host's words."""
    s.wait_for(MENU)
    with open(s.image("B"), "rb") as f:
        before = f.read()
    new_disks_run(s, "b")
    s.wait_for("PRESS ANY KEY TO CONTINUE...")
    expect_screen(s, warning_screen())
    lines = format_lines(s)
    check(len(lines) == 1 and len(lines[0]) == 7, f"one FORMAT line of 7 fields: {lines}")
    check(lines[0][6].startswith(outcome), f"the outcome is the host's ({outcome}...): {lines[0][6]}")
    with open(s.image("B"), "rb") as f:
        check(f.read() == before, "B: keeps its image")
    s.keys("k")
    s.wait_for(MENU)


def case_full_host_disk(launcher):
    """The work folder on a full file system (a tmpfs of 24 KB, which only root may mount):
    logged as no space, never as a bad diskette."""
    mounted = []

    def prepare(tmp):
        work = os.path.join(tmp, "work")
        os.makedirs(work)
        made = subprocess.run([system_tool("mount"), "-t", "tmpfs", "-o", "size=24k,mode=0700", "tmpfs", work], capture_output=True)
        if made.returncode != 0:
            raise Skip("a tmpfs cannot be mounted here: " + made.stderr.decode(errors="replace").strip())
        mounted.append(work)
        return []

    try:
        s = Session(launcher, "tolmera", prepare=prepare)
    except Exception:
        for m in mounted:
            subprocess.run([system_tool("umount"), "-l", m], capture_output=True, timeout=allow(30))
        raise
    try:
        host_fault_run(s, "host: No space left on device while writing the new image in " + s.work)
    finally:
        try:
            s.tmux("kill-server")  # the launcher and its edition let go of the mount
        except Exception:
            pass
        for m in mounted:
            subprocess.run([system_tool("umount"), "-l", m], capture_output=True, timeout=allow(30))
        s.close()


def case_format_killed_by_sigusr2(launcher):
    """FORMAT ended by a signal it has no use for (a tool stand-in sends SIGUSR2 to it): it
    still writes its line, as the host's fault, and leaves the old image."""
    tools = {}

    def prepare(tmp):
        folder = os.path.join(tmp, "standins")
        os.makedirs(folder)
        with open(os.path.join(folder, "mformat"), "w") as f:
            f.write("#!/bin/sh\nkill -USR2 $PPID\nexec sleep 30\n")
        os.chmod(os.path.join(folder, "mformat"), 0o755)
        tools["path"] = folder + ":" + os.environ.get("PATH", "/usr/bin:/bin")
        return []

    s = Session(launcher, "tolmera", prepare=prepare, env=lambda: {"PATH": tools["path"]})
    try:
        host_fault_run(s, "host: killed by signal 12")
        check(format_lines(s)[0][5] == "140", "the code is 128+12")
    finally:
        s.close()


def case_loop_mounted_image(launcher):
    """B: is an image that a loop device has mounted (root alone can set one up): FORMAT
    refuses it before any write, the run warns, and the mount keeps its files."""
    state = {}

    def run(*argv):
        # mkfs.ext2 and losetup are in /usr/sbin or /sbin, off an ordinary user's PATH.
        return subprocess.run([system_tool(argv[0]), *argv[1:]], capture_output=True, text=True, timeout=allow(30))

    def undo():
        if state.get("mount"):
            run("umount", state["mount"])
        if state.get("loop"):
            run("losetup", "--detach", state["loop"])

    def prepare(tmp):
        image, mount = os.path.join(tmp, "ext2.img"), os.path.join(tmp, "mnt")
        with open(image, "wb") as f:
            f.truncate(1474560)
        check(run("mkfs.ext2", "-q", "-F", image).returncode == 0, "mkfs.ext2 made the file system")
        attached = run("losetup", "--find", "--show", image)
        if attached.returncode != 0:
            raise Skip("no loop device can be attached here: " + attached.stderr.strip())
        state["loop"] = attached.stdout.strip()
        os.makedirs(mount)
        if run("mount", state["loop"], mount).returncode != 0:
            undo()
            raise Skip("the loop device cannot be mounted here")
        state["mount"] = mount
        with open(os.path.join(mount, "kept.txt"), "w") as f:
            f.write("the mount's own file")
        return ["--drive-b", image]

    try:
        s = Session(launcher, "tolmera", prepare=prepare)
    except Exception:
        undo()
        raise
    try:
        s.wait_for(MENU)
        new_disks_run(s, "d")
        s.wait_for("PRESS ANY KEY TO CONTINUE...")
        expect_screen(s, warning_screen())
        lines = format_lines(s)
        check(len(lines) == 1 and " is in use (the file behind " + state["loop"] + ", mounted at " in lines[0][6],
              f"FORMAT's line says the image is in use: {lines}")
        with open(os.path.join(state["mount"], "kept.txt")) as f:
            check(f.read() == "the mount's own file", "the mount keeps its file")
        check(run("umount", state["mount"]).returncode == 0, "the mount is whole and can be unmounted")
        state["mount"] = None
        check(run("fsck.ext2", "-n", "-f", state["loop"]).returncode == 0, "fsck.ext2 finds the file system whole")
        s.keys("k")
        s.wait_for(MENU)
    finally:
        undo()  # before the folder holding the mount is removed
        s.close()


def case_fifo_in_the_drive(launcher):
    """A: becomes a FIFO while the edition runs: the system job's FORMAT refuses it and its
    listing says not ready, without blocking on the FIFO's open; the program goes on."""
    s = Session(launcher, "tolmera")
    try:
        s.wait_for(MENU)
        os.remove(s.image("A"))
        os.mkfifo(s.image("A"))
        refused_system_job(s, ["Not ready reading drive A", "Abort, Retry, Fail?"])
    finally:
        s.close()


CASES = {name[len("case_"):]: fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    try:
        return run_launcher_case(CASES)
    except Skip as e:
        print(f"skipped {sys.argv[2]}: {e}")
        return SKIPPED


if __name__ == "__main__":
    sys.exit(main())
