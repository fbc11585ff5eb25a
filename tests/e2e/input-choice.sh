#!/usr/bin/env bash
# The input choice with two sources on the server (run under
# scripts/with-pulseaudio.sh or scripts/with-pipewire.sh, whose default
# source carries 1000 Hz): a second null sink "Other" plays 2000 Hz, so its
# monitor, listed as "Monitor of Other", carries that tone. The spectrum at
# 8000 Hz peaks at x = 2000 / 15.625 Hz per bin x 2 px per bin = 256 on it,
# at 128 on the default source.
#
# 1. Chosen as a user would on a first run: F3 opens the options window,
#    a click opens the "Input" list and a click on "Monitor of Other" moves
#    the peak to 256 at once; Alt+I and Home go back to "System default"
#    (128), Down arrows to "Monitor of Other" again (256). The caption stays
#    plain, and closing keeps the choice in tavri.ini.
# 2. Remembered: the next start records from it at once (the options
#    window is kept as a screenshot, remembered-options.png).
# 3. A remembered input that does not exist falls back to the default
#    source (peak at 128) and the caption says so.
#
#   input-choice.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test input-choice "$@"
pactl load-module module-null-sink sink_name=other rate=48000 channels=1 \
  sink_properties=device.description=Other >/dev/null
# 120 s of 2000 Hz at half scale, 16-bit mono at 48000 Hz (whole cycles in
# 24 samples), played in real time by the server's clock.
perl -e '
  my $pi = 4 * atan2(1, 1);
  my $period = pack("s<*", map { int(sprintf("%.0f", 16384 * sin(2 * $pi * 2000 * $_ / 48000))) } 0 .. 23);
  print $period x (48000 / 24 * 120);' >"$e2e_work/other.raw"
"${e2e_pdeath[@]}" pacat --playback --raw --format=s16le --rate=48000 --channels=1 \
  --device=other "$e2e_work/other.raw" >"$e2e_artifacts/pacat.log" 2>&1 &
other_player=$!

# The "Input" list's position of the second source: the server's sources in
# its own order, after "System default".
other_item="$(pactl list short sources | awk '$2 == "other.monitor" { print NR; exit }')"
[ -n "$other_item" ] || e2e_fail "the server lists no other.monitor: $(pactl list short sources)"
e2e_log "sources: $(pactl list short sources | awk '{ printf "%s ", $2 }'); Monitor of Other is item $other_item"

# Waits until the spectrum of window $1 peaks at x = $2 (within 2 px); $3
# names the step in the screenshots and messages.
expect_peak() {
  local main="$1" column="$2" step="$3"
  e2e_wait_peak "$main" "$step" "$column" ||
    e2e_fail "$step: no peak at x = $column (row, mean x, lowest, highest: $e2e_peak)"
  e2e_log "$step: peak (row, mean x, lowest, highest) = $e2e_peak"
}

expect_plain_caption() {
  e2e_find_window '^Tavri V2\.01$' >/dev/null || e2e_fail "$1: the caption is not plain: $(xdotool getwindowname "$main")"
}

# Starts the program (not in a subshell: the program ends with its parent);
# waits through the splash for a main window titled to match $1 and keeps
# its id in $main.
main=""
start_program() {
  e2e_start_program "$e2e_program"
  e2e_wait_window '^About$' 30 >/dev/null || e2e_fail "the About box did not appear"
  e2e_wait_window_gone '^About$' 15 || e2e_fail "the About box stayed longer than 15 s"
  main="$(e2e_wait_window "$1" 15)" || e2e_fail "no main window titled /$1/"
}

# F3 on the main window; the main window goes to the screen's top left
# corner and the options window right of it (the main window is at most
# 520 px wide), clear of the spectrum the screenshots read and wholly on the
# 1024 x 768 screen however many sections it holds. Prints the options
# window's id.
open_options() {
  e2e_press_key "$1" F3
  local options
  options="$(e2e_wait_window '^Tavri Options$' 10)" || e2e_fail "F3 did not open the options window"
  xdotool windowmove --sync "$1" 0 0
  xdotool windowmove --sync "$options" 530 0
  echo "$options"
}

# Clicks item $2 (0: "System default") of the "Input" list of the options
# window $1: a click on the list (the last control of the window) opens its
# popup, a new window whose items share its height; a click on the item
# chooses it.
click_input_item() {
  local options="$1" item="$2" width height
  read -r width height < <(e2e_window_size "$options")
  local before after popup
  before="$(xdotool search --onlyvisible --class '' | sort)"
  xdotool mousemove --window "$options" $((width * 3 / 4)) $((height - 34)) click 1
  find_popup() {
    after="$(xdotool search --onlyvisible --class '' | sort)"
    popup="$(comm -13 <(echo "$before") <(echo "$after") | head -n1)"
    [ -n "$popup" ]
  }
  e2e_poll 5 find_popup || e2e_fail "a click on the input list opened no popup"
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$popup" | grep -E '^(X|Y|WIDTH|HEIGHT)=' |
    sed 's/^X=/x=/; s/^Y=/y=/; s/^WIDTH=/w=/; s/^HEIGHT=/h=/')"
  local items=$((other_item + 1))
  e2e_log "input popup: ${w}x${h} at ${x},${y}, $items items; clicking item $item"
  # An item is at least 16 px high: a list of "System default" alone is too
  # short to hold the server's sources.
  [ "$h" -ge $((items * 16)) ] || e2e_fail "the input list is ${h} px high: it does not hold $items items"
  sleep 0.6  # the popup takes no click sooner than a double-click's interval
  xdotool mousemove $((x + w / 2)) $((y + 1 + (2 * item + 1) * (h - 2) / (2 * items))) click 1
}

e2e_start_xvfb

# 1. Chosen through the options window.
start_program '^Tavri V2\.01$'
expect_peak "$main" 128 first-run-default
options="$(open_options "$main")"
click_input_item "$options" "$other_item"
expect_peak "$main" 256 clicked-other
expect_plain_caption "chosen by a click"

e2e_press_key "$options" alt+i
xdotool key --clearmodifiers Home
expect_peak "$main" 128 keys-default
for _ in $(seq "$other_item"); do
  xdotool key --clearmodifiers Down
  sleep 0.3
done
expect_peak "$main" 256 keys-other
expect_plain_caption "chosen by keys"
e2e_close_window "$main"
e2e_expect_clean_exit 20
grep -qx 'Device=pulse:other.monitor' "$e2e_app/tavri.ini" ||
  e2e_fail "tavri.ini does not keep the choice: $(cat "$e2e_app/tavri.ini")"

# 2. Remembered from the first run.
start_program '^Tavri V2\.01$'
expect_peak "$main" 256 remembered-other
options="$(open_options "$main")"
import -window "$options" "png:$e2e_artifacts/remembered-options.png"
e2e_close_window "$main"
e2e_expect_clean_exit 20

# 3. A remembered input that is gone.
printf '[Input]\nDevice=pulse:unplugged.monitor\n' >"$e2e_app/tavri.ini"
start_program '^Tavri V2\.01 - default input \(remembered input not found\)$'
expect_peak "$main" 128 remembered-gone
e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_stop_process "$other_player"
