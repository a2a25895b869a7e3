#!/usr/bin/env bash
# A platform file that includes a game header does not build, and no platform file climbs out of
# its directory with "../" (which an include root cannot stop).
# Usage: platform_cannot_include_game.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2

output=$(cmake --build "$build" --target zarvento-layer-probe 2>&1)
status=$?
if [ $status -eq 0 ]; then
  echo "FAIL: the probe including screens/UIBlur.h from the platform layer compiled"
  exit 1
fi
if ! grep -Eq "screens/UIBlur\.h'?(: No such file or directory| file not found)" <<<"$output"; then
  echo "FAIL: the probe failed, but not on the game header:"
  echo "$output"
  exit 1
fi
echo "ok: the platform layer cannot include screens/UIBlur.h:"
grep -E "fatal error" <<<"$output"

climbing=$(grep -rnE '#include[[:space:]]*"[^"]*\.\./' "$source/src/platform" --include='*.h' --include='*.cpp')
if [ -n "$climbing" ]; then
  echo "FAIL: platform files include through ../:"
  echo "$climbing"
  exit 1
fi
echo "ok: no platform include climbs out with ../"
