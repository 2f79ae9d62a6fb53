#!/usr/bin/env bash
# A tree without tests, as the package is built: it configures where neither GoogleTest nor
# the toolkit's test module can be found, and it has the programs but no target of the tests.
# Usage: configure_without_tests.sh <source folder>
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "configure_without_tests: $*" >&2; exit 1; }

if ! cmake --preset package -S "$source" -B "$work/tree" \
     -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
     >"$work/configure.log" 2>&1; then
  cat "$work/configure.log" >&2
  fail "the package's tree does not configure without the tests' packages"
fi
targets=$(ninja -C "$work/tree" -t targets all)
# Test programs are named *_tests; the helpers of the runs of the real program may be there.
! grep -E '^tests/.*_tests:' <<<"$targets" || fail "the tree builds the tests above"
[ -z "$(find "$work/tree" -name CTestTestfile.cmake)" ] || fail "the tree has tests for ctest"
for program in run/lomaris tools/lomaris-plan tools/lomaris-settings; do
  grep -q "^$program:" <<<"$targets" || fail "the tree does not build $program"
done
echo "configure_without_tests: the package's tree has the programs and no test"
