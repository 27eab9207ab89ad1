#!/usr/bin/env bash
# Start-up figures of the build: bench_StartupBench.exe starts a test program
# several times under Wine (by default test_framework.exe --gtest_list_tests,
# 10 runs) and reports mean and minimum; then one whole ctest run is timed.
# Extra arguments go to the benchmark, e.g. --runs 20, or --runs 5 followed by
# a program and its arguments. Everything runs as the tests do: under one
# persistent wineserver and one Xvfb server, but for the tests that have a
# display and a prefix of their own (scripts/wine-run-alone).
set -euo pipefail
# Set-up first: which programs env.sh builds depends on the Wine installed.
"$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
configure_and_build

xvfb_pid=""
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

start_xvfb
"$WINESERVER" -p >/dev/null 2>&1 </dev/null
"$WINELOADER" cmd /c exit >/dev/null 2>&1 </dev/null || true   # warm the prefix once

cd "$build/bin"
bench_log="$build/bench-startup.log"
"$WINELOADER" bench_StartupBench.exe "$@" >"$bench_log" 2>&1 </dev/null || true
tr -d '\r' <"$bench_log"

cd "$build"
log="$build/bench-ctest.log"
ctest_rc=0
start=$(date +%s.%N)
ctest --timeout 600 -j"${TEST_JOBS:-$(nproc)}" >"$log" 2>&1 </dev/null || ctest_rc=$?
end=$(date +%s.%N)
ctest_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')

echo
echo "== start-up"
tr -d '\r' <"$bench_log" | grep -E 'runs, mean' || echo "(the benchmark reported no figures; see $bench_log)"
echo "== full test run"
echo "ctest: ${ctest_s} s wall time, exit code ${ctest_rc} (TEST_JOBS=${TEST_JOBS:-2}; log: $log)"
grep -E 'tests passed|tests failed' "$log" || true
