#!/usr/bin/env bash
# A remembered input other than the default (run under
# scripts/with-pulseaudio.sh, whose default source carries 1000 Hz): a
# second null sink "other" plays 2000 Hz, and tavri.ini names its monitor.
# The spectrum at 8000 Hz then peaks at x = 2000 / 15.625 Hz per bin x 2 px
# per bin = 256 instead of the default input's 128, and the caption carries
# no fallback notice. A remembered input that does not exist falls back to
# the default source (peak at 128) and the caption says so.
#
#   input-choice.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test input-choice "$@"
pactl load-module module-null-sink sink_name=other rate=48000 channels=1 >/dev/null
pactl load-module module-sine sink=other frequency=2000 >/dev/null

# Runs the program with [Input] Device=$1 and checks the peak's column ($2)
# and the caption ($3, a regular expression for xdotool).
run_with_input() {
  local device="$1" column="$2" caption="$3"
  printf '[Input]\nDevice=%s\n' "$device" >"$e2e_app/tavri.ini"
  e2e_start_program "$e2e_program"
  local about main
  about="$(e2e_wait_window '^About$' 30)" || e2e_fail "the About box did not appear"
  e2e_wait_window_gone '^About$' 15 || e2e_fail "the About box stayed longer than 15 s"
  main="$(e2e_wait_window "$caption" 15)" || e2e_fail "no main window titled /$caption/ with input '$device'"
  e2e_wait_peak "$main" "spectrum-${column}" "$column" ||
    e2e_fail "input '$device': no peak at x = $column (row, mean x, lowest, highest: $e2e_peak)"
  e2e_log "input '$device': peak (row, mean x, lowest, highest) = $e2e_peak; caption /$caption/"
  e2e_close_window "$main"
  e2e_expect_clean_exit 20
}

e2e_start_xvfb
run_with_input pulse:other.monitor 256 '^Tavri V2\.01$'
run_with_input pulse:unplugged.monitor 128 '^Tavri V2\.01 - default input \(remembered input not found\)$'
