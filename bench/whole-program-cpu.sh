#!/usr/bin/env bash
# The whole program's CPU cost beside a bare Qt program's:
#   [SECONDS_EACH=20] [LENGTH=8192] [SCREEN_PACE=false] [SCALES=false] [TRACK=none|fsk|cw] [MEASURE_VIEW=0|1]
#   [SIGNAL=tone|noise|rtty] [DB=false] [PERF_DATA=file]
#   bench/whole-program-cpu.sh [path/to/tavri [path/to/x11_close_window]]
# Under a private PulseAudio daemon and a private X server of 1920 x 1080,
# with SIGNAL=tone (the default) the daemon's steady 1000 Hz tone, a picture
# where little changes from one refresh to the next, with SIGNAL=noise white
# noise and with SIGNAL=rtty the 850 Hz RTTY recording of tests/measure/fixtures
# at 48000 Hz under white noise, looped (busy pictures: the trace changes
# across the whole width at every refresh), Tavri records at 48000 Hz in spectrum mode, drawing at the
# sampling speed (a picture per buffer), with "Any window size" on and its
# main window at 1600 x 900 outside, and a LENGTH-point transform (8192 by
# default) with the Hann window, and with SCREEN_PACE=true drawing at the
# screen's pace ([Display] ScreenPace), with SCALES=true the scales on
# ([Display] Scales) and the pointer held over the display, so its reading
# is shown and renewed at each refresh, with TRACK=fsk or cw the cursors
# tracking FSK or the CW tone, and with MEASURE_VIEW=1 the measurement view
# ("Tavri Measurements") open from the start, so that its cost shows as the
# ratio of two runs, MEASURE_VIEW=1 over MEASURE_VIEW=0 with the same TRACK,
# and with DB=true the trace in decibels ([Display] DbSpectrum). Then bench's tavri_bare_repaint (built beside
# the program) repaints an image of the program's display size at the same
# rate. For each, after 4 s of settling, the CPU time of the program and of
# the X server over SECONDS_EACH (20 by default) is printed in percent of one
# core, with the program's resident memory. The ratio is program over bare
# program, each with its X server. With PERF_DATA set, `perf record -g`
# samples the program over the same seconds into that file. The program's
# count of display repaints (TAVRI_REPAINT_COUNT) is printed at its close.
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../scripts/e2e
set -euo pipefail
seconds="${SECONDS_EACH:-20}" length="${LENGTH:-8192}" pace="${SCREEN_PACE:-false}" scales="${SCALES:-false}"
view=false track_mode=0 signal="${SIGNAL:-tone}" db="${DB:-false}"
case "$signal" in
  tone | noise | rtty) ;;
  *) echo "SIGNAL is tone, noise or rtty" >&2 && exit 2 ;;
esac
[ "${MEASURE_VIEW:-0}" = 1 ] && view=true
case "${TRACK:-none}" in
  fsk) track_mode=4000 ;;
  cw) track_mode=5000 ;;
  none) ;;
  *) echo "TRACK is none, fsk or cw" >&2 && exit 2 ;;
esac
# shellcheck source=../docs/screenshots/preamble.sh
source "$(dirname "$0")/../docs/screenshots/preamble.sh"
bare="$(dirname "$program")/bench/tavri_bare_repaint"
[ -x "$bare" ] || e2e_fail "no $bare: build the target tavri_bare_repaint"

e2e_begin whole-program-cpu "$(dirname "$E2E_CLOSE_WINDOW")/artifacts"
e2e_screen=1920x1080
e2e_start_xvfb

if [ "$signal" != tone ]; then
  # The signal looped into the tone's sink in place of the tone; the loop
  # ends by itself once the server is gone (paplay then fails).
  command -v sox >/dev/null || e2e_fail "sox not found (see scripts/install-deps.sh test)"
  noise="$e2e_work/noise.wav" wav="$e2e_work/signal.wav"
  if [ "$signal" = noise ]; then
    sox -n -r 48000 -b 16 -c 1 "$wav" synth 30 whitenoise vol 0.5
  else
    rtty="$(dirname "$0")/../tests/measure/fixtures/rtty-45-850.wav"
    sox -G "$rtty" -r 48000 "$e2e_work/rtty.wav"  # -G: no clipping in the resampling
    sox -n -r 48000 -b 16 -c 1 "$noise" synth "$(soxi -D "$rtty")" whitenoise vol 0.2
    sox -m "$e2e_work/rtty.wav" "$noise" "$wav"
  fi
  pactl unload-module module-sine || e2e_fail "cannot stop the server's tone"
  (while "${e2e_pdeath[@]}" paplay --device=tone "$wav"; do :; done) >/dev/null 2>&1 &
fi

# CPU ticks (user + system) of a process so far.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Prints "PROGRAM_% XSERVER_%" over $seconds for process $1.
measure() {
  local p0 x0 p1 x1 hz
  hz="$(getconf CLK_TCK)"
  p0="$(ticks "$1")" x0="$(ticks "$e2e_xvfb_pid")"
  sleep "$seconds"
  p1="$(ticks "$1")" x1="$(ticks "$e2e_xvfb_pid")"
  awk -v p="$((p1 - p0))" -v x="$((x1 - x0))" -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "%.1f %.1f\n", 100 * p / hz / s, 100 * x / hz / s }'
}

e2e_cfg_new "$e2e_app/tavri.cfg" SpecRate=48000 SpecBW=24000 BandwidthPos=24000 NyquistOn=1 SampleSpeedOn=1 \
  WinTop=40 WinLeft=40 TrackMode="$track_mode"
printf '[Display]\nFreeSize=true\nWindowWidth=1600\nWindowHeight=900\nScreenPace=%s\nScales=%s\nDbSpectrum=%s\n[Analysis]\nLength=%s\nWindow=hann\n[Measure]\nVisible=%s\n' \
  "$pace" "$scales" "$db" "$length" "$view" >"$e2e_app/tavri.ini"
export TAVRI_REPAINT_COUNT=1
e2e_start_program "$program"
main="$(e2e_wait_past_splash)"
e2e_log "main window: $(e2e_window_size "$main")"
if [ "$scales" = true ] && [ -z "${NO_POINTER:-}" ]; then
  # The pointer over the display's middle, where its reading is drawn.
  xdotool mousemove --window "$main" 800 400 mousemove --window "$main" 801 401
fi
sleep 4
if [ -n "${PERF_DATA:-}" ]; then
  perf record -q --call-graph "${PERF_CALL_GRAPH:-fp}" -o "$PERF_DATA" -p "$e2e_program_pid" -- sleep "$seconds" >/dev/null 2>&1 &
fi
read -r tavri_cpu tavri_x < <(measure "$e2e_program_pid")
rss="$(awk '/^VmRSS/ { print $2 }' "/proc/$e2e_program_pid/status")"
e2e_close_window "$main"
e2e_expect_clean_exit 20

display="$(xwininfo -root | awk '/^ *Width:/ { w = $2 } END { print w }')"
size=(1592 873)  # the display's client area at 1600 x 900 outside, less the bars
"$bare" "${size[@]}" 48000 >"$e2e_artifacts/bare.log" 2>&1 &
bare_pid=$!
sleep 4
read -r bare_cpu bare_x < <(measure "$bare_pid")
kill "$bare_pid"
wait "$bare_pid" 2>/dev/null || true

echo "screen ${display} px wide; ${seconds} s each, 48000 Hz, ${length} points, Hann, screen pace ${pace}, scales ${scales}, signal ${signal}, dB trace ${db}, tracking ${TRACK:-none}, measurement view ${view}"
echo "tavri:        ${tavri_cpu}% + X server ${tavri_x}%, resident ${rss} kB"
grep -h "^display repaints" "$e2e_artifacts/program.log" || true
echo "bare repaint: ${bare_cpu}% + X server ${bare_x}% (image ${size[0]} x ${size[1]})"
awk -v a="$tavri_cpu" -v b="$tavri_x" -v c="$bare_cpu" -v d="$bare_x" \
  'BEGIN { printf "ratio (with X servers): %.2f\n", (a + b) / (c + d) }'
