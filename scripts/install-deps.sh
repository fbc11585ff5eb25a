#!/usr/bin/env bash
# Installs the Debian packages that Tavri needs and that are missing.
#   scripts/install-deps.sh build   - what building and running the program needs
#   scripts/install-deps.sh test    - that, plus what the tests need
# Runs apt-get as root, or through sudo otherwise. Installs nothing that is
# already there, and updates the package lists only when something is missing.
set -euo pipefail

build_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  portaudio19-dev libasound2-dev libasound2-plugins libpulse-dev
  libuemf-dev libfftw3-dev libsndfile1-dev
  fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick librsvg2-bin libx11-dev desktop-file-utils
  pulseaudio pulseaudio-utils xclip
  pipewire pipewire-pulse wireplumber dbus-daemon
  at-spi2-core python3-gi gir1.2-glib-2.0
  weston qt6-wayland
  shellcheck clang-format
  sox libsox-fmt-all
)

case "${1:-build}" in
  build) wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
