#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (idempotent),
# then creates the build's own Wine prefix with the fonts the programs ask for.
set -euo pipefail

arch_given="${TARGET_ARCH:-}"
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

packages=(wine wine32:i386 wine64 g++-mingw-w64-i686 g++-mingw-w64-x86-64 cmake ninja-build xvfb xauth
          googletest fonts-wine fonts-liberation2)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  # 32-bit Wine is installed even where the kernel cannot run it (env.sh then
  # builds 64-bit programs): a machine that can run it uses it.
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${packages[@]}"
  # Wine is there now: choose the target architecture and loader again.
  TARGET_ARCH="$arch_given"
  source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
fi

# The build's own Wine prefix (env.sh): tests never share registry state with anything else.
mkdir -p "$build"
if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.settings-v3" ]; then
  echo "setup: preparing Wine prefix $WINEPREFIX"
  "$WINESERVER" -k >/dev/null 2>&1 || true   # a server left running would never end
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINELOADER" wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w || true
  fi
  # Map the faces the programs ask for onto installed ones, and keep windows
  # away from a window manager: under Xvfb there is none, and waiting for one
  # costs seconds whenever a shown window is hidden or freed.
  reg="$build/prefix.reg"
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Tahoma"="Liberation Sans"
"Segoe UI"="Liberation Sans"
"Arial"="Liberation Sans"
"MS Sans Serif"="Liberation Sans"
"Microsoft Sans Serif"="Liberation Sans"

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="N"
REG
  "$WINELOADER" regedit "$reg" >/dev/null 2>&1 || true
  "$WINESERVER" -w || true
  # Wine does not load the symbol face of its own font package by itself;
  # the dialogs' arrow and check glyphs are drawn with it.
  if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  touch "$WINEPREFIX/.settings-v3"
fi

# What tests with a prefix of their own copy (scripts/wine-run-alone): the
# prepared prefix as it stands now, before any test runs, since the build's
# prefix changes while the other tests run in it.
template="$build/wineprefix-template"
if [ ! -f "$template/.settings-v3" ] || [ "$WINEPREFIX/.settings-v3" -nt "$template/.settings-v3" ]; then
  rm -rf "$template" "$template.new"
  copy_prefix "$WINEPREFIX" "$template.new"
  mv "$template.new" "$template"
fi
