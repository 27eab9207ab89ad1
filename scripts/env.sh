# Sourced by the scripts: the build folder, the target architecture and the
# build's own Wine prefix.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

# The programs are 32-bit Windows programs. Running them needs a kernel that
# executes 32-bit code (Wine's 32-bit loader); where it does not (some VMs are
# built without 32-bit emulation), everything is built and tested as 64-bit
# Windows programs instead, from the same sources.
if [ -z "${TARGET_ARCH:-}" ]; then
  if [ -x /usr/lib/wine/wine ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    TARGET_ARCH=i686
  else
    TARGET_ARCH=x86_64
  fi
fi
export TARGET_ARCH
if [ "$TARGET_ARCH" = i686 ]; then
  export WINELOADER=/usr/lib/wine/wine
  export WINESERVER=/usr/lib/wine/wineserver32
  [ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver64
else
  export WINELOADER=/usr/lib/wine/wine64
  export WINESERVER=/usr/lib/wine/wineserver64
fi
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# winedbg disabled: a crashing test program ends at once instead of waiting
# in the debugger until its timeout.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winedbg.exe=d"

configure_and_build() {
  if [ -f "$build/CMakeCache.txt" ] && ! grep -q "mingw-$TARGET_ARCH.cmake" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/build.ninja"
  fi
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$TARGET_ARCH.cmake" \
      -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}"
  fi
  cmake --build "$build" -- -j"${BUILD_JOBS:-$(nproc)}"
}

# Starts an Xvfb server on a free display and exports DISPLAY; sets xvfb_pid.
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start" >&2
  return 1
}
