#!/usr/bin/env bash
# A recorded signal from an independent program (tests/measure/fixtures: minimodem
# RTTY and Bell 103, ebook2cw Morse) is played over and over into the private
# sound server in place of its tone, with the program started in spectrum mode
# at 8000 Hz and the given tracking. F4 opens "Tavri Measurements"; Ctrl+C
# there copies its figures, read back with xclip, until every named figure
# lies in its range (the signal's known tones and speed). After closing, the
# program ends cleanly.
#
#   measure-signal.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT NAME WAV TRACKMODE FIGURE=LOW..HIGH...
# FIGURE is the figure's name in the view without its colon (Mark, Space,
# Shift, Speed, Pitch, ...); its value is the first number on its line.
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test "$4" "$1" "$2" "$3"
wav="$5" track="$6"
shift 6
command -v xclip >/dev/null || e2e_fail "xclip not found (see scripts/install-deps.sh test)"
[ -f "$wav" ] || e2e_fail "no signal file $wav"

# The recording instead of the server's tone. The loop ends by itself once
# the server is gone (paplay then fails).
pactl unload-module module-sine || e2e_fail "cannot stop the server's tone"
(while "${e2e_pdeath[@]}" paplay --device=tone "$wav"; do :; done) >/dev/null 2>&1 &
player=$!

cfg="$e2e_app/tavri.cfg"
e2e_cfg_new "$cfg" TrackMode="$track"
e2e_start
main="$(e2e_wait_past_splash)"
e2e_press_key "$main" F4 || e2e_fail "cannot type F4 into the main window"
view="$(e2e_wait_window '^Tavri Measurements$' 10)" || e2e_fail "F4 did not open the measurement view"

figures=""
# Prints the first number on the line "NAME: ..." of the copied figures.
figure() {
  awk -v name="$1:" 'index($0, name) == 1 { for (i = 1; i <= NF; ++i) if ($i ~ /^[-+]?[0-9.]+$/) { print $i; exit } }' \
    <<<"$figures"
}
figures_in_range() {
  e2e_press_key "$view" ctrl+c || return 1
  figures="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" || return 1
  local want name range value
  for want in "$@"; do
    name="${want%%=*}" range="${want#*=}"
    value="$(figure "$name")"
    [ -n "$value" ] || return 1
    awk -v v="$value" -v lo="${range%..*}" -v hi="${range#*..}" 'BEGIN { exit !(v >= lo && v <= hi) }' || return 1
  done
}
ok=0
e2e_poll 40 figures_in_range "$@" || ok=1
printf '%s\n' "$figures" >"$e2e_artifacts/figures.txt"
e2e_shot "$view" measurements || true
[ "$ok" -eq 0 ] || e2e_fail "figures not within $* after 40 s; the view showed:
$figures"
e2e_log "figures within $*:
$figures"

e2e_close_window "$main"
e2e_expect_clean_exit 20
kill "$player" 2>/dev/null || true
