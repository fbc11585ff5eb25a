#!/usr/bin/env bash
# The program on a headless Wayland compositor (weston with SHELL), on Qt's
# wayland platform, recording from the private sound server it runs under.
# A settings file places the window at left 200, top 100, 450 x 300: Wayland
# clients cannot learn their place, so that place must come back unchanged.
# With kiosk-shell.so the compositor makes every window full-screen at once
# and keeps it so: the program must survive that, and its window then has a
# size within its limits (outer 100 x 200 to 520 x 600), which is written. The program
# records (its capture stream shows at the sound server), is closed by
# SIGTERM (no window can be reached from outside on Wayland), ends with
# status 0 and writes the file.
#
#   wayland.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT SHELL
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

shell="$4"
e2e_test "wayland-${shell%.so}" "$1" "$2" "$3"
e2e_cfg_new "$e2e_app/tavri.cfg" WinLeft=200 WinTop=100 WinWidth=450 WinHeight=300
e2e_start_weston "$shell"
e2e_start_program "$e2e_program"

recording() {
  e2e_process_alive "$e2e_program_pid" || e2e_fail "the program ended (see program.log)"
  [ -n "$(pactl list short source-outputs 2>/dev/null)" ]
}
e2e_poll 30 recording || e2e_fail "the program does not record within 30 s"
e2e_log "recording: $(pactl list short source-outputs | head -n1)"
# A while on screen, through whatever state the compositor imposes.
sleep 3
e2e_process_alive "$e2e_program_pid" || e2e_fail "the program ended while shown (see program.log)"

kill -TERM "$e2e_program_pid"
e2e_expect_clean_exit 20
size=(WinWidth=450 WinHeight=300)
[ "$shell" != kiosk-shell.so ] || size=(WinWidth=100..520 WinHeight=200..600)
e2e_cfg_expect "$e2e_app/tavri.cfg" Mode=1000 SpecRate=8000 WinLeft=200 WinTop=100 "${size[@]}"
if grep -qi "protocol error" "$e2e_artifacts/program.log"; then
  e2e_fail "Wayland protocol error: $(grep -i 'protocol error' "$e2e_artifacts/program.log" | head -n 3)"
fi
e2e_expect_quiet_log
