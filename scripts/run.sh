#!/usr/bin/env bash
# Installs what the game needs, builds it and runs it: the window where a display exists,
# else a headless match against the embedded server.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
ZARVENTO_TESTS=OFF ZARVENTO_BENCH=OFF bash scripts/build.sh -DZARVENTO_TESTS=OFF -DZARVENTO_BENCH=OFF
BUILD_DIR=${BUILD_DIR:-build}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$BUILD_DIR/bin/zarvento" "$@"
else
  exec "$BUILD_DIR/bin/zarvento" --headless --autoplay --matches 1 --time-scale 10 "$@"
fi
