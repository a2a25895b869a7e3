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
check_shots "$WORK" <<'PY' || exit 1
import sys
from screens import Checks, Shot
checks = Checks("wheels_window")
for name in ("daily", "wheel"):
    shot = Shot(sys.argv[1], name)
    checks.shape(shot)
    checks.not_flat(shot, least=50, sample=(64, 114))
checks.done("the daily bonus and the prize wheel drawn")
PY
keep_shots "$KEEP" daily:daily-bonus wheel:prize-wheel
check_books
echo "ok: the daily bonus and the prize wheel drawn in a window at width $WIDTH"
