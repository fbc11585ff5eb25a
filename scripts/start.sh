#!/usr/bin/env bash
# Installs what is missing, builds Tavri and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" build
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTAVRI_BUILD_TESTS=OFF -DTAVRI_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-release" --target tavri
exec "$root/build-release/tavri"
