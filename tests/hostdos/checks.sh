# What every shell test here starts with: a temporary folder removed at the end, and checks
# that count their failures instead of stopping at the first. Sourced.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
check() {  # check "what" command...
    local what=$1; shift
    if "$@"; then :; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
contains() { grep -qF -- "$2" <<<"$1"; }

# The launcher's tests run stand-ins for the editions, so they need no real program: one per
# edition of the build (KELTRO_EDITIONS="keltro=KELTRO ..."), each the script read from
# standard input, in $tmp/progs for the launcher's --programs.
standins() {
    [ -n "${KELTRO_EDITIONS:-}" ] || { echo "KELTRO_EDITIONS (the build's editions, \"keltro=KELTRO ...\") is not set"; exit 1; }
    local script pair
    script=$(cat)
    mkdir "$tmp/progs"
    for pair in $KELTRO_EDITIONS; do
        printf '%s\n' "$script" > "$tmp/progs/${pair%%=*}"
        chmod +x "$tmp/progs/${pair%%=*}"
    done
}
