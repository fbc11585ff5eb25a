#!/usr/bin/env bash
# A signal ends the program in order while one of its modal windows is open:
# the window is dismissed as by its close or cancel button and the close goes
# on, so nobody has to be there to click it when a session ends. SIGNAL
# (TERM, INT or HUP) is sent once the window exists; the program must end
# with status 0, having written its settings.
#
#   signal-with-box.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT SIGNAL error-box ASOUND_CONF
#       no sound server at all (ASOUND_CONF points ALSA's default device at
#       one that does not exist): the start-up error box "Error" is up. The
#       program ends within 2 s, writing the default settings.
#   signal-with-box.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT SIGNAL save-dialog
#       run under scripts/with-pulseaudio.sh: key 2 (waveform mode), Space
#       (freeze) and Ctrl+S open the snapshot save dialog. The program ends
#       within 2 s, writing the waveform mode and saving no snapshot.
#   signal-with-box.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT SIGNAL splash ASOUND_CONF
#       no sound server, the signal while the About box is up: the splash
#       keeps its time, start-up runs (its error box dismissed in turn) and
#       then the program ends, writing the default settings.
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

signal="$4"
box="$5"
e2e_test "signal-with-$box-$signal" "$1" "$2" "$3"

within=2
case "$box" in
  error-box)
    e2e_without_sound_server "$6"
    e2e_start
    e2e_wait_window '^About$' 30 >/dev/null || e2e_fail "the About box did not appear"
    e2e_wait_window_gone '^About$' 15 || e2e_fail "the About box stayed longer than 15 s"
    window="$(e2e_wait_window '^Error$' 20)" || e2e_fail "no error box after the splash"
    expected=(Mode=1000 SpecRate=8000 SpecBW=4000 MarkX=50 SpaceX=100)
    ;;
  save-dialog)
    e2e_start
    main="$(e2e_wait_past_splash)"
    for key in 2 space ctrl+s; do
      e2e_press_key "$main" "$key" || e2e_fail "could not type $key into the main window"
      sleep 0.5
    done
    window="$(e2e_wait_window '^Save As$' 20)" || e2e_fail "Ctrl+S opened no save dialog"
    expected=(Mode=2000 WaveRate=8000 SpecRate=8000 MarkX=50 SpaceX=100)
    ;;
  splash)
    e2e_without_sound_server "$6"
    e2e_start
    window="$(e2e_wait_window '^About$' 30)" || e2e_fail "the About box did not appear"
    within=15
    expected=(Mode=1000 SpecRate=8000 SpecBW=4000 MarkX=50 SpaceX=100)
    ;;
  *)
    e2e_fail "unknown window $box (error-box, save-dialog or splash)"
    ;;
esac
e2e_shot "$window" "$box"

sent="$(e2e_now_ms)"
kill -s "$signal" "$e2e_program_pid"
e2e_log "sent SIG$signal with the $box open (window $window)"
if [ "$box" = splash ]; then
  sleep 1
  e2e_find_window '^About$' >/dev/null || e2e_fail "the signal cut the splash short"
fi
e2e_expect_clean_exit "$within"
e2e_log "ended $(($(e2e_now_ms) - sent)) ms after the signal"
e2e_cfg_expect "$e2e_app/tavri.cfg" "${expected[@]}"
if [ -d "$e2e_app/Images" ] && [ -n "$(ls -A "$e2e_app/Images")" ]; then
  e2e_fail "a snapshot was saved: $(ls "$e2e_app/Images")"
fi
e2e_expect_quiet_log
