#!/usr/bin/env bash
# Start with a settings file that selects the waveform mode at 22050 Hz, no
# trigger, recording a 1000 Hz tone (run under scripts/with-pulseaudio.sh):
# the window comes back in that mode and at that rate. One pixel per sample
# puts 511 / 22.05 = 23 periods of the tone across the display (at 8000 Hz it
# would be 64, and the spectrum mode shows no periods at all). After closing,
# the file still says waveform at 22050 Hz and the other modes' memory is
# untouched.
#
#   saved-waveform.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test saved-waveform "$@"
cfg="$e2e_app/tavri.cfg"
e2e_cfg_new "$cfg" Mode=2000 WaveRate=22050
e2e_start
main="$(e2e_wait_past_splash)"

size="$(e2e_window_size "$main")"
[ "$size" = "512 180" ] || e2e_fail "main window client size $size, want 512 180 (outer 520 x 207 from the file)"

shape=""
tone_at_22050_hz() {
  e2e_shot "$main" waveform || return 1
  shape="$(e2e_waveform_shape "$(e2e_display_bottom)")"
  local columns cycles span
  read -r columns cycles span <<<"$shape"
  [ "$columns" -ge 500 ] && [ "$cycles" -ge 21 ] && [ "$cycles" -le 25 ] && [ "$span" -ge 8 ]
}
e2e_poll 15 tone_at_22050_hz ||
  e2e_fail "no waveform of 23 periods across the display (columns, periods, span in px: $shape)"
e2e_log "waveform: columns, periods, span in px = $shape"

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$cfg" Mode=2000 WaveRate=22050 SpecRate=8000 SonaRate=8000 SpecBW=4000 SonaBW=4000 \
  TriggerOn=0 WinHeight=207 WinWidth=520
