#!/usr/bin/env bash
# ./run in a tree of its own with a stand-in cmake and launcher: what it hands the launcher
# and where, the build's progress on one updating line (in tmux), and the log of a failed
# build.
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
mkdir -p "$tree/tools" "$tree/build/host/hostdos" "$tmp/bin" "$tmp/elsewhere"
cp "$script" "$tree/run"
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
# The launcher writes down the folder it was started in, then what it was given, a line each.
printf '#!/bin/sh\n{ pwd; printf "%%s\\n" "$@"; } > "%s/launched"\n' "$tmp" > "$tree/build/host/hostdos/keltro-run"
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

# --- Every argument reaches the launcher as typed, in order, and the launcher runs in the
# folder ./run was typed in: a relative path means what the user meant. The launcher, not
# ./run, judges them (an unknown option or edition included).
while IFS='|' read -r what args; do
    eval "set -- $args"
    rm -f "$tmp/launched"
    (cd "$tmp/elsewhere" && ../tree/run "$@" </dev/null >/dev/null 2>&1)
    want=$(printf '%s\n' "$tmp/elsewhere" "$@")
    check "$what: passed on as typed, from the folder typed in: $(cat "$tmp/launched" 2>/dev/null)" [ "$(cat "$tmp/launched" 2>/dev/null)" = "$want" ]
done <<'CASES'
relative paths|--drive-a rel.img --work w --mtoolsrc ../rc tolmera
a DOS name|--drive-b=b.img TOLMERA.COM
words with blanks and dashes|--work "my w" -- -odd
what the launcher refuses|--bogus 'not an edition'
its help|--help
nothing at all|
CASES
check "the build is of everything the install takes" grep -q -- "--build --preset host --target host_programs" "$tmp/cmake-calls"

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
