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
