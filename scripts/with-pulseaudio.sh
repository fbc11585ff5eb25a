#!/usr/bin/env bash
# Runs a command against a private PulseAudio daemon whose default source
# carries a steady 1000 Hz sine tone.
#
#   scripts/with-pulseaudio.sh COMMAND [ARGS...]
#
# The tone is played into a null sink (module-sine) and recorded from that
# sink's monitor, which delivers in small periods as a sound card does
# (module-sine-source would deliver in two-second bursts). The daemon's
# process id is in TAVRI_PULSE_DAEMON_PID for tests that stop it.
#
# The daemon, its socket, its cookie and a private ALSA configuration (which
# makes ALSA's "default" device, and so PortAudio's default input, the pulse
# plugin) all live in a temporary folder: the machine's own sound setup is
# neither used nor changed. The daemon runs as root too (--system=false keeps
# it a per-user daemon). The command's exit status is returned; the daemon is
# stopped and the folder removed however the command ends
# (sound-server-lib.sh).
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
# shellcheck source=sound-server-lib.sh
source "$(dirname "$0")/sound-server-lib.sh"

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
sound_server_require "pulseaudio, pulseaudio-utils" pulseaudio pactl
sound_server_begin pulse
work="$sound_server_work"

mkdir -p "$work/state"
export PULSE_STATE_PATH="$work/state"
export PULSE_COOKIE="$work/state/cookie"

cat >"$work/daemon.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$PULSE_RUNTIME_PATH/native
load-module module-null-sink sink_name=tone rate=48000 channels=1
load-module module-sine sink=tone frequency=1000
set-default-sink tone
set-default-source tone.monitor
PA

sound_server_alsa_to_pulse

"${sound_server_pdeath[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
  --disallow-exit --use-pid-file=no --log-target=file:"$work/daemon.log" \
  -F "$work/daemon.pa" &
daemon_pid=$!
sound_server_started "$daemon_pid"
export TAVRI_PULSE_DAEMON_PID="$daemon_pid"

for _ in $(seq 100); do
  if pactl info >/dev/null 2>&1; then
    break
  fi
  if ! kill -0 "$daemon_pid" 2>/dev/null; then
    echo "$0: the PulseAudio daemon did not start:" >&2
    cat "$work/daemon.log" >&2 || true
    exit 1
  fi
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "$0: the PulseAudio daemon does not answer" >&2
  cat "$work/daemon.log" >&2 || true
  exit 1
fi

# The command's status is the script's: set -e ends here on a failure, and
# the EXIT trap keeps it.
"$@"
