#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a desktop needs to
# offer the program: the program in bin, a desktop entry whose Exec and Icon
# name that program and that icon, and the icon itself as a square scalable
# picture that renders. The desktop entry also passes desktop-file-validate
# (package desktop-file-utils) without a hint.
#
#   install.sh CMAKE BUILD_DIR ARTIFACT_ROOT
set -euo pipefail
cmake="$1"
build="$2"
artifacts="$3/install"
rm -rf "$artifacts"
mkdir -p "$artifacts"
prefix="$(mktemp -d "${TMPDIR:-/tmp}/tavri-install.XXXXXX")"
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "[install] FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$artifacts/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 5 "$artifacts/install.log")"

program="$prefix/bin/tavri"
entry="$prefix/share/applications/tavri.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/tavri.svg"
[ -x "$program" ] || fail "no executable $program"
[ -f "$entry" ] || fail "no desktop entry $entry"
[ -f "$icon" ] || fail "no icon $icon"

# Value of KEY in the entry's [Desktop Entry] group.
entry_value() {
  awk -F= -v key="$1" '
    /^\[/ { group = $0; next }
    group == "[Desktop Entry]" && $1 == key { sub(/^[^=]*=/, ""); print; exit }' "$entry"
}
[ "$(entry_value Type)" = Application ] || fail "desktop entry: Type is '$(entry_value Type)'"
[ "$(entry_value Name)" = Tavri ] || fail "desktop entry: Name is '$(entry_value Name)'"
[ -n "$(entry_value Comment)" ] || fail "desktop entry: no Comment"
[ "$(entry_value Terminal)" = false ] || fail "desktop entry: Terminal is '$(entry_value Terminal)'"
# One main category (AudioVideo) with its sub-category, so menus list the
# program once.
[ "$(entry_value Categories)" = "AudioVideo;Audio;" ] ||
  fail "desktop entry: Categories is '$(entry_value Categories)'"
# A launcher runs Exec's command through PATH, with the file it opens the
# program with in place of %f, and looks the icon up by name in the icon
# theme: both must name the files installed here.
[ "$(entry_value Exec)" = "$(basename "$program") %f" ] ||
  fail "desktop entry: Exec '$(entry_value Exec)' is not the installed program with the file opened"
[ "$(entry_value MimeType)" = "audio/x-wav;audio/flac;audio/ogg;audio/mpeg;" ] ||
  fail "desktop entry: MimeType is '$(entry_value MimeType)'"
[ "$(entry_value Icon)" = "$(basename "$icon" .svg)" ] || fail "desktop entry: Icon '$(entry_value Icon)' is not the installed icon"
# Neither errors nor hints (desktop-file-validate exits 0 on hints).
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate not found (desktop-file-utils)"
verdict="$(desktop-file-validate "$entry" 2>&1)" || fail "desktop-file-validate rejects the entry: $verdict"
[ -z "$verdict" ] || fail "desktop-file-validate has remarks: $verdict"

convert -background none "$icon" "png:$artifacts/tavri.png" || fail "the icon does not render"
size="$(convert "$artifacts/tavri.png" -format '%w %h' info:)"
read -r width height <<<"$size"
if [ "$width" -lt 32 ] || [ "$width" -ne "$height" ]; then
  fail "the icon renders as $width x $height, not a square of 32 px or more"
fi
echo "[install] passed: $program, $entry, $icon (renders $width x $height)" >&2
