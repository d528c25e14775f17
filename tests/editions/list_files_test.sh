#!/usr/bin/env bash
# An edition added to cmake/editions.cmake without its table or its main file stops the
# configuration naming the missing file; with both, the configuration gets past the editions.
# Configures a copy of the folders the top CMakeLists.txt adds up to editions/.
#     list_files_test.sh SOURCE-TREE
set -u
source_tree=$1
. "$(dirname "$(readlink -f "$0")")/../hostdos/checks.sh"

tree="$tmp/tree"
mkdir "$tree"
cp "$source_tree/CMakeLists.txt" "$tree/"
cp -r "$source_tree/cmake" "$source_tree/console" "$source_tree/system" "$source_tree/engine" \
    "$source_tree/editions" "$tree/"
sed -i 's/^)$/  trial  TRIAL  trial  trialTable  1440  0\n)/' "$tree/cmake/editions.cmake"
configure() { rm -rf "$tree/b"; cmake -S "$tree" -B "$tree/b" 2>&1; }

out=$(configure)
check "no table: the configuration fails" [ $? -ne 0 ]
check "no table: editions/trial.cpp named: $out" contains "$out" "editions/trial.cpp is missing"

cp "$tree/editions/tolmera.cpp" "$tree/editions/trial.cpp"
out=$(configure)
check "no main file: the configuration fails" [ $? -ne 0 ]
check "no main file: editions/main/trial.cpp named: $out" contains "$out" "editions/main/trial.cpp is missing"

cp "$tree/editions/main/tolmera.cpp" "$tree/editions/main/trial.cpp"
out=$(configure)
check "both there: nothing of the editions' files is missing: $out" bash -c '! grep -q "is missing" <<<"$1"' - "$out"
check "both there: the configuration gets past editions/: $out" bash -c '! grep -q "editions/CMakeLists.txt" <<<"$1"' - "$out"

if [ "$failures" -eq 0 ]; then echo "list files: all checks passed"; exit 0; fi
exit 1
