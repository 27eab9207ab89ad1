#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under one Xvfb server
# and one persistent wineserver. Extra arguments go to ctest (e.g. -R '^runner').
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$root/scripts/setup.sh"
configure_and_build

xvfb_pid=""
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

start_xvfb
"$WINESERVER" -p
"$WINELOADER" cmd /c exit >/dev/null 2>&1 || true   # warm the prefix once

cd "$build"
ctest --output-on-failure --timeout 600 -j"${TEST_JOBS:-2}" "$@"
