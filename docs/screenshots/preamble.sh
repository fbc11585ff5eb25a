# The start every screenshot script of this folder shares; sourced with the
# script's own arguments, [path/to/tavri [path/to/x11_close_window]], from a
# bash script running with `set -euo pipefail`.
#
# Sets $here (this folder) and $program (the program, by default the one in
# build/), exports E2E_CLOSE_WINDOW (the close helper, by default the one
# beside the program's tests), runs the calling script again under a private
# PulseAudio daemon (scripts/with-pulseaudio.sh) unless it already runs under
# one, and then sources scripts/e2e/lib.sh.
# shellcheck shell=bash source-path=SCRIPTDIR/../../scripts/e2e

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$(realpath "${1:-$here/../../build/tavri}")"
export E2E_CLOSE_WINDOW
E2E_CLOSE_WINDOW="$(realpath "${2:-$(dirname "$program")/tests/e2e/x11_close_window}")"

if [ -z "${TAVRI_PULSE_DAEMON_PID:-}" ]; then
  exec "$here/../../scripts/with-pulseaudio.sh" "$0" "$program" "$E2E_CLOSE_WINDOW"
fi
# shellcheck source=lib.sh
source "$here/../../scripts/e2e/lib.sh"
