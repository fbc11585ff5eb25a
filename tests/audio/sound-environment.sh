#!/usr/bin/env bash
# Runs a real-audio test program in the sound environment its suite needs.
# CTest calls it with the program and --gtest_filter=<Suite>.<Test>:
#   suites whose name ends in "NoServer": no sound server and no sound card
#     (PULSE_SERVER names a socket that does not exist, and ALSA's only
#     device is the default one on that missing server);
#   every other suite: the private PulseAudio daemon of
#     scripts/with-pulseaudio.sh, started afresh for each test.
# Listing the tests (--gtest_list_tests) needs neither: the program runs as
# it is.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
suite=""
for arg in "$@"; do
  case "$arg" in
    --gtest_list_tests) exec "$@" ;;
    --gtest_filter=*)
      suite="${arg#--gtest_filter=}"
      suite="${suite%%.*}"
      ;;
  esac
done

case "$suite" in
  *NoServer)
    export PULSE_SERVER=unix:/nonexistent/tavri-no-server
    export ALSA_CONFIG_PATH="$here/no-server-asound.conf"
    export JACK_NO_START_SERVER=1
    exec "$@"
    ;;
  *)
    exec "$here/../../scripts/with-pulseaudio.sh" "$@"
    ;;
esac
