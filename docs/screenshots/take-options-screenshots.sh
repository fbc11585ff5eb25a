#!/usr/bin/env bash
# Takes db-spectrum.png and colour-sonagraph.png of this folder from a built
# program:
#   docs/screenshots/take-options-screenshots.sh [path/to/tavri [path/to/x11_close_window]]
# As take-screenshots.sh (which runs this too), but with two tones 40 dB
# apart (1000 Hz at -25 dBFS, 2500 Hz at -65 dBFS, tests/e2e/two-tones.sh):
# the first run shows the dB spectrum (options file DbSpectrum=true), the
# second the colour sonagraph at gain 61 (top of the window -30 dBFS).
# shellcheck source-path=SCRIPTDIR source-path=SCRIPTDIR/../../tests/e2e
set -euo pipefail
# shellcheck source=preamble.sh
source "$(dirname "$0")/preamble.sh"
# shellcheck source=two-tones.sh
source "$here/../../tests/e2e/two-tones.sh"

e2e_begin options-screenshots "$(dirname "$E2E_CLOSE_WINDOW")/artifacts"
e2e_start_xvfb
two_tones_play -25 -65

# shot NAME SECONDS: one run of the program with the files already in
# place, captured SECONDS after the main window appears (buffers arrive
# after about 1.5 s; the sonagraph fills about 15 rows a second).
shot() {
  e2e_start_program "$program"
  local main
  main="$(e2e_wait_past_splash)"
  sleep "$2"
  import -window "$main" "$here/$1.png"
  e2e_close_window "$main"
  e2e_expect_clean_exit 20
}

printf '[Display]\nDbSpectrum=true\n' >"$e2e_app/tavri.ini"
shot db-spectrum 4
rm -f "$e2e_app/tavri.cfg"
e2e_cfg_new "$e2e_app/tavri.cfg" Mode=3000 SpecGainPos=61 WinHeight=320
printf '[Display]\nColourSonagraph=true\n' >"$e2e_app/tavri.ini"
shot colour-sonagraph 15
echo "written: $here/db-spectrum.png $here/colour-sonagraph.png" >&2
