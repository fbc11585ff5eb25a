#!/usr/bin/env bash
# A main window of any size (run under scripts/with-pulseaudio.sh), on the
# private X server's 1024 x 768 screen without a window manager. With
# [Display] FreeSize=true in tavri.ini the main window takes a size beyond
# the built limits (900 x 700 inside, where they allow at most 512 x 573);
# the close keeps that size in tavri.ini and the next start comes back at
# it. Switched off in the file, the start after that reads the settings
# record alone, which kept the size within the built limits: 512 x 573.
#
#   free-size.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

size_is() {
  [ "$(e2e_window_size "$1")" = "$2" ]
}

expect_size() {
  e2e_poll 5 size_is "$1" "$2" || e2e_fail "$3: main window $(e2e_window_size "$1") inside, want $2"
}

# The value of KEY in tavri.ini's [Display] group.
display_key() {
  awk -F= -v key="$1" '/^\[/ { group = $0 } group == "[Display]" && $1 == key { print $2 }' "$e2e_app/tavri.ini"
}

e2e_test free-size "$@"
printf '[Display]\nFreeSize=true\n' >"$e2e_app/tavri.ini"
e2e_start
main="$(e2e_wait_past_splash)"
xdotool windowsize --sync "$main" 900 700
expect_size "$main" "900 700" "resized"
e2e_close_window "$main"
e2e_expect_clean_exit 20
kept="$(display_key WindowWidth) $(display_key WindowHeight) $(display_key WindowMaximised)"
[ "$kept" = "908 727 false" ] || e2e_fail "tavri.ini keeps '$kept', want '908 727 false'"

e2e_start_program "$e2e_program"
main="$(e2e_wait_past_splash)"
expect_size "$main" "900 700" "started again"
e2e_close_window "$main"
e2e_expect_clean_exit 20

sed -i 's/^FreeSize=.*/FreeSize=false/' "$e2e_app/tavri.ini"
e2e_start_program "$e2e_program"
main="$(e2e_wait_past_splash)"
expect_size "$main" "512 573" "started with the option off"
e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_expect_quiet_log
