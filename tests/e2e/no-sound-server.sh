#!/usr/bin/env bash
# Start with no sound server at all and ALSA's default device pointing at a
# server that does not exist: after the splash the sound input cannot be
# opened, an error box titled "Error" shows the failure's text (kept as a
# screenshot: its text cannot be read off the screen), and once it is
# dismissed with its "OK" button (Return) the program closes normally,
# status 0, writing the default settings. It is the only box: the shutdown
# of a device that was never opened shows none. Nothing of the sound
# libraries' internals reaches the terminal.
#
#   no-sound-server.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT ASOUND_CONF
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test no-sound-server "$1" "$2" "$3"
e2e_without_sound_server "$4"

e2e_start
e2e_wait_window '^About$' 30 >/dev/null || e2e_fail "the About box did not appear"
e2e_wait_window_gone '^About$' 15 || e2e_fail "the About box stayed longer than 15 s"

error="$(e2e_wait_window '^Error$' 20)" || e2e_fail "no error box after the splash"
e2e_shot "$error" error-box
# The failure's text stands in the upper half of the box, beside the icon,
# above the button: dark pixels there (the icon itself is red and white).
dark="$(awk -v h="$e2e_shot_height" '$2 < h / 2 && $3 < 64 && $4 < 64 && $5 < 64 { n++ } END { print n + 0 }' "$e2e_pixels")"
[ "$dark" -ge 100 ] || e2e_fail "the error box shows no text ($dark dark text pixels; see error-box.png)"

boxes=0
dismiss_error_boxes() {
  local id
  while id="$(e2e_find_window '^Error$')"; do
    boxes=$((boxes + 1))
    [ "$boxes" -le 1 ] || e2e_fail "a second error box after the first was dismissed"
    e2e_press_key "$id" Return
    e2e_poll 5 e2e_window_unmapped "$id" || e2e_fail "Return did not dismiss error box $boxes"
    e2e_log "error box $boxes dismissed"
  done
  e2e_program_ended
}
e2e_poll 20 dismiss_error_boxes || e2e_fail "the program did not end after its error box"
e2e_expect_clean_exit 5
e2e_cfg_expect "$e2e_app/tavri.cfg" Mode=1000 SpecRate=8000 SpecBW=4000 MarkX=50 SpaceX=100
e2e_expect_quiet_log
