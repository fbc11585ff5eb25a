#!/usr/bin/env bash
# Installs what is missing, builds Tavri with its tests and benchmarks, and
# runs every test: once in a normal build, and once more in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (the real-audio and
# end-to-end tests run in the normal build only).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh" test

echo "== Build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"

echo "== Build with sanitizers"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTAVRI_SANITIZE=ON -DTAVRI_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"

status=0
echo "== Tests with sanitizers"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" -LE "realaudio|e2e" || status=1

echo "== Tests"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" || status=1
exit $status
