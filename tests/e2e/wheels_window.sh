#!/bin/bash
# The two wheels in a window under a virtual display: the daily bonus stopped on its prize with
# the collect button, and the prize wheel after a spin. Each screenshot must be a real 9:16
# picture that is not one flat colour.
# Usage: wheels_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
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
# The wheel turns until the server's answer and 3 s more; its prize shows when it stops.
waitfor 10 Carkifelek/Circle/PrizeArea hidden
waitfor 120 Carkifelek/Circle/PrizeArea visible
wait 1
screenshot $WORK/wheel.png
quit
SCRIPT
window_run client --time-scale 6 --script "$WORK/script.txt"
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
keep_shots "$KEEP" daily:daily-bonus wheel:prize-wheel
check_books
echo "ok: the daily bonus and the prize wheel drawn in a window at width $WIDTH"
