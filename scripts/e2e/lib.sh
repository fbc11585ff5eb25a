# Shared by the end-to-end tests in tests/e2e: a private X server, the
# program run from a folder of its own, bounded waits for windows and for
# the program's exit, and clean-up of everything started here however the
# test ends. Source it from a bash script running with `set -euo pipefail`;
# it also sources picture.sh (screenshots and their measures) and
# settings-record.sh (the settings file, field by field).
#
#   e2e_test NAME PROGRAM CLOSE_HELPER ARTIFACT_ROOT
#                                  how a test in tests/e2e begins, with its
#                                  name and arguments: PROGRAM kept in
#                                  $e2e_program, E2E_CLOSE_WINDOW set to
#                                  CLOSE_HELPER, then e2e_begin
#   e2e_begin NAME ARTIFACT_ROOT   work folder, artifact folder ARTIFACT_ROOT/NAME,
#                                  clean-up trap; E2E_CLOSE_WINDOW must name
#                                  the x11-close-window helper (tests/e2e)
#   e2e_start                      e2e_start_xvfb, then e2e_start_program
#                                  with $e2e_program
#   e2e_start_xvfb                 private X server of $e2e_screen (1024x768
#                                  unless set); exports DISPLAY
#   e2e_start_weston SHELL         private headless Wayland compositor (weston
#                                  with SHELL, e.g. desktop-shell.so or
#                                  kiosk-shell.so); exports WAYLAND_DISPLAY,
#                                  unsets DISPLAY, and the program then runs
#                                  on Qt's wayland platform
#   e2e_without_sound_server ASOUND_CONF
#                                  no sound server for the program: ALSA's
#                                  configuration ASOUND_CONF (its default
#                                  device pointing at a server that does not
#                                  exist), no PulseAudio or JACK server and
#                                  a configuration home of its own
#   e2e_start_program BINARY [ARG...]
#                                  copies BINARY into the work folder's app/
#                                  and starts it there with the ARGs; its
#                                  settings file is then $e2e_app/tavri.cfg
#   e2e_wait_window REGEX SECONDS  prints the id of a visible window whose
#                                  title matches REGEX
#   e2e_wait_window_gone REGEX SECONDS
#   e2e_close_window ID            WM_DELETE_WINDOW, as a window manager's
#                                  close box sends it
#   e2e_press_key ID KEY           focuses the window and types KEY
#   e2e_wait_exit SECONDS          waits for the program; sets e2e_status
#   e2e_expect_clean_exit SECONDS  e2e_wait_exit, failing unless the status is 0
#   e2e_expect_quiet_log           fails if the program's output holds lines
#                                  of PortAudio's or ALSA's internals
#   e2e_poll SECONDS COMMAND...    runs COMMAND every 0.3 s until it succeeds
#   e2e_fail MESSAGE               reports and ends the test with status 1
#
# Every wait is bounded. Processes started here also get the parent-death
# signal (where setpriv offers it), so a test killed by its time-out leaves
# neither the X server nor the program behind.
# shellcheck shell=bash source-path=SCRIPTDIR disable=SC2034  # the e2e_ variables are read by the tests

e2e_lib_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

e2e_name=""
e2e_program=""
e2e_work=""
e2e_app=""
e2e_artifacts=""
e2e_xvfb_pid=""
e2e_weston_pid=""
e2e_qt_platform=xcb
e2e_program_pid=""
e2e_status=""

e2e_pdeath=()
if setpriv --help 2>/dev/null | grep -q -- --pdeathsig; then
  e2e_pdeath=(setpriv --pdeathsig KILL --)
fi

e2e_log() {
  echo "[$e2e_name] $*" >&2
}

e2e_fail() {
  e2e_log "FAIL: $*"
  exit 1
}

e2e_test() {
  e2e_program="$2"
  export E2E_CLOSE_WINDOW="$3"
  e2e_begin "$1" "$4"
}

e2e_begin() {
  e2e_name="$1"
  e2e_artifacts="$2/$1"
  [ -x "${E2E_CLOSE_WINDOW:-}" ] || e2e_fail "E2E_CLOSE_WINDOW must name the x11-close-window helper"
  for tool in Xvfb xdotool xwininfo import convert od; do
    command -v "$tool" >/dev/null || e2e_fail "$tool not found (see scripts/install-deps.sh test)"
  done
  rm -rf "$e2e_artifacts"
  mkdir -p "$e2e_artifacts"
  e2e_work="$(mktemp -d "${TMPDIR:-/tmp}/tavri-e2e.XXXXXX")"
  e2e_app="$e2e_work/app"
  mkdir -p "$e2e_app"
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
}

# Ends a process started here: a polite TERM, then KILL after two seconds.
e2e_stop_process() {
  local pid="$1"
  [ -n "$pid" ] || return 0
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 20); do
      e2e_process_alive "$pid" || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  local status=$?
  if [ -n "$e2e_program_pid" ] && e2e_process_alive "$e2e_program_pid"; then
    e2e_log "the program was still running; stopping it"
  fi
  e2e_stop_process "$e2e_program_pid"
  e2e_stop_process "$e2e_xvfb_pid"
  e2e_stop_process "$e2e_weston_pid"
  if [ -f "$e2e_app/tavri.cfg" ]; then
    cp "$e2e_app/tavri.cfg" "$e2e_artifacts/" 2>/dev/null || true
  fi
  [ -n "$e2e_work" ] && rm -rf "$e2e_work"
  if [ "$status" -eq 0 ]; then
    e2e_log "passed"
  else
    e2e_log "failed; screenshots and logs in $e2e_artifacts"
  fi
}

# True while the process exists and has not ended (a child that has ended
# but is not yet reaped stays visible to kill -0 as a zombie).
e2e_process_alive() {
  local state
  state="$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" || return 1
  [ -n "$state" ] && [ "$state" != "Z" ] && [ "$state" != "X" ]
}

e2e_now_ms() {
  local now="${EPOCHREALTIME//[!0-9]/}"
  echo $((now / 1000))
}

e2e_poll() {
  local seconds="$1"
  shift
  local deadline=$(($(e2e_now_ms) + seconds * 1000))
  while true; do
    if "$@"; then
      return 0
    fi
    if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
      return 1
    fi
    sleep 0.3
  done
}

e2e_start_xvfb() {
  local display_file="$e2e_work/display"
  : >"$display_file"
  # -displayfd picks a free display number and writes it once the server
  # accepts connections.
  "${e2e_pdeath[@]}" Xvfb -displayfd 5 -screen 0 "${e2e_screen:-1024x768}x24" -nolisten tcp \
    5>"$display_file" >"$e2e_artifacts/xvfb.log" 2>&1 &
  e2e_xvfb_pid=$!
  local deadline=$(($(e2e_now_ms) + 15000))
  until grep -q '^[0-9][0-9]*$' "$display_file" 2>/dev/null; do
    e2e_process_alive "$e2e_xvfb_pid" || e2e_fail "Xvfb did not start (see xvfb.log)"
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "Xvfb did not report a display within 15 s"
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$display_file")"
  export DISPLAY
  e2e_log "X server on $DISPLAY"
}

e2e_without_sound_server() {
  export ALSA_CONFIG_PATH="$1"
  export PULSE_SERVER="unix:$e2e_work/no-such-server"
  export JACK_NO_START_SERVER=1
  export XDG_CONFIG_HOME="$e2e_work/config"
  unset PULSE_SINK PULSE_SOURCE
}

e2e_start_program() {
  local binary="$1"
  shift
  cp "$binary" "$e2e_app/tavri"
  (
    cd "$e2e_app" || exit 1
    export QT_QPA_PLATFORM="$e2e_qt_platform"
    unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
    e2e_runtime_dir
    exec "${e2e_pdeath[@]}" ./tavri "$@"
  ) >"$e2e_artifacts/program.log" 2>&1 &
  e2e_program_pid=$!
  e2e_log "program started (pid $e2e_program_pid)"
}

# A runtime folder for the program and the compositor, unless the sound
# server's wrapper has made one.
e2e_runtime_dir() {
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$e2e_work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
  fi
}

e2e_start_weston() {
  local shell="$1" socket="tavri-wayland-$$"
  command -v weston >/dev/null || e2e_fail "weston not found (see scripts/install-deps.sh test)"
  e2e_runtime_dir
  "${e2e_pdeath[@]}" weston --no-config --backend=headless-backend.so --shell="$shell" \
    --socket="$socket" --idle-time=0 --width=1024 --height=768 >"$e2e_artifacts/weston.log" 2>&1 &
  e2e_weston_pid=$!
  local deadline=$(($(e2e_now_ms) + 15000))
  until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
    e2e_process_alive "$e2e_weston_pid" || e2e_fail "weston did not start (see weston.log)"
    [ "$(e2e_now_ms)" -lt "$deadline" ] || e2e_fail "weston made no socket within 15 s"
    sleep 0.05
  done
  export WAYLAND_DISPLAY="$socket"
  unset DISPLAY
  e2e_qt_platform=wayland
  e2e_log "weston ($shell) on $WAYLAND_DISPLAY"
}

e2e_start() {
  e2e_start_xvfb
  e2e_start_program "$e2e_program"
}

# Prints the id of the first visible window titled to match REGEX, or fails
# (status 1) if none is there.
e2e_find_window() {
  local ids
  ids="$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" || return 1
  [ -n "$ids" ] || return 1
  head -n1 <<<"$ids"
}

e2e_wait_window() {
  local regex="$1" seconds="$2"
  local deadline=$(($(e2e_now_ms) + seconds * 1000))
  local id
  while true; do
    if id="$(e2e_find_window "$regex")"; then
      echo "$id"
      return 0
    fi
    if [ -n "$e2e_program_pid" ] && ! e2e_process_alive "$e2e_program_pid"; then
      e2e_log "the program ended while waiting for a window titled /$regex/"
      return 1
    fi
    if [ "$(e2e_now_ms)" -ge "$deadline" ]; then
      e2e_log "no window titled /$regex/ within $seconds s"
      return 1
    fi
    sleep 0.1
  done
}

e2e_window_absent() {
  ! e2e_find_window "$1" >/dev/null
}

e2e_wait_window_gone() {
  e2e_poll "$2" e2e_window_absent "$1"
}

e2e_window_unmapped() {
  ! xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'
}

e2e_close_window() {
  "$E2E_CLOSE_WINDOW" "$1"
}

e2e_press_key() {
  timeout 10 xdotool windowfocus --sync "$1" || return 1
  timeout 10 xdotool key --clearmodifiers "$2"
}

# Client size of a window as "WIDTH HEIGHT".
e2e_window_size() {
  xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

e2e_program_ended() {
  ! e2e_process_alive "$e2e_program_pid"
}

e2e_wait_exit() {
  if ! e2e_poll "$1" e2e_program_ended; then
    e2e_fail "the program did not end within $1 s"
  fi
  e2e_status=0
  wait "$e2e_program_pid" || e2e_status=$?
  e2e_program_pid=""
}

e2e_expect_clean_exit() {
  e2e_wait_exit "$1"
  [ "$e2e_status" -eq 0 ] || e2e_fail "the program ended with status $e2e_status"
}

# PortAudio's failed internal checks and ALSA's and JACK's library messages
# are no business of the user's terminal.
e2e_expect_quiet_log() {
  local chatter
  chatter="$(grep -E "^Expression '|pa_linux_alsa\.c|^ALSA lib |^Cannot connect to server|^jack" \
    "$e2e_artifacts/program.log" || true)"
  [ -z "$chatter" ] || e2e_fail "the sound libraries printed:"$'\n'"$chatter"
}

# Waits through the start-up splash: the About box appears, goes away after
# its four seconds, and only then is the main window shown. Prints the main
# window's id.
e2e_wait_past_splash() {
  local about main
  about="$(e2e_wait_window '^About$' 30)" || e2e_fail "the About box did not appear"
  e2e_log "About box shown (window $about)"
  e2e_window_absent '^Tavri V2\.01$' || e2e_fail "the main window is shown during the splash"
  e2e_wait_window_gone '^About$' 15 || e2e_fail "the About box stayed longer than 15 s"
  main="$(e2e_wait_window '^Tavri V2\.01$' 15)" || e2e_fail "the main window did not appear after the splash"
  echo "$main"
}

# shellcheck source=picture.sh
source "$e2e_lib_dir/picture.sh"
# shellcheck source=settings-record.sh
source "$e2e_lib_dir/settings-record.sh"
