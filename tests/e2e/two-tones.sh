# Shared by the option tests: two steady tones 40 dB apart in place of the
# daemon's 1000 Hz sine, and the measures they take. Sourced after lib.sh,
# under scripts/with-pulseaudio.sh.
# shellcheck shell=bash disable=SC2034,SC2154  # shares variables with lib.sh and the tests
#
#   two_tones_play STRONG_DBFS WEAK_DBFS [STRONG_HZ WEAK_HZ]
#                           replaces the daemon's sine by STRONG_HZ (1000)
#                           at STRONG_DBFS and WEAK_HZ (2500) at WEAK_DBFS
#                           (dB below a full-scale sine), played for 90 s
#                           into the null sink whose monitor is the default
#                           source; frequencies in hertz, whole or not
#   two_tones_top_row X0 X1 COLOUR_R G B
#                           the topmost row above the display's bottom
#                           holding the colour in columns X0..X1 of the last
#                           screenshot; the display's height if none
#
# At 8000 Hz with bandwidth 4000 (15.625 Hz and 2 px a bin) 1000 Hz lies at
# x = 128 and 2500 Hz at x = 320.

two_tones_player=""

two_tones_play() {
  local strong="$1" weak="$2" strong_hz="${3:-1000}" weak_hz="${4:-2500}"
  local raw="$e2e_work/two-tones.raw"
  # 90 s of 16-bit mono at 48000 Hz. Where both tones complete whole cycles
  # in n = 48000 / gcd(48000, f1, f2) samples (whole hertz), one period is
  # written and repeated; otherwise every sample is worked out.
  perl -e '
    my ($d1, $d2, $f1, $f2) = @ARGV;
    my ($a1, $a2) = map { 32767 * 10 ** ($_ / 20) } ($d1, $d2);
    sub gcd { my ($x, $y) = @_; ($x, $y) = ($y, $x % $y) while $y; $x }
    my $whole = $f1 == int($f1) && $f2 == int($f2);
    my $n = $whole ? 48000 / gcd(gcd(48000, $f1), $f2) : 48000 * 90;
    my $pi = 4 * atan2(1, 1);
    my $period = pack("s<*", map {
      int(sprintf("%.0f", $a1 * sin(2 * $pi * $f1 * $_ / 48000) + $a2 * sin(2 * $pi * $f2 * $_ / 48000)))
    } 0 .. $n - 1);
    print $period x (48000 * 90 / $n);' -- "$strong" "$weak" "$strong_hz" "$weak_hz" >"$raw"
  pactl unload-module module-sine || e2e_fail "could not remove the daemon's sine"
  "${e2e_pdeath[@]}" pacat --playback --raw --format=s16le --rate=48000 --channels=1 \
    --device=tone "$raw" >"$e2e_artifacts/pacat.log" 2>&1 &
  two_tones_player=$!
  e2e_log "playing $strong_hz Hz at $strong dBFS and $weak_hz Hz at $weak dBFS (pid $two_tones_player)"
}

two_tones_top_row() {
  awk -v x0="$1" -v x1="$2" -v r="$3" -v g="$4" -v b="$5" -v y1="$(e2e_display_bottom)" '
    $1 >= x0 && $1 <= x1 && $2 < y1 && $3 == r && $4 == g && $5 == b { if (top == "" || $2 < top) top = $2 }
    END { print (top == "" ? y1 : top) }' "$e2e_pixels"
}
