#!/usr/bin/env bash
# Start with a settings file that selects the sonagraph at 8000 Hz with
# bandwidth 4000 and CW tracking, mark cursor saved at 300 and space cursor
# at 450, recording a 1000 Hz tone (run under scripts/with-pulseaudio.sh).
# The sonagraph rows then carry a vertical line at x = 128 (the tone's bin 64
# at 2 px per bin) that stands out from the silent background (grey 252-253),
# and CW tracking moves the mark cursor, drawn in the 10 px cursor strip
# above the sonagraph, to that column: the mark read-out then says "1000".
# The read-out's text cannot be read off the screen, so the green line's
# column stands for it. The space cursor stays where it was, which tells CW
# from FSK tracking (FSK would move it to the peak's flank). After closing,
# the file keeps the mode and the tracking and holds the tracked mark.
#
#   sonagraph-cw.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test sonagraph-cw "$@"
cfg="$e2e_app/tavri.cfg"
e2e_cfg_new "$cfg" Mode=3000 TrackMode=5000 MarkX=300 SpaceX=450
e2e_start
main="$(e2e_wait_past_splash)"

readonly strip=10
line="" mark="" space=""
line_and_mark_at_128() {
  e2e_shot "$main" sonagraph || return 1
  line="$(e2e_sonagraph_line "$strip" "$(e2e_display_bottom)" 124 132)"
  mark="$(e2e_columns_of_colour 0 128 0 0 "$strip")"
  space="$(e2e_columns_of_colour 255 0 0 0 "$strip")"
  local rows column share clean
  read -r rows column share clean <<<"$line"
  [ "$rows" -ge 30 ] && [ "$column" -ge 126 ] && [ "$column" -le 130 ] &&
    awk -v s="$share" -v c="$clean" 'BEGIN { exit !(s >= 0.9 && c >= 0.98) }' &&
    [[ "$mark" =~ ^[0-9]+$ ]] && [ "$mark" -ge 126 ] && [ "$mark" -le 130 ]
}
e2e_poll 20 line_and_mark_at_128 ||
  e2e_fail "sonagraph (rows, line column, its dark share, clean share elsewhere: $line), mark cursor in columns '$mark': want a line and the mark at 128 +- 2"
e2e_log "sonagraph: rows, line column, dark share, clean share elsewhere = $line; mark cursor at $mark"
[ "$space" = 450 ] || e2e_fail "space cursor (red) in columns '$space', want it left at 450"

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$cfg" Mode=3000 TrackMode=5000 SonaRate=8000 SonaBW=4000 MarkX=126..130 SpaceX=450
