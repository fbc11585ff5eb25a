#!/usr/bin/env bash
# Where the settings window opens (run under scripts/with-pulseaudio.sh), on
# the private X server's 1024 x 768 screen without a window manager: the
# first-run main window stands at (281, 138), 520 x 200, so neither its right
# (801 + 288 > 1024) nor its left (281 - 288 < 0) has room for the settings
# window (288 x 379 outer), which opens below it at (281, 338). Moved by the
# user, closed and opened again, it comes back where it was left; the place
# goes to tavri.ini's [Windows] group at the close. At the next start a
# place beyond the screen's right edge comes back wholly on the screen.
#
#   settings-place.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

# "X Y" of a window's top-left corner on the screen.
window_place() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 } END { print x, y }'
}

settings=""
open_settings() {
  e2e_press_key "$1" F2 || e2e_fail "could not type F2 into the main window"
  settings="$(e2e_wait_window '^Tavri $' 10)" || e2e_fail "F2 did not show the settings window"
}

place_is() {
  [ "$(window_place "$1")" = "$2" ]
}

expect_place() {
  e2e_poll 5 place_is "$1" "$2" || e2e_fail "$3: settings window at $(window_place "$1"), want $2"
}

ini_place() {
  awk -F= '/^\[/ { group = $0 } group == "[Windows]" && $1 == "SettingsLeft" { x = $2 }
           group == "[Windows]" && $1 == "SettingsTop" { y = $2 } END { print x, y }' "$e2e_app/tavri.ini"
}

e2e_test settings-place "$@"
e2e_start
main="$(e2e_wait_past_splash)"
[ "$(window_place "$main")" = "281 138" ] || e2e_fail "main window at $(window_place "$main"), want 281 138"

open_settings "$main"
expect_place "$settings" "281 338" "first opened"

xdotool windowmove --sync "$settings" 600 20
e2e_press_key "$settings" Escape || e2e_fail "could not type Escape into the settings window"
e2e_wait_window_gone '^Tavri $' 10 || e2e_fail "Escape did not hide the settings window"
open_settings "$main"
expect_place "$settings" "600 20" "opened again after a move"

e2e_close_window "$main"
e2e_expect_clean_exit 20
[ "$(ini_place)" = "600 20" ] || e2e_fail "tavri.ini keeps the settings window at '$(ini_place)', want 600 20"

# A place on a wider screen than this one: back wholly on this one.
sed -i 's/^SettingsLeft=.*/SettingsLeft=2000/' "$e2e_app/tavri.ini"
e2e_start_program "$e2e_program"
main="$(e2e_wait_past_splash)"
open_settings "$main"
expect_place "$settings" "736 20" "opened at a place beyond the screen"
e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_expect_quiet_log
