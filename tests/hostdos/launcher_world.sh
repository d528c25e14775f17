#!/usr/bin/env bash
# The launcher's own services: edition names, drives given on the command line, the floppy
# drives of a machine (a sysfs fixture), and the summary of the format log after the edition.
# The editions are stand-ins that act as FORMAT would on the log.
#     launcher_world.sh LAUNCHER
set -u
launcher=$1
. "$(dirname "$0")/checks.sh"
mkdir "$tmp/progs"
[ -n "${KELTRO_EDITIONS:-}" ] || { echo "KELTRO_EDITIONS (the build's editions, \"keltro=KELTRO ...\") is not set"; exit 1; }
for pair in $KELTRO_EDITIONS; do
    e=${pair%%=*}
    printf '#!/bin/bash\necho "name=$(basename "$0") MTOOLSRC=$MTOOLSRC A=$KELTRO_CAPACITY_A B=${KELTRO_CAPACITY_B-unset}" > "${OUT:-/dev/null}"\nif [ -n "${ACT:-}" ]; then eval "$ACT"; fi\n' > "$tmp/progs/$e"
    chmod +x "$tmp/progs/$e"
done
run() { "$launcher" --programs "$tmp/progs" "$@"; }

# --- Edition names: Linux and DOS names, any case, .COM or not.
while read -r typed edition; do
    rm -f "$tmp/name"
    OUT="$tmp/name" run --work "$tmp/w-names" "$typed" >/dev/null
    check "'$typed' starts $edition" grep -q "^name=$edition " "$tmp/name"
done <<'NAMES'
TOLMERA tolmera
Keltro keltro
keltro.com keltro
VARNISK.COM varnisk
pyrdex pyrdex
KELTA35 keltro-classic-a35
kelt525.Com keltro-classic-a525
Keltro-Classic-A35 keltro-classic-a35
NAMES
names=$(for pair in $KELTRO_EDITIONS; do printf '%s\n' "${pair%%=*}"; done | paste -sd, - | sed 's/,/, /g')
for typed in tolmeraa kelta35.exe keltro-classic .com; do
    out=$(run --work "$tmp/w-names" "$typed" 2>&1)
    check "'$typed' refused with status 2" [ $? -eq 2 ]
    check "'$typed' named, the editions listed: $out" contains "$out" "unknown edition '$typed'; the editions are $names"
done

# --- Drives given on the command line: the map names them, no image is made for them.
truncate -s 1474560 "$tmp/mine.img"
ln -s "$tmp/mine.img" "$tmp/link-to-mine.img"
OUT="$tmp/env" run --work "$tmp/w-b" --drive-b "$tmp/link-to-mine.img" tolmera >/dev/null
check "--drive-b: no b.img made" [ ! -e "$tmp/w-b/b.img" ]
check "--drive-b: A: keeps its image" [ "$(stat -c %s "$tmp/w-b/a.img")" = 1228800 ]
check "--drive-b: the map names the file itself, the link resolved" grep -qxF "drive b: file=\"$tmp/mine.img\"" "$tmp/w-b/mtoolsrc"
check "--drive-b: mtools reads it so" bash -c "MTOOLSRC='$tmp/w-b/mtoolsrc' mtoolstest 2>/dev/null | grep -qF 'file=\"$tmp/mine.img\"'"
KELTRO_CAPACITY_B=720 OUT="$tmp/env" run --work "$tmp/w-b" --drive-b "$tmp/mine.img" tolmera >/dev/null
check "--drive-b: the user's capacity for it is kept" grep -q " B=720" "$tmp/env"
OUT="$tmp/env" run --work "$tmp/w-ab" --drive-a "$tmp/mine.img" pyrdex >/dev/null
check "--drive-a for pyrdex: no image at all" [ -z "$(ls "$tmp/w-ab" | grep img)" ]
truncate -s 5000000 "$tmp/big.file"
truncate -s 1474560 "$tmp/odd\$HOME.img"
mkfifo "$tmp/fifo"
# The kernel's files look like empty regular files; none is a diskette, whatever its name.
ln -s /proc/self/mem "$tmp/kernel-mem.img"
ln -s /proc/self/environ "$tmp/kernel-environ.img"
# An emptied record looks like a blank image; formatted, every line after would go into it.
mkdir -p "$tmp/w-refused" && chmod 700 "$tmp/w-refused"
: > "$tmp/w-refused/format.log" && chmod 600 "$tmp/w-refused/format.log"
ln -s "$tmp/w-refused/format.log" "$tmp/record-link.img"
while read -r what args; do
    eval "set -- $args"
    out=$(timeout 30 "$launcher" --programs "$tmp/progs" --work "$tmp/w-refused" "$@" 2>&1)
    status=$?
    want=1
    case "$what" in usage*) want=2 ;; esac
    check "$what: refused with status $want, not $status: $out" [ "$status" -eq "$want" ]
    check "$what: the edition did not start" [ ! -e "$tmp/w-refused/mtoolsrc" ]
done <<CASES
a-file-of-another-size --drive-b "$tmp/big.file" tolmera
a-character-device --drive-b /dev/null tolmera
a-FIFO --drive-b "$tmp/fifo" tolmera
a-missing-file --drive-b "$tmp/nothing.img" tolmera
a-folder --drive-a "$tmp" tolmera
a-link-to-the-launcher's-memory --drive-b "$tmp/kernel-mem.img" tolmera
a-link-into-/proc --drive-a "$tmp/kernel-environ.img" tolmera
the-work-folder's-record --drive-b "$tmp/w-refused/format.log" tolmera
a-link-to-the-record --drive-a "$tmp/record-link.img" tolmera
a-name-mtools-would-expand --drive-b "$tmp/odd\\\$HOME.img" tolmera
usage:-pyrdex-has-no-B --drive-b "$tmp/mine.img" pyrdex
usage:-with-mtoolsrc --drive-b "$tmp/mine.img" --mtoolsrc "$tmp/mine.img" tolmera
usage:-an-empty-path --drive-a '' tolmera
CASES
check "the record given as a drive is left as it was" [ -f "$tmp/w-refused/format.log" ] && [ ! -s "$tmp/w-refused/format.log" ]
out=$(run --work "$tmp/w-refused" --drive-b "$tmp/record-link.img" tolmera 2>&1)
check "the message names the record: $out" contains "$out" "is the work folder's own format.log, not a diskette"
out=$(run --work "$tmp/w-refused" --drive-b "$tmp/big.file" tolmera 2>&1)
check "the message says the size: $out" contains "$out" "is 5000000 bytes, not a diskette image"
out=$(run --work "$tmp/w-refused" --drive-b "$tmp/odd\$HOME.img" tolmera 2>&1)
check "the message says what mtools would do: $out" contains "$out" "odd\$HOME.img holds '\$', which mtools would hand to the shell to expand"
for dev in /dev/sda /dev/vda /dev/nvme0n1 /dev/loop0; do
    if [ -b "$dev" ]; then
        out=$(run --work "$tmp/w-refused" --drive-b "$dev" tolmera 2>&1)
        check "the disk $dev is no floppy: $out" contains "$out" "not a floppy drive"
        break
    fi
done

# --- The floppy drives of a machine, from a sysfs fixture.
sys=$tmp/sysroot
mk() { mkdir -p "$(dirname "$sys/$1")"; echo "$2" > "$sys/$1"; }
mk sys/block/fd0/device/cmos 4
mk sys/block/fd1/device/cmos 2
mk sys/block/sda/removable 0; mk sys/block/sda/size 2880        # a fixed disk
mk sys/block/sdb/removable 1; mk sys/block/sdb/size 2880        # a USB floppy drive
mk sys/block/sdc/removable 1; mk sys/block/sdc/size 0           # a card reader, empty
mk sys/block/sdd/removable 1; mk sys/block/sdd/size 62521344    # a memory stick
out=$(KELTRO_RUN_SYSROOT=$sys "$launcher" --list-drives)
check "--list-drives: a legacy 3.5\" drive: $out" contains "$out" "$sys/dev/fd0  legacy floppy drive, 3.5\" 1.44 MB: formats 720K and 1.44M with superformat (fdutils)"
check "--list-drives: a legacy 5.25\" drive" contains "$out" "$sys/dev/fd1  legacy floppy drive, 5.25\" 1.2 MB: formats 360K and 1.2M with superformat"
check "--list-drives: the USB floppy drive" contains "$out" "$sys/dev/sdb  USB floppy drive, 3.5\", holding a 1.44 MB diskette: formats 720K and 1.44M with ufiformat"
check "--list-drives: the narrow way to write a drive, not a group" contains "$out" "; you may not write it: give yourself this one device (setfacl -m u:\$USER:rw $sys/dev/fd0, or a udev rule), or run as root"
check "--list-drives: three drives, no other disk" [ "$(wc -l <<<"$out")" = 3 ]
mkdir -p "$tmp/nothing/sys/block"
out=$(KELTRO_RUN_SYSROOT=$tmp/nothing "$launcher" --list-drives)
check "--list-drives without floppy drives says so: $out" contains "$out" "No floppy drives found"
"$launcher" --list-drives >/dev/null
check "--list-drives on this machine" [ $? -eq 0 ]

# --- The format log: the summary counts this session's lines only, each reason once with
# its count; a control character in it is shown, not sent.
w="$tmp/w-log"
mkdir -m 700 "$w"
printf '2026-01-01T10:00:00\tFORMAT\tB:\t%s\t/U\t4\tOld failure\n' "$w/b.img" > "$w/format.log"
line() { printf '2026-12-20T14:%02d:00\\tFORMAT\\tB:\\t%s\\t/U\\t%s\\t%s\\n' "$1" "$w/b.img" "$2" "$3"; }
act="printf '$(line 1 0 ok)$(line 2 4 'Write protect error')$(line 3 4 'Not ready')$(line 4 4 'Write protect error')$(line 5 4 'Evil \033]0;title\007 name')not a log line\\n' >> \"\$KELTRO_LOG\""
out=$(ACT=$act run --work "$w" tolmera)
check "summary: the counts: $out" contains "$out" "keltro-run: FORMAT ran 5 times: 1 succeeded, 4 failed."
check "summary: a reason with its count" contains "$out" "keltro-run:   2 x Write protect error"
check "summary: another reason" contains "$out" "keltro-run:   1 x Not ready"
check "summary: the earlier session not counted" bash -c "! grep -q 'Old failure' <<<\"\$1\"" _ "$out"
check "summary: the control sequence shown as text: $out" contains "$out" "keltro-run:   1 x Evil ?]0;title? name"
check "summary: the line it did not understand" contains "$out" "keltro-run: 1 line of the format log not understood"
check "summary: no escape byte reaches the terminal" bash -c "! grep -q $'\\033' <<<\"\$1\"" _ "$out"
out=$(run --work "$w" tolmera)
check "summary of a session without FORMAT: $out" [ "$out" = "keltro-run: FORMAT did not run." ]
out=$("$launcher" --work "$w" --log)
check "--log: the whole log: $out" [ "$(grep -c "  FORMAT B: /U on $w/b.img: " <<<"$out")" = 6 ]
check "--log: a failure with its code and reason" contains "$out" "2026-12-20T14:02:00  FORMAT B: /U on $w/b.img: exit code 4, Write protect error"
check "--log: a line not understood shown as such" contains "$out" "(not understood) not a log line"
check "--log: no escape byte" bash -c "! grep -q $'\\033' <<<\"\$1\"" _ "$out"
out=$("$launcher" --work "$tmp/w-none" --log 2>&1)
check "--log without a log: status 1, a message: $out" contains "$out" "no batch record in $tmp/w-none yet"
check "--log made no folder" [ ! -e "$tmp/w-none" ]

# --- The record in bounded memory: a session that adds a million lines to a record that
# already holds a million is summed up from where it started, and --log shows both, under an
# address space limit far below the record's size.
if [ "${VM_LIMIT:-1}" = 0 ]; then
    echo "launcher world: the record under an address space limit is left to the build without AddressSanitizer"
else
w="$tmp/w-big"
mkdir -m 700 "$w"
ok=$'2027-01-03T01:25:54+00:00\tFORMAT\tB:\t/w/b.img\t/U\t0\tok'
yes "$ok" | head -n 1000000 > "$w/format.log"
act="yes '$ok' | head -n 1000000 >> \"\$KELTRO_LOG\""
out=$(ulimit -v 60000; ACT=$act run --work "$w" tolmera 2>&1)
status=$?
check "a big record: status 0 and the session's lines only: $status $out" [ "$status $out" = "0 keltro-run: FORMAT ran 1000000 times: 1000000 succeeded, 0 failed." ]
lines=$(ulimit -v 60000; "$launcher" --work "$w" --log | wc -l; exit "${PIPESTATUS[0]}")
status=$?
check "--log of a big record: status 0, every line: $status $lines" [ "$status $lines" = "0 2000000" ]
fi

if [ "$failures" -eq 0 ]; then echo "launcher world: all checks passed"; exit 0; fi
exit 1
