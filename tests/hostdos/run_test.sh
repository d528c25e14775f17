#!/usr/bin/env bash
# ./run in a tree of its own with a stand-in cmake and launcher: what it hands the launcher
# and where, the build's progress on one updating line (in tmux), and the log of a failed
# build.
#     run_test.sh RUN-SCRIPT
set -u
script=$1
. "$(dirname "$0")/checks.sh"
sock="$tmp/tmux.sock"
trap 'tmux -S "$sock" kill-server 2>/dev/null; rm -rf "$tmp"' EXIT

tree="$tmp/tree"
mkdir -p "$tree/tools" "$tree/build/host/hostdos" "$tmp/bin" "$tmp/elsewhere"
cp "$script" "$tree/run"
touch "$tree/build/host/build.ninja"  # configured already: the build steps come at once
printf '#!/bin/sh\nexit 0\n' > "$tree/tools/install-deps"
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
    "env PATH='$PATH' STEPS='$tmp/steps' '$tree/run' tolmera; sleep 600"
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
