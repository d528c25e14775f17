#!/usr/bin/env bash
# The launcher tried as an attacker and an unlucky operator would: planted links and programs,
# FIFOs and devices where its own files go, folders of others, a second launcher on a busy
# folder, odd folder names, signals. The editions are stand-ins that write down what they were
# given; the launcher, the interpreter, FORMAT and mtools are the real ones.
#     launcher_safety.sh LAUNCHER
set -u
launcher=$1
. "$(dirname "$0")/checks.sh"

# Stand-ins: each writes its name and environment to $OUT, runs $ACT if given, and waits
# for $HOLD to appear when that is set.
standins <<'STANDIN'
#!/bin/bash
{ echo "name=$(basename "$0")"; echo "pid=$$"; echo "C=$KELTRO_DRIVE_C"; echo "LOG=$KELTRO_LOG"
  echo "MTOOLSRC=$MTOOLSRC"; echo "minfo=$(command -v minfo)"; } > "${OUT:-/dev/null}"
if [ -n "${ACT:-}" ]; then eval "$ACT"; fi
if [ -n "${HOLD:-}" ]; then
    for _ in $(seq 6000); do [ -e "$HOLD" ] && break; sleep 0.01; done
fi
STANDIN
run() { "$launcher" --programs "$tmp/progs" "$@"; }

# What a folder holds, names, kinds, sizes, modes, times and contents: equal before and after
# means the launcher touched nothing.
snapshot() {
    (cd "$1" && find . -printf '%p %y %s %m %T@ %l\n' | LC_ALL=C sort &&
        find . -type f -exec md5sum {} + 2>/dev/null | LC_ALL=C sort)
}

# --- Its own files are regular files or nothing: anything else is refused, nothing written,
# no open blocks. Each case: a name in the work folder, how to plant it.
echo "victim's data" > "$tmp/victim"
victim=$(md5sum < "$tmp/victim")
n=0
while read -r name plant; do
    n=$((n + 1))
    w="$tmp/plant-$n"
    mkdir -p "$w/drive-c" && chmod 700 "$w" "$w/drive-c"
    (cd "$w" && eval "$plant")
    before=$(snapshot "$w")
    out=$(OUT="$tmp/ran" timeout 30 "$launcher" --programs "$tmp/progs" --work "$w" tolmera 2>&1)
    status=$?
    check "$name ($plant): refused, not hung (status $status)" [ "$status" -eq 1 ]
    check "$name: the message names it: $out" contains "$out" "$name is "
    check "$name: the work folder untouched" [ "$(snapshot "$w")" = "$before" ]
    check "$name: the edition did not start" [ ! -e "$tmp/ran" ]
    check "$name: the link's target untouched" [ "$(md5sum < "$tmp/victim")" = "$victim" ]
    rm -f "$tmp/ran"
done <<CASES
mtoolsrc ln -s "$tmp/victim" mtoolsrc
drive-c/KELTRO.DAT ln -s "$tmp/victim" drive-c/KELTRO.DAT
a.img ln -s "$tmp/created-through-link" a.img
b.img ln -s "$tmp/victim" b.img
format.log ln -s "$tmp/victim" format.log
mtoolsrc mkfifo mtoolsrc
drive-c/KELTRO.DAT mkfifo drive-c/KELTRO.DAT
a.img mkfifo a.img
format.log mkfifo format.log
b.img mkdir b.img
CASES
check "no file created through a dangling link" [ ! -e "$tmp/created-through-link" ]
w="$tmp/linked-c"; mkdir -p "$w" "$tmp/elsewhere"; chmod 700 "$w"; ln -s "$tmp/elsewhere" "$w/drive-c"
out=$(run --work "$w" tolmera 2>&1)
check "a link as drive-c refused: $out" contains "$out" "drive-c is a symbolic link"
check "nothing written through the drive-c link" [ -z "$(ls -A "$tmp/elsewhere")" ]
if [ "$(id -u)" = 0 ]; then
    w="$tmp/device"; mkdir -p "$w/drive-c"; chmod 700 "$w"; mknod "$w/a.img" c 1 3
    out=$(timeout 30 "$launcher" --programs "$tmp/progs" --work "$w" tolmera 2>&1)
    check "a device as a.img refused: $out" contains "$out" "a.img is a character device"
fi
mkfifo "$tmp/fifo.rc"
out=$(timeout 30 "$launcher" --programs "$tmp/progs" --work "$tmp/w-fiforc" --mtoolsrc "$tmp/fifo.rc" tolmera 2>&1)
check "a FIFO as --mtoolsrc refused without blocking: $out" contains "$out" "is a FIFO"

# --- A planted program never runs: FORMAT through the real interpreter, with a bin/minfo,
# bin/mformat and bin/format planted in the work folder.
w="$tmp/planted-bin"
mkdir -p "$w/bin" && chmod 700 "$w"
for p in minfo mformat format FORMAT.COM; do
    printf '#!/bin/sh\ntouch "%s/planted-ran"\n' "$tmp" > "$w/bin/$p"
    chmod +x "$w/bin/$p"
done
OUT="$tmp/env-planted" ACT='"$COMSPEC" /C "FORMAT B:/U/F:720 < C:\KELTRO.DAT > NUL"' run --work "$w" tolmera >/dev/null
check "no planted program ran" [ ! -e "$tmp/planted-ran" ]
check "FORMAT formatted B: with the system's mtools" [ "$(stat -c %s "$w/b.img")" = 737280 ]
check "minfo is the system's" bash -c "! grep -q '^minfo=$w' '$tmp/env-planted'"

# --- A relative PATH entry would name a folder of the edition's own (it runs in drive-c):
# mtools planted there never runs either.
w="$tmp/planted-relative"
mkdir -p "$w/drive-c" && chmod 700 "$w" "$w/drive-c"
for p in minfo mformat mbadblocks; do
    printf '#!/bin/sh\ntouch "%s/relative-ran"\nexit 0\n' "$tmp" > "$w/drive-c/$p"
    chmod +x "$w/drive-c/$p"
done
PATH=".:bin::$PATH" OUT="$tmp/env-relative" ACT='"$COMSPEC" /C "FORMAT B:/U/F:720 < C:\KELTRO.DAT > NUL"' \
    run --work "$w" tolmera >/dev/null
check "no mtools planted beside the answer file ran (PATH with . and relative entries)" [ ! -e "$tmp/relative-ran" ]
check "FORMAT formatted B: with the system's mtools, PATH . notwithstanding" [ "$(stat -c %s "$w/b.img")" = 737280 ]

# --- Folders others could write to, or that belong to someone else, are refused untouched.
refused_folder() {  # refused_folder "what" FOLDER expected-words
    local before out status
    before=$(snapshot "$2")
    out=$(run --work "$2" tolmera 2>&1)
    status=$?
    check "$1: refused with status 1, not $status" [ "$status" -eq 1 ]
    check "$1: says why: $out" contains "$out" "$3"
    check "$1: nothing written" [ "$(snapshot "$2")" = "$before" ]
}
mkdir -m 777 "$tmp/open-to-all" "$tmp/open-to-group"; chmod 777 "$tmp/open-to-all"; chmod 770 "$tmp/open-to-group"
refused_folder "a folder writable by everyone" "$tmp/open-to-all" "writable by everyone"
refused_folder "a folder writable by its group" "$tmp/open-to-group" "writable by its group"
mkdir -p "$tmp/no-sticky/w"; chmod 777 "$tmp/no-sticky"; chmod 700 "$tmp/no-sticky/w"
refused_folder "under a folder everyone may write, without the sticky bit" "$tmp/no-sticky/w" "writable by everyone"
mkdir -p "$tmp/sticky/w"; chmod 1777 "$tmp/sticky"; chmod 700 "$tmp/sticky/w"
run --work "$tmp/sticky/w" tolmera
check "a folder under a sticky one like /tmp is fine" [ -f "$tmp/sticky/w/mtoolsrc" ]
if [ "$(id -u)" = 0 ]; then
    mkdir -m 700 "$tmp/others"; chown nobody "$tmp/others"
    refused_folder "a folder of another user" "$tmp/others" "belongs to nobody, not to you"
    mkdir -p "$tmp/others-c/drive-c"; chmod 700 "$tmp/others-c"; chown nobody "$tmp/others-c/drive-c"
    refused_folder "a drive-c of another user" "$tmp/others-c" "drive-c belongs to nobody"
else
    echo "not root: the folders of another user are not tried"
fi
run --work "$tmp/fresh/state/w" tolmera
check "a folder it makes is its owner's alone" [ "$(stat -c %a "$tmp/fresh/state/w")" = 700 ]

# --- One launcher per work folder: the second names the folder and the first's process and
# leaves everything as it was.
w="$tmp/busy"
HOLD="$tmp/release" OUT="$tmp/first" "$launcher" --programs "$tmp/progs" --work "$w" tolmera &
first=$!
for _ in $(seq 3000); do [ -s "$tmp/first" ] && break; sleep 0.01; done
check "the first launcher's edition started (waited 30 s)" [ -s "$tmp/first" ]
before=$(snapshot "$w")
out=$(OUT="$tmp/second" run --work "$w" varnisk 2>&1)
status=$?
check "the second launcher refused with status 1, not $status" [ "$status" -eq 1 ]
check "it names the folder and the process: $out" contains "$out" "the work folder $w is in use by process $first (keltro-run tolmera)"
check "the second edition did not start" [ ! -e "$tmp/second" ]
check "the busy folder untouched" [ "$(snapshot "$w")" = "$before" ]
touch "$tmp/release"
wait "$first"
check "the first launcher ended well" [ $? -eq 0 ]
OUT="$tmp/third" run --work "$w" varnisk
check "the folder is free again afterwards" grep -q "name=varnisk" "$tmp/third"

# --- Names: an empty one refused; a leading "-" is a name, in --work and XDG_STATE_HOME alike;
# the map's own limits are refused before anything is made.
out=$(run --work '' tolmera 2>&1)
check "--work '' refused with status 2: $out" [ $? -eq 2 ]
(cd "$tmp" && OUT="$tmp/dash" run --work -w tolmera)
check "--work -w is the folder -w" [ -f "$tmp/-w/mtoolsrc" ]
out=$(XDG_STATE_HOME=-rf run tolmera 2>&1)
check "a relative XDG_STATE_HOME refused with status 2: $out" [ $? -eq 2 ]
check "... named in the message" contains "$out" "XDG_STATE_HOME is not an absolute path (-rf)"
for odd in 'quote"d' 'dollar$HOME' 'back\slash' $'new\nline' 'tilde~' 'paren(s)'; do
    out=$(run --work "$tmp/$odd" tolmera 2>&1)
    check "work folder ${odd@Q}: refused with status 1: $out" [ $? -eq 1 ]
    check "work folder ${odd@Q}: nothing made" [ ! -e "$tmp/$odd" ]
    check "work folder ${odd@Q}: the message says why" contains "$out" "name another with --work"
done
# With both drives given the map names no file in the work folder: any name serves.
truncate -s 1228800 "$tmp/own-a.img"; truncate -s 1474560 "$tmp/own-b.img"
for odd in 'quote"d' 'dollar$HOME' 'back\slash' $'new\nline'; do
    rm -f "$tmp/odd-env"
    OUT="$tmp/odd-env" run --work "$tmp/$odd" --drive-a "$tmp/own-a.img" --drive-b "$tmp/own-b.img" tolmera >/dev/null
    check "work folder ${odd@Q} with both drives given: runs" grep -qF "C=$tmp/$odd/drive-c" "$tmp/odd-env"
done
# Names mtools takes as they are: formatted through the map, the very file.
odd="$tmp/it's #1; a&b é"
OUT="$tmp/odd-env" ACT='"$COMSPEC" /C "FORMAT B:/U/F:720 < C:\KELTRO.DAT > NUL"' run --work "$odd" tolmera >/dev/null
check "work folder with blank, quote, #, ;, & and é: B: formatted there" [ "$(stat -c %s "$odd/b.img" 2>/dev/null)" = 737280 ]

# --- Closed standard descriptors: the work folder must not become the edition's input.
OUT="$tmp/closed" ACT='ls -l /proc/$$/fd/ > "$OUT.fds"' run --work "$tmp/w-closed" tolmera <&- >&- 2>&-
check "with 0-2 closed the edition starts" [ -s "$tmp/closed" ]
check "... and its 0 is /dev/null, not a folder of the launcher's" grep -q ' 0 -> /dev/null' "$tmp/closed.fds"
check "... and it holds no descriptor of the work folder (the lock stays the launcher's)" bash -c "! grep -q -- '-> $tmp/w-closed' '$tmp/closed.fds'"

# --- Signals: the edition never outlives the launcher.
for sig in TERM HUP KILL; do
    rm -f "$tmp/sig-env"
    HOLD="$tmp/never" OUT="$tmp/sig-env" "$launcher" --programs "$tmp/progs" --work "$tmp/w-sig-$sig" tolmera &
    pid=$!
    for _ in $(seq 3000); do [ -s "$tmp/sig-env" ] && break; sleep 0.01; done
    child=$(sed -n 's/^pid=//p' "$tmp/sig-env")
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    gone=no
    for _ in $(seq 3000); do kill -0 "$child" 2>/dev/null || { gone=yes; break; }; sleep 0.01; done
    check "SIGHUP/SIGTERM/SIGKILL to the launcher: SIG$sig ends the edition too (waited 30 s)" [ "$gone" = yes ]
    [ "$sig" = KILL ] || check "the launcher ends by SIG$sig (status $status)" [ "$status" -eq $((128 + $(kill -l "$sig"))) ]
done

# --- An edition killed outright cannot end its commands: the launcher ends what it left, the
# commands' own process groups included.
rm -f "$tmp/sig-env" "$tmp/left.pid"
ACT="setsid sleep 1000 & echo \$! > '$tmp/left.pid'; sleep 1000 & wait" OUT="$tmp/sig-env" \
    "$launcher" --programs "$tmp/progs" --work "$tmp/w-left" tolmera &
pid=$!
for _ in $(seq 3000); do [ -s "$tmp/left.pid" ] && [ -s "$tmp/sig-env" ] && break; sleep 0.01; done
edition=$(sed -n 's/^pid=//p' "$tmp/sig-env")
left=$(cat "$tmp/left.pid")
check "the edition's command started (waited 30 s)" kill -0 "$left"
kill -KILL "$edition"
wait "$pid"
gone=no
for _ in $(seq 3000); do kill -0 "$left" 2>/dev/null || { gone=yes; break; }; sleep 0.01; done
check "SIGKILL to the edition: the command it left in a group of its own ends too (waited 30 s)" [ "$gone" = yes ]
[ "$gone" = yes ] || kill -KILL "$left" 2>/dev/null

if [ "$failures" -eq 0 ]; then echo "launcher safety: all checks passed"; exit 0; fi
exit 1
