#!/usr/bin/env bash
# Installs what is missing, builds, and starts Cuebench under Wine: on the
# user's display, or under an Xvfb server of its own when there is none.
set -euo pipefail
# Set-up first: which programs env.sh builds depends on the Wine installed.
"$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
configure_and_build

xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true' EXIT
  echo "No display: Cuebench runs under Xvfb on $DISPLAY"
fi
cd "$build/bin"
"$WINELOADER" Cuebench.exe "$@"
