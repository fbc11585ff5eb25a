# Shared by with-pulseaudio.sh and with-pipewire.sh: the check for the tools
# a private sound server needs, the temporary folder it lives in, the ALSA
# configuration that leads programs to it, and the clean-up that stops every
# process started and removes the folder however the script ends. Source it
# from a bash script running with `set -euo pipefail`.
#
#   sound_server_require PACKAGES TOOL...
#                         fails unless every TOOL is on PATH and ALSA's pulse
#                         plugin is installed; PACKAGES (text) names the
#                         Debian packages that bring the tools
#   sound_server_begin NAME
#                         makes the folder $sound_server_work
#                         (tavri-NAME.XXXXXX under $TMPDIR or /tmp) and sets
#                         the traps: clean-up on exit, exit status 130 on
#                         SIGINT and SIGTERM; exports a private runtime
#                         folder (XDG_RUNTIME_DIR, its runtime/), a private
#                         configuration folder (XDG_CONFIG_HOME, its config/)
#                         and the server's socket (PULSE_RUNTIME_PATH,
#                         PULSE_SERVER), and unsets any chosen sink or source
#   sound_server_poll TENTHS COMMAND...
#                         runs COMMAND every 0.1 s until it succeeds, at most
#                         TENTHS times; fails if it never does
#   sound_server_started PID
#                         stops PID at clean-up; the processes go in the
#                         reverse order of their start
#   sound_server_alsa_to_pulse
#                         makes ALSA's "default" device, and so PortAudio's
#                         default input, the pulse plugin for every program
#                         started here ($XDG_CONFIG_HOME/alsa/asoundrc)
#
# $sound_server_pdeath prefixes a command so that it dies with this script
# even if the script is killed outright (a test's time-out), through the
# parent-death signal where setpriv offers it.
# shellcheck shell=bash disable=SC2034  # sound_server_ variables are read by the scripts

sound_server_work=""
sound_server_pids=()

sound_server_pdeath=()
if setpriv --help 2>/dev/null | grep -q -- --pdeathsig; then
  sound_server_pdeath=(setpriv --pdeathsig KILL --)
fi

sound_server_require() {
  local packages="$1" tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$0: $tool not found (Debian packages $packages)" >&2
      exit 1
    fi
  done
  if ! ls /usr/lib/*/alsa-lib/libasound_module_pcm_pulse.so >/dev/null 2>&1; then
    echo "$0: ALSA's pulse plugin not found (Debian package libasound2-plugins)" >&2
    exit 1
  fi
}

sound_server_begin() {
  sound_server_work="$(mktemp -d "${TMPDIR:-/tmp}/tavri-$1.XXXXXX")"
  trap sound_server_cleanup EXIT
  trap 'exit 130' INT TERM
  mkdir -p "$sound_server_work/runtime" "$sound_server_work/config"
  chmod 700 "$sound_server_work/runtime"
  export XDG_RUNTIME_DIR="$sound_server_work/runtime"
  export XDG_CONFIG_HOME="$sound_server_work/config"
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
  unset PULSE_SINK PULSE_SOURCE
}

sound_server_poll() {
  local tenths="$1"
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

sound_server_started() {
  sound_server_pids+=("$1")
}

sound_server_alsa_to_pulse() {
  mkdir -p "$XDG_CONFIG_HOME/alsa"
  cat >"$XDG_CONFIG_HOME/alsa/asoundrc" <<ALSA
pcm.!default { type pulse }
ctl.!default { type pulse }
ALSA
}

# SIGTERM to every process started, the last first; then each gets 5 s to
# end before SIGKILL.
sound_server_cleanup() {
  local pid i
  for ((i = ${#sound_server_pids[@]} - 1; i >= 0; i--)); do
    kill "${sound_server_pids[i]}" 2>/dev/null || true
  done
  for pid in "${sound_server_pids[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$sound_server_work" ]; then
    rm -rf "$sound_server_work"
  fi
}
