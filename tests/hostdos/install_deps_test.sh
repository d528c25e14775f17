#!/usr/bin/env bash
# tools/install-deps with stand-ins for dpkg-query, id and apt-get: which set it looks at,
# what it says to an ordinary user, what it installs as root, and a package list it cannot
# read. Then the real package list: every line of it is read.
#     install_deps_test.sh SOURCE-TREE
set -u
source_tree=$1
. "$(dirname "$0")/checks.sh"

mkdir -p "$tmp/tools" "$tmp/bin"
cp "$source_tree/tools/install-deps" "$tmp/tools/"
cat > "$tmp/tools/packages.txt" <<'LIST'
# a comment, and a blank line

run    cmake
run    mtools
test   tmux
test   dosbox
LIST
# MISSING: the packages dpkg-query does not know; FAKE_UID: who id says we are.
cat > "$tmp/bin/dpkg-query" <<'STANDIN'
#!/bin/sh
for a; do pkg=$a; done  # the package is the last argument
for p in $MISSING; do [ "$p" = "$pkg" ] && exit 1; done
printf 'install ok installed'
STANDIN
cat > "$tmp/bin/id" <<'STANDIN'
#!/bin/sh
echo "$FAKE_UID"
STANDIN
cat > "$tmp/bin/apt-get" <<STANDIN
#!/bin/sh
echo "\$*" >> "$tmp/apt-calls"
STANDIN
chmod +x "$tmp/bin/"*
deps() { PATH="$tmp/bin:$PATH" "$tmp/tools/install-deps" "$@"; }

# set, missing, uid | status, what it says (one fragment), what apt-get installs ('-': not run)
while IFS='|' read -r set missing uid status said installed; do
    rm -f "$tmp/apt-calls"
    out=$(MISSING="$missing" FAKE_UID=$uid deps $set 2>&1)
    code=$?
    what="install-deps $set, missing '$missing', uid $uid"
    check "$what: status $code, not $status" [ "$code" = "$status" ]
    check "$what: says '$said': $out" contains "$out" "$said"
    if [ "$installed" = - ]; then
        check "$what: apt-get not run" [ ! -e "$tmp/apt-calls" ]
    else
        check "$what: installs $installed: $(cat "$tmp/apt-calls" 2>/dev/null)" \
            grep -q -- "install .*--no-install-recommends $installed\$" "$tmp/apt-calls"
    fi
done <<'CASES'
run|mtools dosbox|1000|1|missing packages: mtools|-
run|mtools dosbox|1000|1|install them with: sudo apt-get install mtools|-
test|mtools dosbox|1000|1|install them with: sudo apt-get install mtools dosbox|-
|tmux|1000|1|sudo apt-get install tmux|-
run|tmux|1000|0||-
run|cmake mtools|0|0|installing: cmake mtools|cmake mtools
test|dosbox|0|0|installing: dosbox|dosbox
run||1000|0||-
CASES

out=$(MISSING= FAKE_UID=1000 deps run 2>&1)
check "nothing missing: nothing said: $out" [ -z "$out" ]
out=$(MISSING= FAKE_UID=1000 deps all 2>&1)
check "an unknown set: status 2 and the usage: $out" [ $? -eq 2 ] && check "the usage" contains "$out" "usage: tools/install-deps [run|test]"

# A line of the list it cannot read stops it, named, rather than leaving a package out.
for line in "tests tmux" "run" "run tmux dosbox"; do
    printf '%s\n' "$line" >> "$tmp/tools/packages.txt"
    out=$(MISSING= FAKE_UID=1000 deps test 2>&1)
    check "the line '$line': status 2: $out" [ $? -eq 2 ]
    check "the line '$line' named: $out" contains "$out" "tools/packages.txt: '$line"
    sed -i '$d' "$tmp/tools/packages.txt"
done

# The real list reads whole for both sets, and the run set is a part of it.
cp "$source_tree/tools/packages.txt" "$tmp/tools/packages.txt"
all=$(awk '!/^#/ && NF { print $2 }' "$tmp/tools/packages.txt" | tr '\n' ' ')
out=$(MISSING="$all" FAKE_UID=1000 deps test 2>&1)
check "the real list, test set: every package named: $out" contains "$out" "missing packages: ${all% }"
out=$(MISSING="$all" FAKE_UID=1000 deps run 2>&1)
check "the real list, run set: cmake and mtools but no test tool: $out" \
    bash -c 'grep -q "cmake" <<<"$1" && grep -q "mtools" <<<"$1" && ! grep -qE "gtest|dosbox|tmux|lintian" <<<"$1"' - "$out"

if [ "$failures" -eq 0 ]; then echo "install-deps: all checks passed"; exit 0; fi
exit 1
