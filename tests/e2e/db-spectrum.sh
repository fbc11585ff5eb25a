#!/usr/bin/env bash
# Two tones 40 dB apart (1000 Hz at -25 dBFS, 2500 Hz at -65 dBFS), first
# run with an options file that asks for the dB spectrum (80 dB shown, gain 1:
# the top edge is full scale). Both tones then stand as peaks well apart:
# the strong one in the upper half of the display, the weak one clearly
# above the bottom edge where the silent bins lie (the sound server's volume
# and resampling move both by some dB, so the bounds are loose). Turning the dB spectrum off in the options
# window (F3, then Alt+D) gives the linear trace, where the strong tone
# rises into the upper half and the weak one lifts the trace by a pixel or
# two at most, lost at the bottom. Closing writes the options file with DbSpectrum=false.
#
#   db-spectrum.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"
# shellcheck source=two-tones.sh
source "$(dirname "$0")/two-tones.sh"

e2e_test db-spectrum "$@"
printf '[Display]\nDbSpectrum=true\nDbRange=80\n' >"$e2e_app/tavri.ini"
two_tones_play -25 -65
e2e_start
main="$(e2e_wait_past_splash)"

strong="" weak="" floor="" bottom=""
both_tones_stand() {
  e2e_shot "$main" db-spectrum || return 1
  bottom="$(e2e_display_bottom)"
  strong="$(two_tones_top_row 124 132 0 0 255)"
  weak="$(two_tones_top_row 316 324 0 0 255)"
  floor="$(two_tones_top_row 200 260 0 0 255)"
  # Display rows 0..bottom-1; the trace's base is bottom - 2.
  awk -v s="$strong" -v w="$weak" -v f="$floor" -v h="$bottom" 'BEGIN {
    exit !(s >= 0.2 * h && s <= 0.6 * h && w - s >= 0.3 * h && w <= h - 12 && f >= h - 6) }'
}
e2e_poll 20 both_tones_stand ||
  e2e_fail "dB spectrum: top rows strong $strong, weak $weak, between $floor of a display $bottom high"
e2e_log "dB spectrum: top rows strong $strong, weak $weak, between $floor (display $bottom high)"

e2e_press_key "$main" F3
options="$(e2e_wait_window '^Tavri Options$' 10)" || e2e_fail "F3 did not open the options window"
e2e_press_key "$options" alt+d

only_strong() {
  e2e_shot "$main" linear-spectrum || return 1
  bottom="$(e2e_display_bottom)"
  strong="$(two_tones_top_row 124 132 0 0 255)"
  weak="$(two_tones_top_row 316 324 0 0 255)"
  [ "$strong" -le $((bottom / 2)) ] && [ "$weak" -ge $((bottom - 5)) ]
}
e2e_poll 15 only_strong ||
  e2e_fail "linear spectrum: top rows strong $strong, weak $weak of a display $bottom high"
e2e_log "linear spectrum: top rows strong $strong, weak $weak (display $bottom high)"

e2e_close_window "$main"
e2e_expect_clean_exit 20
grep -qx 'DbSpectrum=false' "$e2e_app/tavri.ini" || e2e_fail "tavri.ini does not keep the dB spectrum off: $(cat "$e2e_app/tavri.ini")"
[ "$(stat -c %s "$e2e_app/tavri.cfg")" -eq 56 ] || e2e_fail "tavri.cfg is not 56 bytes"
e2e_stop_process "$two_tones_player"
