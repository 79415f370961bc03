#!/usr/bin/env bash
# Sets up the machine, builds and runs every test: the suite in release and under
# address/undefined sanitizers, the thread tests under the thread sanitizer, and each
# fuzzer briefly on its seed corpus (a smoke run: the long runs are done outside CI).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

echo "== format"
scripts/check-format.sh

jobs=$(nproc)
fuzz_seconds="${KORVANE_FUZZ_SECONDS:-10}"

echo "== release"
scripts/build.sh release
ctest --preset release -j "$jobs"

echo "== asan"
scripts/build.sh asan
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
  ctest --preset asan -j "$jobs"

echo "== tsan (thread tests)"
scripts/build.sh tsan unit_platform unit_app unit_sound
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --preset tsan -j "$jobs" -L 'unit_platform|unit_app|unit_sound'

if [ -n "$(ls tests/fuzz/*.cpp 2>/dev/null)" ]; then
  echo "== fuzz (${fuzz_seconds} s each)"
  scripts/build.sh fuzz fuzzers
  for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    name=${name#fuzz_}
    corpus="tests/fuzz/corpus/$name"
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "-- $name"
    "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$work" 2>&1 | tail -n 3
    rm -rf "$work"
  done
fi
echo "All test stages passed."
