#!/usr/bin/env bash
# `tavri FILE` (run under scripts/with-pulseaudio.sh): a 3000 Hz tone at
# 16000 Hz made by sox is played in place of the input. After the splash the
# caption names the file, the Player window is shown, and the spectrum's
# peak lies where 3000 Hz falls at the file's rate with the whole band shown
# (31.25 Hz and 2 px a bin): x = 3000 / 31.25 x 2 = 192, not where the
# daemon's 1000 Hz input would be. Closing the window ends the program in
# order.
#
#   play-file.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test play-file "$@"
command -v sox >/dev/null || e2e_fail "sox not found (see scripts/install-deps.sh test)"
file="$e2e_work/tone 3000.wav"
sox -r 16000 -n -b 16 -c 1 "$file" synth 60 sine 3000 vol 0.5 || e2e_fail "sox could not make the tone"

e2e_start_xvfb
e2e_start_program "$e2e_program" "$file"
e2e_wait_window '^About$' 30 >/dev/null || e2e_fail "the About box did not appear"
e2e_wait_window_gone '^About$' 15 || e2e_fail "the About box stayed longer than 15 s"
main="$(e2e_wait_window '^Tavri V2\.01 - tone 3000\.wav$' 15)" ||
  e2e_fail "no main window captioned with the file: $(xdotool search --onlyvisible --name Tavri getwindowname %@ 2>&1)"
e2e_wait_window '^Player$' 10 >/dev/null || e2e_fail "the Player window is not shown"

e2e_wait_peak "$main" spectrum 192 184 200 ||
  e2e_fail "no spectrum peak at x = 192 (topmost trace row, mean x, lowest x, highest x: $e2e_peak)"
e2e_log "spectrum peak: topmost row, mean x, lowest x, highest x = $e2e_peak"

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_expect_quiet_log
