#!/usr/bin/env bash
# The sound server goes away while Tavri records, and comes back (run under
# scripts/with-pulseaudio.sh, whose default source carries 1000 Hz). With
# saved settings (spectrum at 8000 Hz, cursors at 300 and 450, spectrum
# gain 5), the peak stands at x = 128. The daemon is killed:
# the program keeps running, and its caption says "Tavri V2.01 - no input".
# A new daemon with the same configuration, but playing 1500 Hz so that the
# picture cannot be the one left from before, starts: within a few seconds
# the caption is plain again and the peak stands at 1500 / 15.625 x 2 = 192,
# without a restart of the program. Closing it then leaves the settings as
# they were.
#
#   sound-server-restart.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test sound-server-restart "$@"
[ -n "${TAVRI_PULSE_DAEMON_PID:-}" ] || e2e_fail "TAVRI_PULSE_DAEMON_PID not set (run under scripts/with-pulseaudio.sh)"
server_folder="$(dirname "$(dirname "$PULSE_RUNTIME_PATH")")"
[ -f "$server_folder/daemon.pa" ] || e2e_fail "no daemon.pa in $server_folder"
restarted_pid=""
trap 'e2e_stop_process "$restarted_pid"; e2e_cleanup' EXIT

cfg="$e2e_app/tavri.cfg"
e2e_cfg_new "$cfg" Mode=1000 MarkX=300 SpaceX=450 SpecGainPos=5
e2e_start
main="$(e2e_wait_past_splash)"

e2e_wait_peak "$main" spectrum-128 128 || e2e_fail "no peak at x = 128 before the loss ($e2e_peak)"

kill -KILL "$TAVRI_PULSE_DAEMON_PID"
e2e_log "sound server killed"
lost="$(e2e_wait_window '^Tavri V2\.01 - no input$' 15)" || e2e_fail "the caption does not say 'no input'"
[ "$lost" = "$main" ] || e2e_fail "another window ($lost) says 'no input'"
sleep 2
e2e_process_alive "$e2e_program_pid" || e2e_fail "the program ended after the loss"
e2e_window_absent '^Error$' || e2e_fail "an error box appeared"

sed 's/frequency=1000/frequency=1500/' "$server_folder/daemon.pa" >"$e2e_work/daemon.pa"
grep -q 'frequency=1500' "$e2e_work/daemon.pa" || e2e_fail "the daemon's tone could not be changed"

"${e2e_pdeath[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
  --disallow-exit --use-pid-file=no --log-target=file:"$e2e_artifacts/daemon.log" \
  -F "$e2e_work/daemon.pa" &
restarted_pid=$!
e2e_log "sound server started again (pid $restarted_pid)"
e2e_wait_window '^Tavri V2\.01$' 20 >/dev/null || e2e_fail "capture did not resume: the caption still says 'no input'"
e2e_wait_peak "$main" spectrum-192 192 || e2e_fail "no peak at x = 192 after the server came back ($e2e_peak)"
e2e_log "after the restart: peak (row, mean x, lowest, highest) = $e2e_peak"

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$cfg" Mode=1000 SpecRate=8000 MarkX=300 SpaceX=450 SpecGainPos=5
