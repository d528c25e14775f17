#!/usr/bin/env bash
# ./run in a tree of its own with a stand-in cmake and launcher: the names it takes and
# refuses, what it hands the launcher, the build's progress on one updating line (in tmux),
# and the log of a failed build.
#     run_test.sh RUN-SCRIPT
set -u
script=$1
. "$(dirname "$0")/checks.sh"
sock="$tmp/tmux.sock"
# The tmux server and all it starts carry this mark in their environment, so the end of the
# test finds them all: a server's end hangs up only its panes' session leaders, and an orphan
# of a pane's shell would live on.
export KELTRO_TEST_CASE=$tmp
end_marked() {
    local p v
    tmux -S "$sock" kill-server 2>/dev/null
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" = "$BASHPID" ] && continue
        while IFS= read -r -d '' v; do
            [ "$v" = "KELTRO_TEST_CASE=$tmp" ] && { kill -9 "${p#/proc/}"; break; }
        done 2>/dev/null < "$p/environ"
    done 2>/dev/null
}
trap 'end_marked; rm -rf "$tmp"' EXIT
# A ctest timeout kills this script without running its trap: a watcher outside its process
# tree, unmarked itself, does the same once the script is gone.
export -f end_marked
env -u KELTRO_TEST_CASE owner=$$ sock="$sock" tmp="$tmp" setsid -f bash -c \
    'while kill -0 "$owner" 2>/dev/null; do sleep 0.5; done; end_marked; rm -rf "$tmp"' </dev/null >/dev/null 2>&1

tree="$tmp/tree"
mkdir -p "$tree/tools" "$tree/cmake" "$tree/build/host/hostdos" "$tmp/bin"
# ./run with the list of editions it reads and the reader of that list.
source_tree=$(dirname "$script")
cp "$script" "$tree/run"
cp "$source_tree/tools/edition-list" "$tree/tools/"
cp "$source_tree/cmake/editions.cmake" "$tree/cmake/"
touch "$tree/build/host/build.ninja"  # configured already: the build steps come at once
# The package check writes down the set it was asked for; MISSING: the packages it is to
# find missing, as for an ordinary user (it names them and fails).
cat > "$tree/tools/install-deps" <<EOF2
#!/bin/sh
echo "\$*" >> "$tmp/install-deps-calls"
[ -z "\$MISSING" ] && exit 0
echo "missing packages: \$MISSING" >&2
echo "install them with: sudo apt-get install \$MISSING" >&2
exit 1
EOF2
# The launcher writes down what it was given.
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/launched"\n' "$tmp" > "$tree/build/host/hostdos/keltro-run"
# cmake: records its arguments; a build prints ninja-like steps, each after the file
# $STEPS/N appears when STEPS is set, and fails when FAIL is set.
cat > "$tmp/bin/cmake" <<EOF2
#!/bin/bash
echo "\$*" >> "$tmp/cmake-calls"
[ "\$1" = --build ] || { echo "-- Configuring done"; exit 0; }
for n in 1 2 3; do
    if [ -n "\${STEPS:-}" ]; then
        for _ in \$(seq 3000); do [ -e "\$STEPS/\$n" ] && break; sleep 0.01; done
    fi
    echo "[\$n/3] Building CXX object step\$n.cpp.o"
done
if [ -n "\${FAIL:-}" ]; then echo "step3.cpp:1: error: a made-up failure"; exit 1; fi
exit 0
EOF2
chmod +x "$tree/tools/install-deps" "$tree/build/host/hostdos/keltro-run" "$tmp/bin/cmake"
export PATH="$tmp/bin:$PATH"

# --- Names in any case, DOS names with or without .COM; options passed on in order.
while read -r typed edition; do
    rm -f "$tmp/launched"
    "$tree/run" --work "$tmp/w" --drive-b "$tmp/b.img" "$typed" </dev/null >/dev/null 2>&1
    check "'$typed' starts $edition" [ "$(cat "$tmp/launched" 2>/dev/null | tr '\n' ' ')" = "--work $tmp/w --drive-b $tmp/b.img $edition " ]
done <<'NAMES'
tolmera tolmera
TOLMERA tolmera
tolmera.COM tolmera
KELTA35 keltro-classic-a35
kelt525.com keltro-classic-a525
Keltro-Classic-A525 keltro-classic-a525
PYRDEX.COM pyrdex
NAMES
rm -f "$tmp/cmake-calls"
# What an unknown name is answered with: every edition of the build's list, in its order.
names=$(awk '{ printf "%s%s", sep, $1; sep = " " }' <<<"$("$tree/tools/edition-list")")
dos_names=$(awk '{ printf "%s%s", sep, $2; sep = ", " }' <<<"$("$tree/tools/edition-list")")
for typed in tolmeraa kelta35.exe .com; do
    out=$("$tree/run" "$typed" 2>&1 </dev/null)
    check "'$typed': status 2" [ $? -eq 2 ]
    check "'$typed' named, the editions listed: $out" contains "$out" "unknown edition '$typed'; the editions are $names"
done
check "the DOS names listed too: $out" contains "$out" "(or their DOS names $dos_names)"
check "an unknown name builds nothing" [ ! -e "$tmp/cmake-calls" ]

# --- A list it cannot read stops it before any build, naming the line; no edition is lost
# quietly.
cp -r "$tree" "$tmp/bad-tree"
sed -i 's/^\( *pyrdex *PYRDEX\) .*/\1 pyrdex/' "$tmp/bad-tree/cmake/editions.cmake"
out=$("$tmp/bad-tree/run" tolmera 2>&1 </dev/null)
check "a malformed list: status not 0" [ $? -ne 0 ]
check "a malformed list: the line named: $out" contains "$out" "editions.cmake: line "
check "a malformed list builds and starts nothing" [ ! -e "$tmp/cmake-calls" ]
"$tree/run" KELTA35 </dev/null >/dev/null 2>&1
check "the build is of that edition" grep -q -- "--target keltro-classic-a35 keltro_run" "$tmp/cmake-calls"

# --- Missing packages: named with the command that installs them, and no word of a build.
rm -f "$tmp/launched" "$tmp/cmake-calls" "$tmp/install-deps-calls"
out=$(MISSING="mtools g++" "$tree/run" tolmera 2>&1 </dev/null)
check "missing packages: status 1" [ $? -eq 1 ]
check "missing packages named: $out" contains "$out" "missing packages: mtools g++"
check "missing packages: the apt-get line: $out" contains "$out" "sudo apt-get install mtools g++"
check "missing packages: no word of a build: $out" bash -c "! grep -qi build <<<\"\$1\"" - "$out"
check "missing packages: nothing configured or built" [ ! -e "$tmp/cmake-calls" ]
check "missing packages: nothing started" [ ! -e "$tmp/launched" ]
check "./run asks for the packages of the host programs only" [ "$(cat "$tmp/install-deps-calls")" = run ]

# --- A failed build shows its log and starts nothing.
rm -f "$tmp/launched"
out=$(FAIL=1 "$tree/run" tolmera 2>&1 </dev/null)
check "a failed build: status 1" [ $? -eq 1 ]
check "a failed build shows its log: $out" contains "$out" "step3.cpp:1: error: a made-up failure"
check "a failed build starts nothing" [ ! -e "$tmp/launched" ]

# --- In a terminal: a notice at once, then each step on the same line.
rm -f "$tmp/launched"
mkdir "$tmp/steps"
tmux -S "$sock" -f /dev/null new-session -d -x 80 -y 25 \
    "env PATH='$PATH' STEPS='$tmp/steps' '$tree/run' tolmera; exec sleep 600"
screen() { tmux -S "$sock" capture-pane -p; }
wait_for() {  # wait_for TEXT: true once the screen shows it (30 s at most)
    for _ in $(seq 600); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
    echo "waited 30 s for '$1'; the screen was:"; screen; return 1
}
check "the notice before the build has printed anything" wait_for "Building the host programs in build/host"
touch "$tmp/steps/1"
check "step 1 shown" wait_for "building: [1/3] Building CXX object step1.cpp.o"
touch "$tmp/steps/2"
check "step 2 shown" wait_for "building: [2/3] Building CXX object step2.cpp.o"
check "on the same line: step 1 gone" bash -c "! tmux -S '$sock' capture-pane -p | grep -qF '[1/3]'"
check "one line of progress" [ "$(screen | grep -c 'building:')" = 1 ]
touch "$tmp/steps/3"
for _ in $(seq 600); do [ -e "$tmp/launched" ] && break; sleep 0.05; done
check "after the build the launcher starts (waited 30 s)" [ -e "$tmp/launched" ]

if [ "$failures" -eq 0 ]; then echo "run: all checks passed"; exit 0; fi
exit 1
