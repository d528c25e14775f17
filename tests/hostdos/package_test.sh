#!/usr/bin/env bash
# The release: cmake --install puts everything in its place, and cpack makes a .deb that
# depends on mtools and holds those files.
set -u
build=$1
shift
programs=("$@")  # the edition programs this build has
. "$(dirname "$0")/checks.sh"

cmake --install "$build" --prefix "$tmp/usr" >"$tmp/install.log" 2>&1
check "cmake --install" [ $? -eq 0 ]
for f in bin/keltro-run libexec/keltro/command libexec/keltro/format; do
    check "installed executable $f" [ -x "$tmp/usr/$f" ]
done
check "installed answer file" [ -f "$tmp/usr/share/keltro/KELTRO.DAT" ]
check "installed man page" [ -f "$tmp/usr/share/man/man1/keltro-run.1.gz" ]
check "the programs' man page" [ -f "$tmp/usr/share/man/man1/keltro.1.gz" ]
for p in "${programs[@]}"; do check "man page for $p" [ -e "$tmp/usr/share/man/man1/$p.1.gz" ]; done
for p in "${programs[@]}"; do
    check "installed program $p, bare, where the launcher finds it" [ -x "$tmp/usr/libexec/keltro/$p" ] && [ ! -L "$tmp/usr/libexec/keltro/$p" ]
    check "the name $p on PATH is the launcher" [ "$(readlink "$tmp/usr/bin/$p")" = keltro-run ]
done
command -v man >/dev/null && check "man page renders" bash -c "MANWIDTH=80 man -l '$tmp/usr/share/man/man1/keltro-run.1.gz' 2>/dev/null | grep -q 'KELTRO_SYSTEM_FILES'"

# The installed launcher finds its helpers and the answer file from where it was installed;
# a stand-in edition writes down the interpreter it was given.
mkdir "$tmp/standin"
printf '#!/bin/sh\necho "$COMSPEC" > "$OUT"\n' > "$tmp/standin/tolmera"
chmod +x "$tmp/standin/tolmera"
OUT="$tmp/comspec" "$tmp/usr/bin/keltro-run" --work "$tmp/work" --programs "$tmp/standin" tolmera
check "installed launcher uses the installed interpreter" [ "$(cat "$tmp/comspec" 2>/dev/null)" = "$tmp/usr/libexec/keltro/command" ]
check "installed launcher copies the answer file" cmp -s "$tmp/work/drive-c/KELTRO.DAT" "$tmp/usr/share/keltro/KELTRO.DAT"
# The name a user types starts that edition, the bare program from libexec, in its floppy
# world; options go with it. (The installed tolmera is this copy's own: a stand-in is put there.)
printf '#!/bin/sh\necho "$0 $COMSPEC $MTOOLSRC" > "$OUT"\n' > "$tmp/usr/libexec/keltro/tolmera"
rm -f "$tmp/comspec"
OUT="$tmp/comspec" "$tmp/usr/bin/tolmera" --work "$tmp/work-by-name"
check "the installed name tolmera starts libexec's tolmera in its world: $(cat "$tmp/comspec" 2>/dev/null)" \
    [ "$(cat "$tmp/comspec" 2>/dev/null)" = "$tmp/usr/libexec/keltro/tolmera $tmp/usr/libexec/keltro/command $tmp/work-by-name/mtoolsrc" ]
out=$("$tmp/usr/bin/tolmera" --work "$tmp/work-by-name" varnisk 2>&1)
check "the installed name tolmera takes no other edition: $out" contains "$out" "one edition at a time"
OUT="$tmp/comspec" "$tmp/usr/bin/keltro-run" --work "$tmp/work-by-name" TOLMERA
check "keltro-run EDITION keeps working" grep -qF "$tmp/usr/libexec/keltro/tolmera " "$tmp/comspec"

(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1)
check "cpack -G DEB" [ $? -eq 0 ]
deb=$(ls "$tmp"/pkg/*.deb 2>/dev/null | head -1)
check "a .deb was made" [ -n "$deb" ]
if [ -n "$deb" ]; then
    info=$(dpkg-deb -I "$deb")
    check "depends on mtools" bash -c "grep -E '^ Depends:.*\\bmtools\\b' <<<\"\$1\" >/dev/null" _ "$info"
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/keltro-run ./usr/libexec/keltro/command ./usr/libexec/keltro/format \
             ./usr/share/keltro/KELTRO.DAT ./usr/share/man/man1/keltro-run.1.gz \
             ./usr/share/doc/keltro/copyright ./usr/share/doc/keltro/changelog.gz; do
        check "package holds $f" grep -qF " $f" <<<"$contents"
    done
    for p in "${programs[@]}"; do
        check "package holds $p" grep -qF " ./usr/libexec/keltro/$p" <<<"$contents"
        check "package holds the name $p, a link to the launcher" grep -qF " ./usr/bin/$p -> keltro-run" <<<"$contents"
    done
    check "recommends fdutils and ufiformat" bash -c "grep -E '^ Recommends: fdutils, ufiformat' <<<\"\$1\" >/dev/null" _ "$info"
    # Debian's own package checker: no error and no warning.
    if command -v lintian >/dev/null; then
        # lintian leaves a cache folder in TMPDIR: let it be this test's own, removed at the end.
        TMPDIR="$tmp" lintian "$deb" >"$tmp/lintian.txt" 2>&1
        check "lintian: no E: or W: line" bash -c "! grep -E '^[EW]: ' '$tmp/lintian.txt'"
        grep -E '^[EW]: ' "$tmp/lintian.txt"
    else
        echo "lintian is not installed (tools/install-deps brings it): the package's lint is not checked"
    fi
fi
if [ "$failures" -ne 0 ]; then cat "$tmp/cpack.log"; exit 1; fi
echo "package: all checks passed"
