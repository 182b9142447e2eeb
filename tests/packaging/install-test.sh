#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs from it: the
# files in their places, a valid desktop entry that claims vemo:// links (as the system's
# own tools read it back, with a private home so nothing of the user's is read or written),
# and an installed binary that runs from its installed assets.
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/medlearn-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# No DESTDIR: the desktop database is then updated by the install itself as well.
env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$work/install.log" \
  || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for file in bin/medlearn bin/medlearn-server \
            share/medlearn/Config.json share/medlearn/Images/coin.svg \
            share/medlearn/Clips/BackMusic.wav share/medlearn/Clips/ButtonSound.wav \
            share/applications/medlearn.desktop \
            share/icons/hicolor/scalable/apps/medlearn.svg; do
  [ -s "$prefix/$file" ] || fail "$file is not installed"
done
[ -x "$prefix/bin/medlearn" ] || fail "bin/medlearn is not executable"

entry="$prefix/share/applications/medlearn.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate refused the entry"
grep -qx 'Exec=medlearn %u' "$entry" || fail "the entry does not pass the link on (%u)"

update-desktop-database "$prefix/share/applications"
home="$work/home"
mkdir -p "$home"
# A bare environment: the generic lookup of xdg-mime, no desktop session's own tools.
handler=$(env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_DIRS="$work/no-config" \
  XDG_DATA_DIRS="$prefix/share" xdg-mime query default x-scheme-handler/vemo)
[ "$handler" = "medlearn.desktop" ] || fail "xdg-mime names '$handler' for vemo:// links"
echo "xdg-mime query default x-scheme-handler/vemo: $handler"
[ -z "$(ls -A "$home")" ] || fail "the lookup wrote into the home folder: $(ls -A "$home")"

# The installed binary, started headless, finds its assets under the prefix.
answer=$(echo '{"cmd":"quit"}' | env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR= \
  "$prefix/bin/medlearn" --automation --headless --data-dir "$work/app-data" 2>"$work/stderr") \
  || { cat "$work/stderr" >&2; fail "the installed medlearn failed"; }
grep -q '"ok":true' <<<"$answer" || { cat "$work/stderr" >&2; fail "no answer: $answer"; }
grep -qF "Assets from $prefix/share/medlearn" "$work/stderr" \
  || { cat "$work/stderr" >&2; fail "the installed medlearn does not use its installed assets"; }
if grep -E '^\[error\]' "$work/stderr"; then
  fail "the installed medlearn logged errors"
fi
echo "installed and registered under $prefix"
