#!/usr/bin/env bash
# Takes the screenshots of this folder from a built program:
#   docs/screenshots/take-screenshots.sh [path/to/tavri]
# Runs the program on a private X server (Xvfb), captures the main window,
# clicks its Settings button and captures the settings window. Needs xvfb,
# xdotool and imagemagick.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:-$here/../../build/tavri}"

if [ -z "${DISPLAY:-}" ] || [ -z "${TAVRI_SCREENSHOT_INNER:-}" ]; then
  exec env TAVRI_SCREENSHOT_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program"
fi

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
main=""
for _ in $(seq 50); do
  main="$(xdotool search --name '^Tavri V2.01$' 2>/dev/null | head -1 || true)"
  [ -n "$main" ] && break
  sleep 0.2
done
[ -n "$main" ] || { echo "main window did not appear" >&2; exit 1; }
sleep 1
import -window "$main" "$here/main-window.png"

# The Settings button: toolbar x 143..166, 28 px toolbar at the bottom.
height="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
xdotool mousemove --window "$main" 154 $((height - 14)) click 1
settings=""
for _ in $(seq 50); do
  settings="$(xdotool search --onlyvisible --name '^Tavri $' 2>/dev/null | head -1 || true)"
  [ -n "$settings" ] && break
  sleep 0.2
done
[ -n "$settings" ] || { echo "settings window did not appear" >&2; exit 1; }
sleep 1
import -window "$settings" "$here/settings-window.png"
echo "written: $here/main-window.png $here/settings-window.png"
