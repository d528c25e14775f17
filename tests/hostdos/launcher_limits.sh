#!/usr/bin/env bash
# The launcher at the host's limits and with diskettes it must not take: a file size limit,
# what a killed start left behind, one diskette for two drives, a hard-linked image, every
# image size FORMAT takes, names that are not ASCII. The editions are stand-ins that write
# down that they started.
#     launcher_limits.sh LAUNCHER
set -u
launcher=$1
. "$(dirname "$0")/checks.sh"
standins <<'STANDIN'
#!/bin/sh
echo started > "${OUT:-/dev/null}"
STANDIN
run() { OUT="$tmp/ran" "$launcher" --programs "$tmp/progs" "$@"; }
listing() { (cd "$1" && find . -printf '%p %y %s %m\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort); }

# --- A file size limit: the image that does not fit is reported as the host's fault, not a
# silent death; nothing the start made is left, no unfinished file either. tolmera's A: is
# 1.2 MB and its B: 1.44 MB, so 1000 KB stops at a.img and 1300 KB at b.img.
for case in "1000 a.img" "1300 b.img"; do
    set -- $case
    w="$tmp/limit-$1"
    mkdir -p "$w/drive-c" && chmod 700 "$w" "$w/drive-c"
    before=$(listing "$w")
    rm -f "$tmp/ran"
    out=$(ulimit -f "$1"; run --work "$w" tolmera 2>&1)
    status=$?
    check "ulimit -f $1: status 1, not $status: $out" [ "$status" -eq 1 ]
    check "ulimit -f $1: the message: $out" [ "$out" = "keltro-run: cannot make $2: File too large" ]
    check "ulimit -f $1: the edition did not start" [ ! -e "$tmp/ran" ]
    check "ulimit -f $1: the work folder as it was: $(ls -A "$w")" [ "$(listing "$w")" = "$before" ]
done
w="$tmp/limit-1000"
run --work "$w" tolmera
check "without the limit the same folder serves" [ "$(stat -c %s "$w/a.img" "$w/b.img" | tr '\n' ' ')" = "1228800 1474560 " ]

# --- What a killed start left (".NAME.partial-XXXXXX", its own, unlocked) goes at the next
# start; a name of another form (a user's ".a.img.backup"), a link, a file a living process
# holds locked and FORMAT's own unfinished image stay.
w="$tmp/leftovers"
mkdir -p "$w/drive-c" && chmod 700 "$w" "$w/drive-c"
echo "victim" > "$tmp/victim"
for name in .a.img.partial-k1x2z3 .b.img.partial-000000 .mtoolsrc.partial-abcdef .keltro-run.pid.partial-qwerty drive-c/.KELTRO.DAT.partial-zzzzzz; do
    echo partial > "$w/$name"
done
for name in .a.img.backup .a.img.partial-short .a.img.partial-toolong .a.img.formatting-abc123 .b.img.partial-; do echo keep > "$w/$name"; done
ln -s "$tmp/victim" "$w/.b.img.partial-link00"
echo held > "$w/.a.img.partial-held00"
exec 9<"$w/.a.img.partial-held00"
flock 9
run --work "$w" tolmera
exec 9<&-
left=$(cd "$w" && ls -A . drive-c | tr '\n' ' ')
for name in .a.img.partial-k1x2z3 .b.img.partial-000000 .mtoolsrc.partial-abcdef .keltro-run.pid.partial-qwerty drive-c/.KELTRO.DAT.partial-zzzzzz; do
    check "the leftover $name removed: $left" [ ! -e "$w/$name" ]
done
for name in .a.img.backup .a.img.partial-short .a.img.partial-toolong .a.img.formatting-abc123 .b.img.partial- .b.img.partial-link00 .a.img.partial-held00; do
    check "$name kept" [ -e "$w/$name" ] || [ -L "$w/$name" ]
done
check "the link's target untouched" [ "$(cat "$tmp/victim")" = victim ]

# --- One diskette for two drives, or an image with two names: refused before anything is
# written. FORMAT renames each new diskette over one name, so a second name would keep the
# old one.
w="$tmp/shared"
run --work "$w" tolmera
truncate -s 1474560 "$tmp/one.img"
ln -s "$tmp/one.img" "$tmp/link-to-one.img"
truncate -s 1474560 "$tmp/two-names.img"
ln "$tmp/two-names.img" "$tmp/other-name.img"
while read -r what words args; do
    eval "set -- $args"
    before=$(listing "$w"; md5sum "$tmp/one.img" "$tmp/two-names.img")
    rm -f "$tmp/ran"
    out=$(run --work "$w" "$@" 2>&1)
    status=$?
    check "$what: refused with status 1, not $status: $out" [ "$status" -eq 1 ]
    check "$what: says why: $out" contains "$out" "${words//_/ }"
    check "$what: the edition did not start" [ ! -e "$tmp/ran" ]
    check "$what: nothing changed" [ "$(listing "$w"; md5sum "$tmp/one.img" "$tmp/two-names.img")" = "$before" ]
done <<CASES
one-file-twice are_the_same_diskette --drive-a "$tmp/one.img" --drive-b "$tmp/one.img" varnisk
a-file-and-a-link-to-it are_the_same_diskette --drive-a "$tmp/one.img" --drive-b "$tmp/link-to-one.img" varnisk
the-work-folder's-A:-as-B: are_the_same_diskette --drive-b "$w/a.img" tolmera
a-hard-linked-image has_2_names_(hard_links) --drive-b "$tmp/two-names.img" tolmera
CASES
ln "$w/b.img" "$tmp/b-elsewhere.img"
out=$(run --work "$w" tolmera 2>&1)
check "a work image with a second name: refused: $out" contains "$out" "$w/b.img, has 2 names (hard links)"
rm "$tmp/b-elsewhere.img"

# --- Every image size FORMAT takes; a name in UTF-8 shown as text, a control character never.
for kb in 160 180 320 360 720 1200 1440 2880; do
    truncate -s $((kb * 1024)) "$tmp/size-$kb.img"
    rm -f "$tmp/ran"
    run --work "$tmp/sizes" --drive-a "$tmp/size-$kb.img" pyrdex >/dev/null
    check "a $kb KB image is a diskette" [ -e "$tmp/ran" ]
done
(cd "$tmp" && run --work sizes --drive-a size-1440.img pyrdex)
check "a relative --drive-a is taken in the folder it was typed in" grep -qxF "drive a: file=\"$tmp/size-1440.img\"" "$tmp/sizes/mtoolsrc"
truncate -s 1000 "$tmp/café.img"
out=$(run --work "$tmp/sizes" --drive-a "$tmp/café.img" pyrdex 2>&1)
check "UTF-8 in a name shown as text: $out" contains "$out" "$tmp/café.img is 1000 bytes, not a diskette image"
evil=$tmp/$'ev\e]0;x\ail'.img
truncate -s 1000 "$evil"
out=$(run --work "$tmp/sizes" --drive-a "$evil" pyrdex 2>&1)
check "a control character in a name shown as ?: $out" contains "$out" "$tmp/ev?]0;x?il.img is 1000 bytes"
odd=$tmp/$'\e[2J'café
out=$("$launcher" --programs "$odd" --work "$tmp/sizes" pyrdex 2>&1)
check "every message through the one filter: $out" contains "$out" "(looked for $tmp/?[2Jcafé/pyrdex)"
check "... no escape byte reaches the terminal" bash -c "! grep -q $'\033' <<<\"\$1\"" _ "$out"

if [ "$failures" -eq 0 ]; then echo "launcher limits: all checks passed"; exit 0; fi
exit 1
