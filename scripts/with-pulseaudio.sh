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
# stopped and the folder removed however the command ends.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool not found (Debian packages pulseaudio, pulseaudio-utils)" >&2
    exit 1
  fi
done
if ! ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1; then
  echo "$0: ALSA's pulse plugin not found (Debian package libasound2-plugins)" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/tavri-pulse.XXXXXX")"
daemon_pid=""
cleanup() {
  if [ -n "$daemon_pid" ] && kill -0 "$daemon_pid" 2>/dev/null; then
    kill "$daemon_pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$daemon_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/runtime" "$work/state" "$work/config/alsa"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export PULSE_RUNTIME_PATH="$work/runtime/pulse"
export PULSE_STATE_PATH="$work/state"
export PULSE_COOKIE="$work/state/cookie"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
export XDG_CONFIG_HOME="$work/config"
unset PULSE_SINK PULSE_SOURCE

cat >"$work/daemon.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$PULSE_RUNTIME_PATH/native
load-module module-null-sink sink_name=tone rate=48000 channels=1
load-module module-sine sink=tone frequency=1000
set-default-sink tone
set-default-source tone.monitor
PA

# ALSA's default device is the pulse plugin, for every program started here.
cat >"$XDG_CONFIG_HOME/alsa/asoundrc" <<ALSA
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA

# The daemon dies with this script even if the script is killed outright (a
# test timeout), through the parent-death signal where setpriv offers it.
pdeath=()
if setpriv --help 2>/dev/null | grep -q -- --pdeathsig; then
  pdeath=(setpriv --pdeathsig KILL --)
fi
"${pdeath[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false \
  --disallow-exit --use-pid-file=no --log-target=file:"$work/daemon.log" \
  -F "$work/daemon.pa" &
daemon_pid=$!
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
