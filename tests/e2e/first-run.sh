#!/usr/bin/env bash
# First start without a settings file, recording a 1000 Hz tone (run under
# scripts/with-pulseaudio.sh): the About box comes first, then the main window
# at the first-run size shows the spectrum at 8000 Hz with bandwidth 4000,
# whose 1000 Hz peak lies at x = 1000 / 15.625 Hz per bin x 2 px per bin = 128,
# with the mark cursor at 50 and the space cursor at 100. Closing the window
# as a user does ends the program with status 0 and leaves the first-run
# settings in the file.
#
#   first-run.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test first-run "$@"
e2e_start
main="$(e2e_wait_past_splash)"

# First run: outer 520 x 200, so the client area is 512 x 173.
size="$(e2e_window_size "$main")"
[ "$size" = "512 173" ] || e2e_fail "main window client size $size, want 512 173"

e2e_wait_peak "$main" spectrum 128 120 136 ||
  e2e_fail "no spectrum peak at x = 128 (topmost trace row, mean x, lowest x, highest x: $e2e_peak)"
e2e_log "spectrum peak: topmost row, mean x, lowest x, highest x = $e2e_peak"
[ "$(e2e_blue_count "$(e2e_display_bottom)")" -gt 400 ] || e2e_fail "the trace does not span the display"

bottom="$(e2e_display_bottom)"
mark="$(e2e_columns_of_colour 0 128 0 0 "$bottom")"
space="$(e2e_columns_of_colour 255 0 0 0 "$bottom")"
[ "$mark" = 50 ] || e2e_fail "mark cursor (green) in columns '$mark', want 50"
[ "$space" = 100 ] || e2e_fail "space cursor (red) in columns '$space', want 100"

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$e2e_app/tavri.cfg" \
  Mode=1000 SpecRate=8000 WaveRate=8000 SonaRate=8000 SpecBW=4000 SonaBW=4000 \
  MarkX=50 SpaceX=100 TrackMode=0 SpecGainPos=1 WaveGainPos=1 \
  WinWidth=520 WinHeight=200 HzPerBin=15.625
e2e_expect_quiet_log
