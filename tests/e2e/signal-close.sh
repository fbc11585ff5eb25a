#!/usr/bin/env bash
# A signal ends the program as the window's close box does (run under
# scripts/with-pulseaudio.sh): after the splash, key 2 (pressed as a user
# does, through the X server) switches to the waveform mode, then SIGNAL
# (TERM, INT or HUP) is sent to the program. It must end with status 0,
# having written its settings with the waveform mode in them, and print
# nothing of the sound libraries' internals.
#
#   signal-close.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT SIGNAL
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

signal="$4"
e2e_test "signal-close-$signal" "$1" "$2" "$3"
e2e_start
main="$(e2e_wait_past_splash)"

e2e_press_key "$main" 2 || e2e_fail "could not type key 2 into the main window"
sleep 1
e2e_shot "$main" after-key-2

kill -s "$signal" "$e2e_program_pid"
e2e_log "sent SIG$signal"
e2e_expect_clean_exit 20
e2e_cfg_expect "$e2e_app/tavri.cfg" Mode=2000 WaveRate=8000 SpecRate=8000 MarkX=50 SpaceX=100
e2e_expect_quiet_log
