#!/usr/bin/env bash
# The measurement log as a user runs it: minimodem's RTTY (mark 2125 Hz,
# space 2295 Hz, 45.45 Bd, tests/measure/fixtures) played over and over into
# the private sound server, the program at 8000 Hz with FSK tracking and
# [Measure] LogIntervalS=0.5. F4 opens "Tavri Measurements"; once its figures
# (Ctrl+C) read the pair, Alt+L ("Start log") starts the log, and Alt+L again
# ("Stop log") stops it some seconds later. The one CSV file in the snapshot
# folder must hold a header naming each figure with its "_u" uncertainty
# column after it, and a row about every 0.5 s with its UTC time within the
# logging, mark and space within 3 Hz of the tones in at least GOOD percent
# of the rows, at most WRONG percent of the rows with a confidently wrong
# mark or space (more than 3 Hz and more than twice its stated uncertainty
# off the tone; the player's restarts leave gaps of silence), and every
# uncertainty written above 0. A copied figure that states its uncertainty does so as
# "VALUE ± SIGMA UNIT", its value first. After closing, the program ends
# cleanly.
#
#   measure-log.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT WAV GOOD WRONG
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test measure-log "$1" "$2" "$3"
wav="$4" good_percent="$5" wrong_percent="$6"
[ -f "$wav" ] || e2e_fail "no signal file $wav"
command -v xclip >/dev/null || e2e_fail "xclip not found (see scripts/install-deps.sh test)"

pactl unload-module module-sine || e2e_fail "cannot stop the server's tone"
(while "${e2e_pdeath[@]}" paplay --device=tone "$wav"; do :; done) >/dev/null 2>&1 &
player=$!

e2e_cfg_new "$e2e_app/tavri.cfg" TrackMode=4000
printf '[Measure]\nLogIntervalS=0.5\n' >"$e2e_app/tavri.ini"
e2e_start
main="$(e2e_wait_past_splash)"
e2e_press_key "$main" F4 || e2e_fail "cannot type F4 into the main window"
view="$(e2e_wait_window '^Tavri Measurements$' 10)" || e2e_fail "F4 did not open the measurement view"

figures=""
copy_figures() {
  e2e_press_key "$view" ctrl+c || return 1
  figures="$(timeout 5 xclip -o -selection clipboard 2>/dev/null)"
}
pair_measured() {
  copy_figures || return 1
  awk '$1 == "Mark:" { m = $2 } $1 == "Space:" { s = $2 }
    END { exit !(m >= 2122 && m <= 2128 && s >= 2292 && s <= 2298) }' <<<"$figures"
}
e2e_poll 40 pair_measured || e2e_fail "the view did not read 2125 and 2295 Hz within 40 s; it showed:
$figures"

# ISO 8601 UTC times, compared as text: a second either side of the logging.
started="$(date -u -d "@$(($(date -u +%s) - 1))" +%Y-%m-%dT%H:%M:%SZ)"
e2e_press_key "$view" alt+l || e2e_fail "cannot type Alt+L into the measurement view"
start_ms="$(e2e_now_ms)"
sleep 8
e2e_press_key "$view" alt+l || e2e_fail "cannot type Alt+L into the measurement view"
logged_ms=$(($(e2e_now_ms) - start_ms))
stopped="$(date -u -d "@$(($(date -u +%s) + 1))" +%Y-%m-%dT%H:%M:%SZ)"
copy_figures || e2e_fail "cannot copy the figures"
printf '%s\n' "$figures" >"$e2e_artifacts/figures.txt"
e2e_shot "$view" measurements || true

mapfile -t logs < <(find "$e2e_app/Images" -name 'tavri-log-*.csv' 2>/dev/null)
[ "${#logs[@]}" -eq 1 ] || e2e_fail "not one log in $e2e_app/Images: ${logs[*]:-none}"
log="${logs[0]}"
cp "$log" "$e2e_artifacts/" || true
e2e_log "log $log ($logged_ms ms):
$(head -4 "$log")"

# The header: each figure's uncertainty right after it.
header="$(head -1 "$log")"
for figure in mark_hz space_hz centre_hz shift_hz speed_bd snr_db offset_hz peak_dbfs rms_dbfs; do
  [[ ",$header," == *",$figure,${figure}_u,"* ]] || e2e_fail "no column ${figure}_u after $figure in: $header"
done

# Rows: count, times, tones, uncertainties.
read -r rows good wrong early late bad_u < <(awk -F, -v from="$started" -v to="$stopped" '
  NR == 1 { for (i = 1; i <= NF; ++i) col[$i] = i; next }
  {
    ++rows
    t = $col["time_utc"] ""
    if (t !~ /^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]Z$/ || t < from) ++early
    if (t > to) ++late
    m = $col["mark_hz"]; p = $col["space_hz"]
    if (m != "" && p != "") {
      dm = m - 2125; if (dm < 0) dm = -dm
      dp = p - 2295; if (dp < 0) dp = -dp
      if (dm <= 3 && dp <= 3) ++good
      else if ((dm > 3 && dm > 2 * $col["mark_hz_u"]) || (dp > 3 && dp > 2 * $col["space_hz_u"])) ++wrong
    }
    for (name in col) if (name ~ /_u$/ && $col[name] != "" && !($col[name] > 0)) ++bad_u
  }
  END { print rows + 0, good + 0, wrong + 0, early + 0, late + 0, bad_u + 0 }' "$log")
e2e_log "rows $rows: $good with the pair, $wrong confidently wrong; $early early, $late late; $bad_u uncertainties not above 0"
min_rows=$((logged_ms * 3 / 2000)) max_rows=$((logged_ms / 500 + 2))
if [ "$rows" -lt "$min_rows" ] || [ "$rows" -gt "$max_rows" ]; then
  e2e_fail "$rows rows in $logged_ms ms, not one each 0.5 s ($min_rows..$max_rows)"
fi
if [ "$early" -ne 0 ] || [ "$late" -ne 0 ]; then
  e2e_fail "rows not dated in UTC within the logging ($started..$stopped): $early early or malformed, $late late"
fi
[ $((wrong * 100)) -le $((rows * wrong_percent)) ] ||
  e2e_fail "$wrong of $rows rows with a mark or space confidently off the tones (at most $wrong_percent%)"
[ $((good * 100)) -ge $((rows * good_percent)) ] ||
  e2e_fail "only $good of $rows rows with mark and space within 3 Hz (at least $good_percent%)"
[ "$bad_u" -eq 0 ] || e2e_fail "$bad_u uncertainties not above 0"

# Every figure copied with an uncertainty reads "VALUE ± SIGMA UNIT".
while IFS= read -r line; do
  [[ "$line" == *" ± "* ]] || continue
  [[ "$line" =~ ^[A-Za-z0-9\ -]+:\ [-+]?[0-9]+(\.[0-9]+)?\ ±\ [0-9]+(\.[0-9]+)?\ [A-Za-z/]+ ]] ||
    e2e_fail "a copied figure not as VALUE ± SIGMA UNIT: $line"
done <<<"$figures"

e2e_close_window "$main"
e2e_expect_clean_exit 20
kill "$player" 2>/dev/null || true
