#!/usr/bin/env bash
# Runs a command against a private PipeWire (pipewire, wireplumber and
# pipewire-pulse, as a current desktop runs them) whose default source
# carries a steady 1000 Hz sine tone.
#
#   scripts/with-pipewire.sh COMMAND [ARGS...]
#
# The tone is one second of 16-bit mono samples at 48000 Hz (exactly 1000
# cycles, so it repeats without a seam), written over and over into a FIFO
# that pipewire-pulse reads as a source (module-pipe-source) at the graph's
# own pace. The process id of pipewire-pulse, the sound server programs
# talk to, is in TAVRI_PULSE_DAEMON_PID for tests that stop it.
#
# Everything lives in a temporary folder: its own runtime folder
# (XDG_RUNTIME_DIR), its own session bus (dbus-daemon), its own
# configuration and state folders, and a private ALSA configuration that
# makes ALSA's "default" device, and so PortAudio's default input, the pulse
# plugin, which reaches pipewire-pulse. The machine's own sound setup is
# neither used nor changed. The command's exit status is returned; every
# process started here is stopped and the folder removed however the
# command ends.
set -euo pipefail

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
for tool in pipewire wireplumber pipewire-pulse pactl dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "$0: $tool not found (Debian packages pipewire, wireplumber, pipewire-pulse, pulseaudio-utils, dbus-daemon)" >&2
    exit 1
  fi
done
if ! ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1; then
  echo "$0: ALSA's pulse plugin not found (Debian package libasound2-plugins)" >&2
  exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/tavri-pipewire.XXXXXX")"
pids=()
stop_all() {
  local pid i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid="${pids[i]}"
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 30); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/runtime" "$work/state" "$work/config/alsa" "$work/data"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/config"
export XDG_STATE_HOME="$work/state"
export XDG_DATA_HOME="$work/data"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
unset PULSE_SINK PULSE_SOURCE PULSE_COOKIE PIPEWIRE_REMOTE

# No Bluetooth: its part of wireplumber wants systemd-logind, which a
# container or a bare machine may not run, and ends wireplumber without it.
mkdir -p "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-tavri-no-bluetooth.lua"

cat >"$XDG_CONFIG_HOME/alsa/asoundrc" <<ALSA
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA

pdeath=()
if setpriv --help 2>/dev/null | grep -q -- --pdeathsig; then
  pdeath=(setpriv --pdeathsig KILL --)
fi

# The session bus wireplumber talks over.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
  >"$work/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
for _ in $(seq 50); do
  [ -S "$XDG_RUNTIME_DIR/bus" ] && break
  sleep 0.1
done

"${pdeath[@]}" pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
  sleep 0.1
done
"${pdeath[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
pids+=($!)
"${pdeath[@]}" pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
pulse_pid=$!
pids+=("$pulse_pid")
export TAVRI_PULSE_DAEMON_PID="$pulse_pid"

answers() { pactl info >/dev/null 2>&1; }
for _ in $(seq 100); do
  answers && break
  sleep 0.1
done
if ! answers; then
  echo "$0: pipewire-pulse does not answer" >&2
  tail -n 20 "$work"/*.log >&2 || true
  exit 1
fi

# One second of the tone: 48000 samples, 16-bit little-endian, half scale.
LC_ALL=C awk 'BEGIN {
  for (i = 0; i < 48000; i++) {
    v = int(16384 * sin(2 * 3.14159265358979 * 1000 * i / 48000));
    if (v < 0) v += 65536;
    printf "%c%c", v % 256, int(v / 256);
  }
}' >"$work/tone.raw"
pactl load-module module-pipe-source source_name=tone file="$work/tone.fifo" \
  format=s16le rate=48000 channels=1 >/dev/null
for _ in $(seq 50); do
  [ -p "$work/tone.fifo" ] && break
  sleep 0.1
done
[ -p "$work/tone.fifo" ] || { echo "$0: the tone source made no FIFO" >&2; exit 1; }
(while cat "$work/tone.raw"; do :; done) >"$work/tone.fifo" 2>/dev/null &
pids+=($!)
pactl set-default-source tone

# The command's status is the script's: set -e ends here on a failure, and
# the EXIT trap keeps it.
"$@"
