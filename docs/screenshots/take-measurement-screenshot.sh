#!/usr/bin/env bash
# Takes measurement-view.png of this folder from a built program:
#   docs/screenshots/take-measurement-screenshot.sh [path/to/tavri [path/to/x11_close_window]]
# Runs a copy of the program on a private X server with FSK tracking, while
# the minimodem RTTY recording of tests/measure/fixtures plays into a private
# PulseAudio daemon (scripts/with-pulseaudio.sh) in place of its tone; F4
# opens the measurement view, captured after ten seconds (and made smaller by
# optipng when it is installed).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=preamble.sh
source "$(dirname "$0")/preamble.sh"

e2e_begin measurement-screenshot "$(dirname "$E2E_CLOSE_WINDOW")/artifacts"
pactl unload-module module-sine
# At a quarter of full scale (PulseAudio's volume is cubic: 0.63^3), the
# level a careful operator sets, without clipping.
(while "${e2e_pdeath[@]}" paplay --volume=41285 --device=tone "$here/../../tests/measure/fixtures/rtty-45-170.wav"; do :; done) >/dev/null 2>&1 &
player=$!
e2e_cfg_new "$e2e_app/tavri.cfg" TrackMode=4000 AvgCount=8
e2e_screen=1600x1000  # wide enough for the view beside the main window
e2e_start_xvfb
e2e_start_program "$program"
main="$(e2e_wait_past_splash)"
e2e_press_key "$main" F4
view="$(e2e_wait_window '^Tavri Measurements$' 10)" || e2e_fail "the measurement view did not appear"
sleep 10
import -window "$view" "$here/measurement-view.png"
if command -v optipng >/dev/null; then optipng -quiet -o5 "$here/measurement-view.png"; fi
echo "written: $here/measurement-view.png" >&2

e2e_close_window "$main"
e2e_wait_exit 20
kill "$player" 2>/dev/null || true
[ "$e2e_status" -eq 0 ] || e2e_fail "the program ended with status $e2e_status"
