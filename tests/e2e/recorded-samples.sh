#!/usr/bin/env bash
# What the program records is what the sound server delivered, sample for
# sample. Two seconds of white noise made by sox (8000 Hz, 16-bit mono) are
# played with paplay into a null sink of the private server made here at
# 8000 Hz, 16-bit mono, whose monitor is the default source and which the
# program records at 8000 Hz: nothing converts the samples on the way. (At
# the rate of the server's own sink, 48000 Hz, the program's eight capture
# buffers hold only 85 ms, and a busy machine would drop samples before they
# reach the program.) The file played starts with a quarter second of
# silence: a stream joining a running sink makes the server rewind it, and
# the monitor cannot take back the silence it has already delivered, so the
# first few milliseconds of every new stream never reach a recorder.
#
# While a recording runs (Ctrl+R) the noise is played once; then Ctrl+S
# freezes the display and saves a snapshot with the last ten seconds kept
# beside it ([Record] KeepS=10); the noise is played a second time while the
# display is frozen, and Ctrl+R stops the recording. sox reads both WAVs back
# (rate, channels, bits and samples). The recording must hold both playings
# exactly, with nothing but silence between and around them. The kept seconds
# hold only the buffers the program processed, so buffers skipped after a
# late batch are missing there: every buffer they hold must be silence or
# exactly a stretch of the noise, in order, and they must hold some of it.
# After closing, the program ends cleanly.
#
#   recorded-samples.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test recorded-samples "$@"
for tool in sox soxi paplay perl; do
  command -v "$tool" >/dev/null || e2e_fail "$tool not found (see scripts/install-deps.sh test)"
done

noise="$e2e_artifacts/noise.wav" played="$e2e_artifacts/played.wav"
sox -n -r 8000 -b 16 -c 1 "$noise" synth 2 whitenoise gain -6 || e2e_fail "sox could not make the noise"
sox "$noise" "$played" pad 0.25 0 || e2e_fail "sox could not put silence before the noise"
pactl load-module module-null-sink sink_name=rate8000 rate=8000 channels=1 format=s16le >/dev/null ||
  e2e_fail "cannot make a sink at 8000 Hz"
pactl set-default-source rate8000.monitor || e2e_fail "cannot record from the sink at 8000 Hz"

e2e_cfg_new "$e2e_app/tavri.cfg" SpecRate=8000 SpecBW=4000 BandwidthPos=4000
printf '[Record]\nKeepS=10\nFormat=wav\n' >"$e2e_app/tavri.ini"
e2e_start
main="$(e2e_wait_past_splash)"
sleep 1

e2e_press_key "$main" ctrl+r || e2e_fail "cannot type Ctrl+R into the main window"
e2e_wait_window ' - recording [0-9]+:[0-9][0-9], [0-9]+ kB$' 10 >/dev/null ||
  e2e_fail "Ctrl+R did not start a recording"
play_noise() {
  timeout 20 paplay --device=rate8000 "$played" || e2e_fail "paplay could not play the noise"
  sleep 0.5 # the last periods reach the program
}
play_noise

e2e_press_key "$main" ctrl+s || e2e_fail "cannot type Ctrl+S into the main window"
dialog="$(e2e_wait_window '^Save As$' 10)" || e2e_fail "Ctrl+S opened no save dialog"
timeout 10 xdotool windowfocus --sync "$dialog" key --clearmodifiers ctrl+a type --delay 20 "$e2e_artifacts/shot" ||
  e2e_fail "cannot type the file name"
timeout 10 xdotool key --clearmodifiers Return || e2e_fail "cannot confirm the save dialog"
kept="$e2e_artifacts/shot.Spec.wav"
e2e_poll 10 test -s "$kept" || e2e_fail "no kept seconds written at $kept"
e2e_wait_window_gone '^Save As$' 10 || e2e_fail "the save dialog stayed open"

play_noise # frozen now
e2e_press_key "$main" ctrl+r || e2e_fail "cannot type Ctrl+R into the main window"
e2e_wait_window '^Tavri V2\.01$' 10 >/dev/null || e2e_fail "Ctrl+R did not stop the recording"
recorded="$(find "$e2e_app/Images" -name 'tavri-*.wav')"
if [ "$(wc -l <<<"$recorded")" -ne 1 ] || [ ! -s "$recorded" ]; then
  e2e_fail "not one recording in $e2e_app/Images: $recorded"
fi
cp "$recorded" "$e2e_artifacts/recording.wav"

e2e_close_window "$main"
e2e_expect_clean_exit 20

# sox's reading of a WAV: "RATE CHANNELS BITS", and its samples as raw
# 16-bit little-endian.
wav_format() {
  echo "$(soxi -r "$1") $(soxi -c "$1") $(soxi -b "$1")"
}
for wav in "$kept" "$e2e_artifacts/recording.wav"; do
  format="$(wav_format "$wav")"
  [ "$format" = "8000 1 16" ] || e2e_fail "$wav is '$format', not 8000 Hz mono 16-bit"
  sox "$wav" -t raw -e signed-integer -b 16 -L "${wav%.wav}.raw" || e2e_fail "sox cannot read $wav"
done
sox "$noise" -t raw -e signed-integer -b 16 -L "$e2e_work/noise.raw"

# The samples of raw 16-bit FILE against the noise, by perl; prints what it
# found and fails unless FILE is as CHECK wants it:
#   exact N    N copies of the noise, each whole and exact; every other
#              sample 0 (the sink's silence)
#   buffers    FILE cut into buffers of 512 samples, counted back from its
#              end: each is all 0 or exactly a stretch of the noise (with 0
#              before and after it), later in the noise than the one before;
#              at least one holds noise
compare_with_noise() {
  perl -e '
    use strict; use warnings;
    my ($noise_file, $file, $check, $playings) = @ARGV;
    my $slurp = sub { local $/; open(my $h, "<:raw", $_[0]) or die "$_[0]: $!"; my $d = <$h>; $d };
    my ($noise, $data) = ($slurp->($noise_file), $slurp->($file));
    my $count = length($noise) / 2;
    my @d = unpack("s<*", $data);
    # Where the bytes $what lie in $in from byte $from on, at an even offset.
    my $find = sub {
      my ($in, $what, $from) = @_;
      my $at = index($in, $what, $from);
      $at = index($in, $what, $at + 1) while $at > 0 && $at % 2;
      return $at;
    };
    if ($check eq "exact") {
      my ($from, $silent_to, $loud, @found) = (0, 0, 0);
      while (@found < $playings) {
        my $at = $find->($data, substr($noise, 0, 320), $from);
        if ($at < 0) { print "only ", scalar(@found), " of $playings whole playings found\n"; exit 1 }
        my $start = $at / 2;
        my @got = unpack("s<*", substr($data, $at, length($noise)));
        my @want = unpack("s<*", $noise);
        my $differ = grep { $_ > $#got || $got[$_] != $want[$_] } 0 .. $count - 1;
        $loud += grep { $_ != 0 } @d[$silent_to .. $start - 1];
        push @found, "noise at sample $start, $differ of $count samples differ";
        if ($differ) { print join("; ", @found), "\n"; exit 1 }
        ($from, $silent_to) = (2 * ($start + $count), $start + $count);
      }
      $loud += grep { $_ != 0 } @d[$silent_to .. $#d];
      print join("; ", @found), "; $loud other samples not silent\n";
      exit($loud != 0);
    }
    my $padded = ("\0" x 1024) . $noise . ("\0" x 1024);
    my ($blocks, $silent, $last, $skipped) = (0, 0, -1, 0);
    for (my $end = length($data); $end > 0; $end -= 1024) {
      my $begin = $end > 1024 ? $end - 1024 : 0;
      my $block = substr($data, $begin, $end - $begin);
      ++$blocks;
      if ($block !~ /[^\0]/) { ++$silent; next }
      my $at = $find->($padded, $block, 0);
      if ($at < 0) { print "the buffer ending at sample ", $end / 2, " is not a stretch of the noise\n"; exit 1 }
      if ($last >= 0) {
        if ($at + length($block) > $last) { print "the buffer ending at sample ", $end / 2, " is out of order\n"; exit 1 }
        $skipped += ($last - $at - length($block)) / 2;
      }
      $last = $at;
    }
    print "$blocks buffers: ", $blocks - $silent, " of noise, $silent silent; $skipped noise samples skipped\n";
    exit($blocks == $silent);' "$e2e_work/noise.raw" "$@"
}
report="$(compare_with_noise "$e2e_artifacts/recording.raw" exact 2)" ||
  e2e_fail "the recording does not hold both playings exactly: $report"
e2e_log "recording: $report"
report="$(compare_with_noise "$e2e_artifacts/shot.Spec.raw" buffers)" ||
  e2e_fail "the kept seconds are not buffers of the noise: $report"
e2e_log "kept seconds: $report"
e2e_expect_quiet_log
