#!/usr/bin/env bash
# The sound server goes away while the program records (run under
# scripts/with-pipewire.sh or scripts/with-pulseaudio.sh, which give the
# server's process id in TAVRI_PULSE_DAEMON_PID): once the tone shows, the
# server is killed outright. The program keeps running with no error box, its
# caption says "Tavri V2.01 - no input"; closed by its close box, it closes in
# order, status 0, with its settings written, and nothing of the sound
# libraries' internals reaches its output.
#
#   lost-server.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

[ -n "${TAVRI_PULSE_DAEMON_PID:-}" ] || { echo "lost-server.sh: TAVRI_PULSE_DAEMON_PID not set" >&2; exit 2; }
e2e_test lost-server "$@"
e2e_start
main="$(e2e_wait_past_splash)"

e2e_wait_peak "$main" spectrum any || e2e_fail "no spectrum peak before the server was stopped"

kill -9 "$TAVRI_PULSE_DAEMON_PID"
e2e_log "sound server (pid $TAVRI_PULSE_DAEMON_PID) killed"

lost="$(e2e_wait_window '^Tavri V2\.01 - no input$' 20)" || e2e_fail "the caption does not say 'no input'"
[ "$lost" = "$main" ] || e2e_fail "another window ($lost) says 'no input'"
e2e_shot "$main" no-input
sleep 2
e2e_process_alive "$e2e_program_pid" || e2e_fail "the program ended after the loss"
e2e_window_absent '^Error$' || e2e_fail "an error box appeared"
e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$e2e_app/tavri.cfg" Mode=1000 SpecRate=8000 SpecBW=4000 MarkX=50 SpaceX=100
e2e_expect_quiet_log
