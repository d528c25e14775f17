#!/usr/bin/env bash
# Figures of the host programs on a real pseudo-terminal of 80x25 (not tests; budgets in the
# design notes): bytes written for tolmera's first menu frame, for one wrong key and for the
# exit; the time from exec to a complete first frame; CPU and wake-ups while waiting 5 s for a
# key. Builds the programs first.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps
[ -f build/host/build.ninja ] || cmake --preset host >/dev/null
cmake --build --preset host --target tolmera keltro >/dev/null
exec python3 bench/host_bench.py build/host/bin "$@"
