#!/usr/bin/env bash
# The logarithmic frequency axis on a real display: tones at 250 and
# 1000 Hz (-20 dBFS each), first run with an options file that asks for the
# logarithmic axis and the tuning lines. At 8000 Hz (bandwidth 4000) the
# axis runs from 15.625 Hz (the first bin) to 4000 Hz, 64 pixels an octave:
# 250 Hz stands at x = 256 and 1000 Hz at x = 384, where the linear display
# has 250 Hz at 32 and 1000 Hz at 128. The FSK targets (2125 and 2295 Hz)
# show as the dashed green and red tuning lines at x = 454 and 461. Turning
# the axis off in the options window (F3, then Alt+O) moves both tones to
# their linear places; closing writes LogFrequency=false.
#
#   log-axis.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"
# shellcheck source=two-tones.sh
source "$(dirname "$0")/two-tones.sh"

e2e_test log-axis "$@"
printf '[Display]\nLogFrequency=true\n[Measure]\nTuningLines=true\n' >"$e2e_app/tavri.ini"
two_tones_play -20 -20 250 1000
e2e_start
main="$(e2e_wait_past_splash)"

low="" high="" off_low="" off_high="" bottom="" greens="" reds=""
# Tops of the trace at columns LOW and HIGH (each +-4) standing in the upper
# half, and at OFF_LOW and OFF_HIGH lying near the bottom.
tones_at() {
  e2e_shot "$main" "$1" || return 1
  bottom="$(e2e_display_bottom)"
  low="$(two_tones_top_row $(($2 - 4)) $(($2 + 4)) 0 0 255)"
  high="$(two_tones_top_row $(($3 - 4)) $(($3 + 4)) 0 0 255)"
  off_low="$(two_tones_top_row $(($4 - 2)) $(($4 + 2)) 0 0 255)"
  off_high="$(two_tones_top_row $(($5 - 2)) $(($5 + 2)) 0 0 255)"
  [ "$low" -le $((bottom / 2)) ] && [ "$high" -le $((bottom / 2)) ] &&
    [ "$off_low" -ge $((bottom - 6)) ] && [ "$off_high" -ge $((bottom - 6)) ]
}
has_column() {
  local wanted
  for wanted in "${@:2}"; do
    [[ " $1 " == *" $wanted "* ]] && return 0
  done
  return 1
}

e2e_poll 20 tones_at log-axis 256 384 32 128 ||
  e2e_fail "logarithmic axis: tops $low at 256, $high at 384, $off_low at 32, $off_high at 128 (display $bottom high)"
e2e_log "logarithmic axis: tops $low at 256, $high at 384, $off_low at 32, $off_high at 128 (display $bottom high)"
# The cursor strip is 1 px high in spectrum mode: the lines below it.
greens="$(e2e_columns_of_colour 0 128 0 2 "$bottom")"
reds="$(e2e_columns_of_colour 255 0 0 2 "$bottom")"
has_column "$greens" 453 454 455 || e2e_fail "no mark target line near x = 454: green columns $greens"
has_column "$reds" 460 461 462 || e2e_fail "no space target line near x = 461: red columns $reds"
e2e_log "tuning lines: green columns $greens; red columns $reds"

e2e_press_key "$main" F3
options="$(e2e_wait_window '^Tavri Options$' 10)" || e2e_fail "F3 did not open the options window"
e2e_press_key "$options" alt+o
e2e_poll 15 tones_at linear-axis 32 128 256 384 ||
  e2e_fail "linear axis: tops $low at 32, $high at 128, $off_low at 256, $off_high at 384 (display $bottom high)"
e2e_log "linear axis: tops $low at 32, $high at 128, $off_low at 256, $off_high at 384 (display $bottom high)"

e2e_close_window "$main"
e2e_expect_clean_exit 20
grep -qx 'LogFrequency=false' "$e2e_app/tavri.ini" ||
  e2e_fail "tavri.ini does not keep the linear axis: $(cat "$e2e_app/tavri.ini")"
grep -qx 'TuningLines=true' "$e2e_app/tavri.ini" ||
  e2e_fail "tavri.ini does not keep the tuning lines: $(cat "$e2e_app/tavri.ini")"
e2e_stop_process "$two_tones_player"
