#!/usr/bin/env bash
# Takes main-window.png and settings-window.png of this folder from a built
# program:
#   docs/screenshots/take-screenshots.sh [path/to/tavri [path/to/x11_close_window]]
# Runs a copy of the program in a temporary folder, on a private X server
# (Xvfb, no window manager), recording a 1000 Hz tone from a private
# PulseAudio daemon (scripts/with-pulseaudio.sh). It captures the main
# window, clicks its Settings button and captures the settings window. Needs
# xvfb, xdotool, imagemagick and pulseaudio; logs go to the artifact folder
# beside the close helper. The screenshots of the options follow
# (take-options-screenshots.sh).
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=preamble.sh
source "$(dirname "$0")/preamble.sh"

e2e_begin window-screenshots "$(dirname "$E2E_CLOSE_WINDOW")/artifacts"
e2e_start_xvfb
e2e_start_program "$program"
main="$(e2e_wait_past_splash)"
read -r _ height < <(e2e_window_size "$main")
sleep 3 # the first buffers take about 1.5 s to arrive
import -window "$main" "$here/main-window.png"

# The Settings button: toolbar x 143..166, 28 px toolbar at the bottom.
xdotool mousemove --window "$main" 154 $((height - 14)) click 1
settings="$(e2e_wait_window '^Tavri $' 10)" || e2e_fail "the settings window did not appear"
sleep 1
import -window "$settings" "$here/settings-window.png"
echo "written: $here/main-window.png $here/settings-window.png" >&2

e2e_close_window "$main"
e2e_wait_exit 20
[ "$e2e_status" -eq 0 ] || e2e_fail "the program ended with status $e2e_status"
"$here/take-options-screenshots.sh" "$program" "$E2E_CLOSE_WINDOW"
"$here/take-resolution-screenshots.sh" "$program" "$E2E_CLOSE_WINDOW"
