#!/bin/bash
# The two wheels in a window under a virtual display: the daily bonus stopped on its prize with
# the collect button, and the prize wheel after a spin. Each screenshot must be a real 9:16
# picture that is not one flat colour.
# Usage: wheels_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
KEEP=${2:-}
command -v xvfb-run >/dev/null || fail "xvfb-run is not installed (scripts/deps.sh installs xvfb)"
/usr/bin/python3 -c "import PIL" 2>/dev/null || fail "python3-pil is not installed (scripts/deps.sh installs it)"
echo '{"first_daily_bonus_delay": 0}' >"$WORK/config.json"
start_server s --config "$WORK/config.json"
cat >"$WORK/script.txt" <<SCRIPT
waitfor 120 Intro hidden
waitfor 10 DailyBonus/Spin visible
tap DailyBonus/Spin
wait 6
screenshot $WORK/daily.png
tap DailyBonus/Claim
tap Menu/WheelButton
waitfor 5 Carkifelek visible
tap Carkifelek/Spin
wait 6
screenshot $WORK/wheel.png
quit
SCRIPT
WIDTH=${ZARVENTO_WINDOW_WIDTH:-540}
SUFFIX=""
[ "$WIDTH" = 540 ] || SUFFIX="-$WIDTH"
SCREEN="$((WIDTH + 200))x$((WIDTH * 16 / 9 + 100))x24"
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" timeout 600 xvfb-run -a -s "-screen 0 $SCREEN" "$BIN/zarvento" \
  --server "http://127.0.0.1:$PORT" --server-key "$KEY" --data-dir "$WORK/client" --time-scale 6 \
  --script "$WORK/script.txt" >"$WORK/client.out" 2>"$WORK/client.err" || fail "the windowed client exited $?: $(tail -n 3 "$WORK/client.err")"
grep -q "needs a window" "$WORK/client.err" && fail "the client ran without a window"
/usr/bin/python3 - "$WORK/daily.png" "$WORK/wheel.png" <<'PY' || exit 1
import sys
from PIL import Image
for name in sys.argv[1:]:
    image = Image.open(name).convert("RGB")
    w, h = image.size
    if abs(w * 16 - h * 9) > 16: print(f"FAIL: {name} is {w}x{h}, not 9:16"); sys.exit(1)
    colours = image.resize((64, 114)).getcolors(64 * 114)
    if colours is not None and len(colours) < 50: print(f"FAIL: {name} holds {len(colours)} colours"); sys.exit(1)
PY
if [ -n "$KEEP" ]; then
  mkdir -p "$KEEP"
  cp "$WORK/daily.png" "$KEEP/daily-bonus$SUFFIX.png"
  cp "$WORK/wheel.png" "$KEEP/prize-wheel$SUFFIX.png"
fi
echo "ok: the daily bonus and the prize wheel drawn in a window at width $WIDTH"
