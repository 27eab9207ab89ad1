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
  # With 64-bit Wine installed beside the 32-bit one, a new prefix is a 64-bit
  # (WoW64) one that only the 64-bit server may serve; it runs 32-bit programs.
  export WINESERVER=/usr/lib/wine/wineserver64
  [ -x "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver32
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
  # Targets given as arguments build only those (and what they need).
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$build" "${targets[@]}" -- -j"${BUILD_JOBS:-$(nproc)}"
}

# Starts an Xvfb server on a display it picks itself (-displayfd), so two runs
# on one machine never race for the same display; exports DISPLAY and sets
# xvfb_pid.
start_xvfb() {
  local fifo n=""
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=":$n"
}

# Copies a prepared Wine prefix from $1 to $2 (a new folder on the same file
# system): the program files, which Wine only reads, as hard links; everything
# Wine writes in place (registry, ini and other small files) as real copies,
# since the wineserver writes a registry file with more than one link in place
# and would change both. The server's socket name stays behind: a copy gets its
# own server.
copy_prefix() {
  local from="$1" to="$2"
  cp -a --link "$from" "$to" || return 1
  rm -f "$to/wineserver"
  (cd "$from" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.nls' -o -iname '*.sys' \
     -o -iname '*.drv' -o -iname '*.ocx' -o -iname '*.acm' -o -iname '*.cpl' -o -iname '*.tlb' -o -iname '*.ds' \
     -o -iname '*.ttf' -o -iname '*.msstyles' -o -name wineserver \) -print0) |
    while IFS= read -r -d '' f; do
      cp -p --remove-destination "$from/$f" "$to/$f" || exit 1
    done
}
