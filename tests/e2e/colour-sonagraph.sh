#!/usr/bin/env bash
# The colour sonagraph of a 1000 Hz tone at -25 dBFS (and a 2500 Hz one at
# -65 dBFS): the settings file selects the sonagraph at 8000 Hz with the gain
# at 61, which puts -30 dBFS at the top of the dB window, and the options
# file the colour sonagraph. The written rows then carry the strong tone's
# column (x = 128) in the map's top colour, pale yellow (252, 255, 164), and
# stay dark (the map's darkest colours) between the tones.
#
#   colour-sonagraph.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"
# shellcheck source=two-tones.sh
source "$(dirname "$0")/two-tones.sh"

e2e_test colour-sonagraph "$@"
e2e_cfg_new "$e2e_app/tavri.cfg" Mode=3000 SpecGainPos=61
printf '[Display]\nColourSonagraph=true\n' >"$e2e_app/tavri.ini"
two_tones_play -25 -65
e2e_start
main="$(e2e_wait_past_splash)"

readonly strip=10
rows="" dark=""
tone_column_in_top_colour() {
  e2e_shot "$main" colour-sonagraph || return 1
  # Rows whose column 128 (or a neighbour) is the top colour, and of those
  # the ones dark (every channel below 60) at x = 220.
  read -r rows dark < <(awk -v y0="$strip" -v y1="$(e2e_display_bottom)" '
    $2 >= y0 && $2 < y1 && $1 >= 127 && $1 <= 129 && $3 == 252 && $4 == 255 && $5 == 164 { top[$2] = 1 }
    $2 >= y0 && $2 < y1 && $1 == 220 && $3 < 60 && $4 < 60 && $5 < 60 { low[$2] = 1 }
    END { n = 0; d = 0; for (y in top) { n++; if (y in low) d++ } print n, d }' "$e2e_pixels")
  [ "$rows" -ge 20 ] && [ "$dark" -ge $((rows * 9 / 10)) ]
}
e2e_poll 20 tone_column_in_top_colour ||
  e2e_fail "colour sonagraph: $rows rows with the tone in the top colour, $dark of them dark between the tones"
e2e_log "colour sonagraph: $rows rows with the tone in the top colour, $dark dark between the tones"

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$e2e_app/tavri.cfg" Mode=3000 SpecGainPos=61
grep -qx 'ColourSonagraph=true' "$e2e_app/tavri.ini" || e2e_fail "tavri.ini lost the colour sonagraph"
e2e_stop_process "$two_tones_player"
