#!/usr/bin/env bash
# The keyboard user's path on a real display (run under
# scripts/with-pulseaudio.sh), first run: the display has the focus, so
# Right three times and Page Up move the mark cursor from 50 to 63 and
# Shift+Left the space cursor from 100 to 99, as the picture shows; F10
# opens the menu, whose Help menu shows "Tavri Help" and whose View menu
# turns the modern view on. Closed in order, the settings file keeps the
# moved cursors and tavri.ini the modern view's options.
#
#   keys-and-menu.sh PROGRAM CLOSE_HELPER ARTIFACT_ROOT
# shellcheck source-path=SCRIPTDIR/../../scripts/e2e
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/../../scripts/e2e/lib.sh"

e2e_test keys-and-menu "$@"
e2e_start
main="$(e2e_wait_past_splash)"

mark="" space=""
cursors_at() {
  e2e_shot "$main" "cursors-$1-$2" || return 1
  local bottom
  bottom="$(e2e_display_bottom)"
  mark="$(e2e_columns_of_colour 0 128 0 0 "$bottom")"
  space="$(e2e_columns_of_colour 255 0 0 0 "$bottom")"
  [ "$mark" = "$1" ] && [ "$space" = "$2" ]
}
e2e_poll 15 cursors_at 50 100 || e2e_fail "first-run cursors in columns '$mark' and '$space', want 50 and 100"

for key in Right Right Right Prior shift+Left; do
  e2e_press_key "$main" "$key" || e2e_fail "cannot type $key"
done
e2e_poll 15 cursors_at 63 99 || e2e_fail "after the keys the cursors are in columns '$mark' and '$space', want 63 and 99"
e2e_log "keys moved the cursors to 63 and 99"

# Menu mnemonics: Help > Keys and display, then View > Modern view.
e2e_press_key "$main" F10 || e2e_fail "cannot type F10"
sleep 0.5
timeout 10 xdotool key h k
help="$(e2e_wait_window '^Tavri Help$' 10)" || e2e_fail "the menu did not open Tavri Help"
e2e_log "Tavri Help shown (window $help)"
e2e_press_key "$main" F10 || e2e_fail "cannot type F10 again"
sleep 0.5
timeout 10 xdotool key v m
sleep 1

e2e_close_window "$main"
e2e_expect_clean_exit 20
e2e_cfg_expect "$e2e_app/tavri.cfg" MarkX=63 SpaceX=99
for line in DbSpectrum=true ColourSonagraph=true Length=4096 Window=hann; do
  grep -qx "$line" "$e2e_app/tavri.ini" || e2e_fail "tavri.ini lacks $line: $(cat "$e2e_app/tavri.ini")"
done
e2e_expect_quiet_log
