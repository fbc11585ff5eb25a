#!/usr/bin/env bash
# Snapshots as PNG ([Snapshot] Format=png in the options file) while the
# private sound server plays its 1000 Hz tone at 8000 Hz: the spectrum is
# frozen (space) and saved (Ctrl+S, the save dialog answered by typing).
# The file <name>.Spec.png must be a PNG that ImageMagick's identify
# -verbose reads with the snapshot's facts as text chunks (title, creation
# time, sample rate, transform, span, cursors), and the trace's peak in it
# must stand at 1000 Hz on the span the file states (within one 15.6 Hz bin
# of the 512-point transform). After closing, the program ends cleanly.
#
#   png-snapshot.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test png-snapshot "$@"
printf '[Snapshot]\nFormat=png\n' >"$e2e_app/tavri.ini"
e2e_start
main="$(e2e_wait_past_splash)"

# The tone on the display before it is frozen.
tone_shown() {
  e2e_shot "$main" live || return 1
  [ "$(e2e_blue_count "$(e2e_display_bottom)")" -gt 100 ]
}
e2e_poll 15 tone_shown || e2e_fail "no spectrum trace on the display"
for key in space ctrl+s; do
  e2e_press_key "$main" "$key" || e2e_fail "could not type $key into the main window"
  sleep 0.5
done
dialog="$(e2e_wait_window '^Save As$' 20)" || e2e_fail "Ctrl+S opened no save dialog"
name="$e2e_artifacts/tone"
png="$name.Spec.png"
rm -f "$png"
timeout 10 xdotool windowfocus --sync "$dialog" key --clearmodifiers ctrl+a type --delay 20 "$name" ||
  e2e_fail "cannot type the file name"
timeout 10 xdotool key --clearmodifiers Return || e2e_fail "cannot confirm the save dialog"
e2e_poll 10 test -s "$png" || e2e_fail "no PNG written at $png"
[ ! -e "$name.Spec.bmp" ] || e2e_fail "a bitmap was written beside the PNG"

verbose="$e2e_artifacts/identify.txt"
identify -verbose "$png" >"$verbose" || e2e_fail "identify cannot read $png"
grep -q '^ *Format: PNG' "$verbose" || e2e_fail "identify does not call $png a PNG (see identify.txt)"
# The value of text chunk KEYWORD as identify lists it ("    Keyword: value").
chunk() {
  awk -v key="$1" '{ line = $0; sub(/^ +/, "", line) }
    index(line, key ": ") == 1 { print substr(line, length(key) + 3); exit }' "$verbose"
}
declare -A want=(
  [Title]="Tavri Spectrum"
  [Software]="Tavri V2.01"
  ["Sample rate"]="8000 Hz"
  ["Transform length"]="512"
  [Window]="rectangular"
  [Span]="0 to 4000 Hz"
  ["Mark cursor"]="390 Hz"
  ["Space cursor"]="781 Hz"
)
for key in "${!want[@]}"; do
  got="$(chunk "$key")"
  [ "$got" = "${want[$key]}" ] || e2e_fail "text chunk $key reads \"$got\", want \"${want[$key]}\" (see identify.txt)"
done
when="$(chunk "Creation Time")"
[[ "$when" =~ ^20[0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z$ ]] ||
  e2e_fail "text chunk Creation Time reads \"$when\", not a UTC date and time"
e2e_log "text chunks: $(grep -E '^ +(Title|Creation Time|Sample rate|Transform length|Window|Span|Mark cursor|Space cursor|Shift):' "$verbose" | tr -s ' ' | paste -sd ';')"

# The trace's peak read through the stated span.
read -r width height < <(convert "$png" -format '%w %h\n' info:)
e2e_pixels="$e2e_work/saved.pixels"
convert "$png" -depth 8 rgb:- | od -An -v -tu1 -w3 |
  awk -v w="$width" '{ i = NR - 1; print i % w, int(i / w), $1, $2, $3 }' >"$e2e_pixels"
read -r top mean_x _ _ < <(e2e_spectrum_peak "$height")
read -r low high < <(chunk Span | awk '{ print $1, $3 }')
hz="$(awk -v x="$mean_x" -v w="$width" -v lo="$low" -v hi="$high" 'BEGIN { printf "%.1f", lo + (x + 0.5) * (hi - lo) / w }')"
e2e_log "saved picture $width x $height; peak at x = $mean_x (row $top) reads $hz Hz"
awk -v f="$hz" 'BEGIN { exit !(f > 984 && f < 1016) }' || e2e_fail "the saved peak reads $hz Hz, not 1000 Hz"

e2e_close_window "$main"
e2e_expect_clean_exit 20
