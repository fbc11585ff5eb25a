#!/usr/bin/env bash
# minimodem's RTTY (mark 2125 Hz, space 2295 Hz, 45.45 Bd; recorded at
# 8000 Hz, tests/measure/fixtures) played into the private sound server, which
# runs at 48000 Hz, and recorded by the program at 48000 Hz. The 512-point
# transform's bins are 94 Hz wide there, too wide for a 170 Hz pair; with
# 8192 points and the Blackman-Harris window (options file) the two tones
# stand apart. The measurement view's figures (Ctrl+C) must read mark and
# space within 3 Hz; then the spectrum is exported as CSV from the view
# (Ctrl+E, the save dialog answered by typing), and the exported rows, one per
# bin of 8192 points (5.9 Hz), must hold a peak within two bins of each tone
# (the keyed tones' averaged spectra are some 40 Hz wide) with a dip of at
# least 6 dB between them. After closing, the program ends cleanly.
#
#   resolved-rtty.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT WAV
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test resolved-rtty "$1" "$2" "$3"
wav="$4"
[ -f "$wav" ] || e2e_fail "no signal file $wav"
command -v xclip >/dev/null || e2e_fail "xclip not found (see scripts/install-deps.sh test)"

pactl unload-module module-sine || e2e_fail "cannot stop the server's tone"
(while "${e2e_pdeath[@]}" paplay --device=tone "$wav"; do :; done) >/dev/null 2>&1 &
player=$!

e2e_cfg_new "$e2e_app/tavri.cfg" SpecRate=48000 SpecBW=24000 BandwidthPos=24000 NyquistOn=1 AvgCount=8 TrackMode=4000
printf '[Analysis]\nLength=8192\nWindow=blackman-harris\n' >"$e2e_app/tavri.ini"
e2e_start
main="$(e2e_wait_past_splash)"
sleep 4
e2e_press_key "$main" F4 || e2e_fail "cannot type F4 into the main window"
view="$(e2e_wait_window '^Tavri Measurements$' 10)" || e2e_fail "F4 did not open the measurement view"
figures=""
# True once the copied figures read mark and space within 3 Hz.
pair_measured() {
  e2e_press_key "$view" ctrl+c || return 1
  figures="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" || return 1
  awk '$1 == "Mark:" { m = $2 } $1 == "Space:" { s = $2 }
    END { exit !(m >= 2122 && m <= 2128 && s >= 2292 && s <= 2298) }' <<<"$figures"
}
e2e_poll 30 pair_measured || e2e_fail "the view did not read 2125 and 2295 Hz within 30 s; it showed:
$figures"
e2e_log "the view reads:
$figures"
e2e_press_key "$view" ctrl+e || e2e_fail "cannot type Ctrl+E into the measurement view"
dialog="$(e2e_wait_window '^Save' 10)" || e2e_fail "Ctrl+E did not open the save dialog"
csv="$e2e_artifacts/spectrum.csv"
rm -f "$csv"
timeout 10 xdotool windowfocus --sync "$dialog" key --clearmodifiers ctrl+a type --delay 20 "$csv" ||
  e2e_fail "cannot type the file name"
timeout 10 xdotool key --clearmodifiers Return || e2e_fail "cannot confirm the save dialog"
e2e_poll 10 test -s "$csv" || e2e_fail "no CSV written at $csv"
e2e_shot "$main" main || true

# Highest row within 20 Hz of each tone, and the lowest row between them.
read -r rows mark_hz mark_db space_hz space_db dip_db < <(awk -F, '
  /^frequency_hz,/ { table = 1; next }
  table && $3 != "" {
    ++rows; f = $1 + 0; d = $3 + 0
    if (f > 2105 && f < 2145 && (m == "" || d > m)) { m = d; mf = f }
    if (f > 2275 && f < 2315 && (s == "" || d > s)) { s = d; sf = f }
    if (f > 2160 && f < 2260 && (low == "" || d < low)) low = d
  }
  END { print rows + 0, mf + 0, m + 0, sf + 0, s + 0, low + 0 }' "$csv")
e2e_log "rows $rows; mark $mark_hz Hz at $mark_db dB, space $space_hz Hz at $space_db dB, lowest between $dip_db dB"
[ "$rows" -gt 4000 ] || e2e_fail "the CSV holds $rows rows, not one per bin of 8192 points"
awk -v m="$mark_hz" -v s="$space_hz" 'BEGIN { exit !(m >= 2113 && m <= 2137 && s >= 2283 && s <= 2307) }' ||
  e2e_fail "peaks at $mark_hz and $space_hz Hz, not at 2125 and 2295 Hz"
awk -v m="$mark_db" -v s="$space_db" -v d="$dip_db" 'BEGIN { lo = (m < s) ? m : s; exit !(lo - d >= 6) }' ||
  e2e_fail "no dip of 6 dB between the tones (mark $mark_db, space $space_db, between $dip_db dB)"

e2e_close_window "$main"
e2e_expect_clean_exit 20
kill "$player" 2>/dev/null || true
