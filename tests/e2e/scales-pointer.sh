#!/usr/bin/env bash
# The scales and the reading under the pointer on a real display: a 1000 Hz
# tone (and a weak 2500 Hz one), first run with an options file that turns
# the scales on. The pointer moved over the tone's column (x = 128: 7.8125
# Hz a pixel at the first-run 8000 Hz) reads "1000 Hz" and a level, as the
# display's accessible description read over the accessibility bus (AT-SPI,
# a private session bus) shows it; the screenshot shows the reading's pale
# box beside the pointer and the grid's grey on the 500 Hz columns, and the
# reading is gone once the pointer has left the display.
#
#   scales-pointer.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"
# shellcheck source=two-tones.sh
source "$(dirname "$0")/two-tones.sh"

texts="$(dirname "$0")/../../scripts/e2e/accessible-texts.py"

e2e_test scales-pointer "$@"
printf '[Display]\nScales=true\n' >"$e2e_app/tavri.ini"

# A private session bus; the accessibility bus is started from it on demand.
bus_file="$e2e_work/session-bus"
"${e2e_pdeath[@]}" dbus-daemon --session --nofork --print-address=5 5>"$bus_file" >"$e2e_artifacts/dbus.log" 2>&1 &
bus_pid=$!
e2e_poll 10 grep -q . "$bus_file" || e2e_fail "the session bus did not start (see dbus.log)"
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$bus_file")"
export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

two_tones_play -20 -60
e2e_start
main="$(e2e_wait_past_splash)"
e2e_wait_peak "$main" spectrum 128 120 136 || e2e_fail "no peak at the tone's column 128 ($e2e_peak)"

reading=""
points_at_the_tone() {
  xdotool mousemove --window "$main" 128 40 mousemove --window "$main" 128 41
  reading="$("$texts" 2>>"$e2e_artifacts/accessible.log" | awk -F '\t' '$2 ~ / Hz/ { print $2; exit }')"
  [[ "$reading" =~ ^1000\ Hz\ \ [0-9.]+$ ]]
}
e2e_poll 20 points_at_the_tone || e2e_fail "the pointer over the tone reads \"$reading\""
e2e_log "the pointer over the tone reads \"$reading\""

e2e_shot "$main" pointer-reading || e2e_fail "no screenshot"
# The box stands right of the pointer, above it or (this near the top) below.
box="$(awk '$1 > 128 && $1 < 300 && $3 == 255 && $4 == 255 && $5 == 224' "$e2e_pixels" | wc -l)"
[ "$box" -gt 100 ] || e2e_fail "no reading box beside the pointer ($box pixels of its ground)"
grid="$(awk '($1 == 64 || $1 == 320) && $2 > 30 && $2 < 60 && $3 == $4 && $4 == $5 && $3 < 255 && $3 > 150' \
  "$e2e_pixels" | wc -l)"
[ "$grid" -ge 40 ] || e2e_fail "no grid on the 500 Hz columns ($grid grey pixels)"
e2e_log "reading box $box pixels, grid $grid pixels"

read -r width height < <(e2e_window_size "$main")
gone() {
  xdotool mousemove --window "$main" $((width / 2)) $((height + 40))
  ! "$texts" 2>>"$e2e_artifacts/accessible.log" | awk -F '\t' '$2 ~ / Hz/ { found = 1 } END { exit !found }'
}
e2e_poll 10 gone || e2e_fail "the reading stays after the pointer has left"

e2e_close_window "$main"
e2e_expect_clean_exit 20
grep -qx 'Scales=true' "$e2e_app/tavri.ini" || e2e_fail "tavri.ini does not keep the scales on: $(cat "$e2e_app/tavri.ini")"
e2e_stop_process "$two_tones_player"
e2e_stop_process "$bus_pid"
