#!/usr/bin/env bash
# Takes snapshot-viewer.png of this folder from a built program:
#   docs/screenshots/take-snapshot-screenshot.sh [path/to/tavri [path/to/x11_close_window]]
# Runs a copy of the program in a temporary folder, on a private X server
# (Xvfb, no window manager) and recording a 1000 Hz tone from a private
# PulseAudio daemon (scripts/with-pulseaudio.sh). It freezes the spectrum,
# saves it as Images/tone.Spec.bmp through the Save button, opens that
# picture through the Open button and captures the image viewer. Needs xvfb,
# xdotool, imagemagick and pulseaudio; logs go to the artifact folder beside
# the close helper.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=preamble.sh
source "$(dirname "$0")/preamble.sh"

e2e_begin snapshot-screenshot "$(dirname "$E2E_CLOSE_WINDOW")/artifacts"
e2e_start_xvfb
e2e_start_program "$program"
main="$(e2e_wait_past_splash)"
read -r _ height < <(e2e_window_size "$main")

# Clicks the toolbar button whose left edge is at X (buttons are 24 px wide,
# the 28 px toolbar is at the bottom of the window).
click_button() {
  xdotool mousemove --window "$main" $(($1 + 11)) $((height - 14)) click 1
}

# Waits for the dialog titled TITLE, replaces its file name with NAME and
# accepts it.
answer_dialog() {
  local dialog
  dialog="$(e2e_wait_window "$1" 10)" || e2e_fail "no dialog titled /$1/"
  sleep 0.5
  timeout 10 xdotool windowfocus --sync "$dialog"
  timeout 10 xdotool key --clearmodifiers ctrl+a
  timeout 10 xdotool type --delay 30 "$2"
  timeout 10 xdotool key --clearmodifiers Return
  e2e_wait_window_gone "$1" 10 || e2e_fail "the dialog titled /$1/ stayed open"
}

sleep 2
click_button 462 # freeze
sleep 0.5
click_button 169 # save
answer_dialog '^Save As$' tone
saved="$e2e_app/Images/tone.Spec.bmp"
e2e_poll 10 test -s "$saved" || e2e_fail "$saved was not written"
identify "$saved" >&2

click_button 194 # open
answer_dialog '^Open$' tone.Spec.bmp
viewer="$(e2e_wait_window '^Tavri Image Viewer$' 10)" || e2e_fail "the image viewer did not appear"
sleep 1
import -window "$viewer" "$here/snapshot-viewer.png"
echo "written: $here/snapshot-viewer.png" >&2

e2e_close_window "$viewer"
e2e_close_window "$main"
e2e_wait_exit 20
[ "$e2e_status" -eq 0 ] || e2e_fail "the program ended with status $e2e_status"
