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
# command ends (sound-server-lib.sh).
# shellcheck source-path=SCRIPTDIR
set -euo pipefail
# shellcheck source=sound-server-lib.sh
source "$(dirname "$0")/sound-server-lib.sh"

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
sound_server_require "pipewire, wireplumber, pipewire-pulse, pulseaudio-utils, dbus-daemon" \
  pipewire wireplumber pipewire-pulse pactl dbus-daemon
sound_server_begin pipewire
work="$sound_server_work"

mkdir -p "$work/state" "$work/data"
export XDG_STATE_HOME="$work/state"
export XDG_DATA_HOME="$work/data"
unset PULSE_COOKIE PIPEWIRE_REMOTE

# No Bluetooth: its part of wireplumber wants systemd-logind, which a
# container or a bare machine may not run, and ends wireplumber without it.
mkdir -p "$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d"
echo 'bluez_monitor.enabled = false' >"$XDG_CONFIG_HOME/wireplumber/bluetooth.lua.d/60-tavri-no-bluetooth.lua"

sound_server_alsa_to_pulse

# The session bus wireplumber talks over.
dbus-daemon --session --nofork --nopidfile --address="unix:path=$XDG_RUNTIME_DIR/bus" \
  >"$work/dbus.log" 2>&1 &
sound_server_started $!
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
sound_server_poll 50 test -S "$XDG_RUNTIME_DIR/bus" || true

"${sound_server_pdeath[@]}" pipewire >"$work/pipewire.log" 2>&1 &
sound_server_started $!
sound_server_poll 50 test -S "$XDG_RUNTIME_DIR/pipewire-0" || true
"${sound_server_pdeath[@]}" wireplumber >"$work/wireplumber.log" 2>&1 &
sound_server_started $!
"${sound_server_pdeath[@]}" pipewire-pulse >"$work/pipewire-pulse.log" 2>&1 &
pulse_pid=$!
sound_server_started "$pulse_pid"
export TAVRI_PULSE_DAEMON_PID="$pulse_pid"

answers() { pactl info >/dev/null 2>&1; }
if ! sound_server_poll 100 answers; then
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
sound_server_poll 50 test -p "$work/tone.fifo" || { echo "$0: the tone source made no FIFO" >&2; exit 1; }
(while cat "$work/tone.raw"; do :; done) >"$work/tone.fifo" 2>/dev/null &
sound_server_started $!
pactl set-default-source tone

# The command's status is the script's: set -e ends here on a failure, and
# the EXIT trap keeps it.
"$@"
