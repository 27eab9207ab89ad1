#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: those that move the
# pointer or take the focus each under an X display and a Wine prefix of their
# own (scripts/wine-run-alone), the others under one Xvfb server and one
# persistent wineserver of the build's prefix. Nothing shares a pointer, so
# CTest runs as many tests at once as the machine has cores (TEST_JOBS).
# Extra arguments go to ctest (e.g. -R '^runner').
set -euo pipefail
# Set-up first: which programs env.sh builds depends on the Wine installed.
"$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
configure_and_build

# Where the tests run as 64-bit programs, the programs and the tests are
# still compiled as the 32-bit programs they are, so 32-bit faults (calling
# conventions, pointer sizes) show at build time (set I686_CHECK=0 to skip).
if [ "$TARGET_ARCH" != i686 ] && [ "${I686_CHECK:-1}" = 1 ]; then
  i686="$build-i686"
  cmake -S "$root" -B "$i686" -G Ninja -DBUILD_TESTS=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$i686" -- -j"${BUILD_JOBS:-$(nproc)}"
fi

xvfb_pid=""
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT

start_xvfb
"$WINESERVER" -k >/dev/null 2>&1 || true   # one left from an earlier run
"$WINESERVER" -p
"$WINELOADER" cmd /c exit >/dev/null 2>&1 || true   # warm the prefix once

cd "$build"
ctest --output-on-failure --timeout 600 -j"${TEST_JOBS:-$(nproc)}" "$@"
