#!/usr/bin/env bash
# The launcher: what it sets up in the work folder and hands to the edition. The edition is
# a stand-in that writes down its environment, so this runs before the programs exist.
set -u
launcher=$1
. "$(dirname "$0")/checks.sh"

standins <<'STANDIN'
#!/bin/sh
{ echo "cwd=$(pwd)"; echo "COMSPEC=$COMSPEC"; echo "MTOOLSRC=$MTOOLSRC"; echo "C=$KELTRO_DRIVE_C"
  echo "A=$KELTRO_CAPACITY_A"; echo "B=${KELTRO_CAPACITY_B-unset}"; echo "PATH=$PATH"
  echo "format=$(command -v format)"; } > "$OUT"
STANDIN

size() { stat -c %s "$1"; }
zero() { [ "$(tr -d '\0' < "$1" | wc -c)" -eq 0 ]; }
has() { grep -qxF -- "$2" "$1"; }

# Each edition's drives.
while read -r edition a b; do
    w="$tmp/w-$edition"
    OUT="$tmp/env-$edition" "$launcher" --work "$w" --programs "$tmp/progs" "$edition"
    check "$edition starts" [ -f "$tmp/env-$edition" ]
    check "$edition A: image" [ "$(size "$w/a.img")" = "$a" ]
    check "$edition A: blank" zero "$w/a.img"
    if [ "$b" = - ]; then
        check "$edition has no B:" [ ! -e "$w/b.img" ]
        check "$edition B: not mapped" bash -c "! grep -q 'drive b:' '$w/mtoolsrc'"
        check "$edition no B: capacity" has "$tmp/env-$edition" "B=unset"
    else
        check "$edition B: image" [ "$(size "$w/b.img")" = "$b" ]
        check "$edition B: blank" zero "$w/b.img"
        check "$edition B: capacity" has "$tmp/env-$edition" "B=$((b / 1024))"
    fi
    check "$edition A: capacity" has "$tmp/env-$edition" "A=$((a / 1024))"
done <<'TABLE'
keltro 1228800 1474560
tolmera 1228800 1474560
keltro-classic-a525 1228800 1474560
varnisk 1474560 1228800
keltro-classic-a35 1474560 1228800
pyrdex 1474560 -
TABLE

# What the edition is handed.
w="$tmp/w-tolmera"
e="$tmp/env-tolmera"
check "cwd is the C: root" has "$e" "cwd=$w/drive-c"
check "C: root" has "$e" "C=$w/drive-c"
check "MTOOLSRC" has "$e" "MTOOLSRC=$w/mtoolsrc"
check "mtoolsrc maps the images" has "$w/mtoolsrc" "drive a: file=\"$w/a.img\""
comspec=$(sed -n 's/^COMSPEC=//p' "$e")
helpers=$(dirname "$comspec")
check "COMSPEC is the interpreter" [ -x "$comspec" ]
check "FORMAT first on PATH, beside the interpreter" has "$e" "format=$helpers/format"
check "PATH starts with the interpreter's folder" grep -qF "PATH=$helpers:" "$e"
check "KELTRO.DAT answers" [ "$(od -An -c "$w/drive-c/KELTRO.DAT" | tr -s ' ')" = " \r \n \r \n N \r \n" ]
check "the interpreter runs the answer file into FORMAT" \
    env MTOOLSRC="$w/mtoolsrc" KELTRO_DRIVE_C="$w/drive-c" KELTRO_CAPACITY_B=1440 PATH="$helpers:$PATH" \
    "$comspec" /C 'FORMAT B:/U/F:720 < C:\KELTRO.DAT > NUL'
check "B: formatted at 720K" [ "$(size "$w/b.img")" = 737280 ]

# Kept between runs: an existing diskette is not replaced.
OUT="$tmp/again" "$launcher" --work "$w" --programs "$tmp/progs" tolmera
check "images kept between runs" [ "$(size "$w/b.img")" = 737280 ]

# Real drives: the user's own mtools configuration, no images.
echo 'drive a: file="/dev/fd0"' > "$tmp/real.rc"
OUT="$tmp/env-real" "$launcher" --work "$tmp/w-real" --mtoolsrc "$tmp/real.rc" --programs "$tmp/progs" pyrdex
check "own MTOOLSRC used" has "$tmp/env-real" "MTOOLSRC=$tmp/real.rc"
check "no images with own MTOOLSRC" [ ! -e "$tmp/w-real/a.img" ]

# The default work folder is under the state directory.
OUT="$tmp/env-default" XDG_STATE_HOME="$tmp/state" "$launcher" --programs "$tmp/progs" varnisk
check "default work folder" [ -f "$tmp/state/keltro/a.img" ]

# Relative folders are taken from where the launcher was started.
(cd "$tmp" && OUT="$tmp/env-rel" "$launcher" --work w-rel --programs progs tolmera)
check "relative --work and --programs" has "$tmp/env-rel" "cwd=$tmp/w-rel/drive-c"

# Refusals.
check "--help" bash -c "'$launcher' --help | grep -q 'MTOOLSRC'"
"$launcher" nosuch >/dev/null 2>&1
check "unknown edition" [ $? -eq 2 ]
"$launcher" --work "$tmp/w-x" --programs "$tmp/nowhere" tolmera >/dev/null 2>&1
check "missing program" [ $? -eq 1 ]

if [ "$failures" -eq 0 ]; then echo "launcher: all checks passed"; exit 0; fi
exit 1
