#!/usr/bin/env bash
# Takes resolution-rectangular.png and resolution-blackman-harris.png of this
# folder from a built program:
#   docs/screenshots/take-resolution-screenshots.sh [path/to/tavri [path/to/x11_close_window]]
# As take-screenshots.sh (which runs this too): two tones 490 Hz apart, 1000.5 Hz
# at -20 dBFS (half a bin off) and 1490.5 Hz at -90 dBFS, at 8000 Hz in the dB spectrum with a
# 120 dB range and 8192 points; first with the rectangular window, where the
# strong tone's leakage buries the weak one, then with Blackman-Harris, where
# both stand plain.
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../tests/e2e
set -euo pipefail
# shellcheck source=preamble.sh
source "$(dirname "$0")/preamble.sh"
# shellcheck source=two-tones.sh
source "$here/../../tests/e2e/two-tones.sh"

e2e_begin resolution-screenshots "$(dirname "$E2E_CLOSE_WINDOW")/artifacts"
e2e_start_xvfb
# 1000.488 Hz lies half a bin off the grid of 8192 points at 8000 Hz (bin 1024.5).
two_tones_play -20 -90 1000.48828125 1490.48828125
e2e_cfg_new "$e2e_app/tavri.cfg" WinHeight=320

# shot NAME WINDOW: one run with that window, captured once the average has
# settled.
shot() {
  printf '[Display]\nDbSpectrum=true\nDbRange=120\n[Analysis]\nLength=8192\nWindow=%s\n' "$2" >"$e2e_app/tavri.ini"
  e2e_start_program "$program"
  local main
  main="$(e2e_wait_past_splash)"
  sleep 5
  import -window "$main" "$here/$1.png"
  e2e_close_window "$main"
  e2e_expect_clean_exit 20
}

shot resolution-rectangular rectangular
shot resolution-blackman-harris blackman-harris
echo "written: $here/resolution-rectangular.png $here/resolution-blackman-harris.png" >&2
