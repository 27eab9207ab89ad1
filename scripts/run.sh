#!/usr/bin/env bash
# Installs what is missing, builds, and starts Cuebench under Wine: on the
# user's display, or under an Xvfb server of its own when there is none.
set -euo pipefail
# Set-up first: which programs env.sh builds depends on the Wine installed.
"$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# Only the program: the test programs are built by test.sh.
configure_and_build Cuebench

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  echo "No display: Cuebench runs under Xvfb on $DISPLAY"
fi
# Cuebench reads the unit types' API headers (Te*Api.h) from the folder it
# starts in: a working folder of its own, given the sample headers the tests
# use. Headers already there (perhaps edited) are kept.
work="$build/work"
mkdir -p "$work"
for header in "$root"/tests/runner/Te*Api.h; do
  [ -e "$work/$(basename "$header")" ] || cp "$header" "$work/"
done
cd "$work"
"$WINELOADER" "$build/bin/Cuebench.exe" "$@"
