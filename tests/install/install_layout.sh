#!/usr/bin/env bash
# Installs the build BUILD into a scratch prefix and checks the layout the
# programs and the desktop rely on: the programs beside ../common with its
# sound folders and ../plugins with the client's web engine module, links on
# the PATH, the desktop file and the icon. Then starts each program from the
# install tree through its link.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "install_layout: $*" >&2; failures=$((failures + 1)); }

home="$prefix/lib/tarnwick"
for program in tarnwick tarnwick-lobby tarnwick-server tarnwick-bot; do
  [ -x "$home/bin/$program" ] && [ ! -L "$home/bin/$program" ] || fail "$home/bin/$program is not a program"
  [ -L "$prefix/bin/$program" ] || fail "$prefix/bin/$program is not a link"
  [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$home/bin/$program")" ] ||
    fail "$prefix/bin/$program does not lead to $home/bin/$program"
done
# The client reads its sounds from <program folder>/../common.
for folder in music plimsk; do
  [ -n "$(find "$home/common/$folder" -type f -print -quit 2>/dev/null)" ] ||
    fail "no sound files in $home/common/$folder"
done
# The client's web engine is a module of its own, opened from
# <program folder>/../plugins on the first page: the client maps none of Qt
# WebEngine, Qt Quick or QML at start, and the module shares no code with it
# (it offers its two entry points and nothing else).
module="$home/plugins/tarnwick-web-panes.so"
if [ ! -f "$module" ]; then
  fail "no web engine module $module"
else
  readelf -d "$module" | grep -q 'NEEDED.*libQt6WebEngineWidgets' ||
    fail "$module does not link Qt WebEngine"
  offered="$(nm -D --defined-only "$module" | awk '{print $3}')"
  for entry in tarnwick_web_engine_interface tarnwick_web_engine_make; do
    grep -qx "$entry" <<<"$offered" || fail "$module lacks its entry point $entry"
  done
  cxx="$(grep '^_Z' <<<"$offered" | c++filt | head -5 || true)"
  [ -z "$cxx" ] || fail "$module offers C++ symbols, which the client may have too: $cxx"
fi
heavy="$(ldd "$home/bin/tarnwick" | grep -oE 'libQt6(WebEngine|Quick|Qml)[A-Za-z]*' | sort -u || true)"
[ -z "$heavy" ] || fail "the client links what its web engine module brings:" $heavy
desktop="$prefix/share/applications/tarnwick.desktop"
[ -f "$desktop" ] || fail "no desktop file"
grep -qx 'Exec=tarnwick-lobby' "$desktop" || fail "the desktop file does not start the game hall"
grep -qx 'Icon=tarnwick' "$desktop" || fail "the desktop file names no icon tarnwick"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
fi
for size in 48 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/tarnwick.png"
  # A PNG whose header states the folder's size, and whose pixels are not all
  # alike (a painted picture compresses to more than a blank one).
  if [ ! -f "$icon" ]; then
    fail "no icon $icon"
  elif [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ] ||
       [ "$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')" != \
         "0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ]; then
    fail "$icon is not a ${size}x${size} PNG"
  elif [ "$(stat -c %s "$icon")" -lt $((size * 4)) ]; then
    fail "$icon looks blank"
  fi
done
# Each program runs from the install tree, through its link.
for program in tarnwick tarnwick-lobby tarnwick-server tarnwick-bot; do
  out="$("$prefix/bin/$program" --help 2>&1)" || fail "$program --help ended with status $?"
  case "$out" in *usage*|*Usage*) ;; *) fail "$program --help printed no usage: $out" ;; esac
done
[ "$failures" -eq 0 ]
