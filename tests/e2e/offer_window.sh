#!/bin/bash
# (Runs once the store's purchase manager is in the build: move it up to tests/e2e/ then.)
# The timed special offer in a window under a virtual display. The wheel pays nothing on this
# server ("prize_multipliers" 0-0-0), so every spin is a loss. A spin of 100 leaves the player
# above half the day's first chips: closing the wheel offers nothing. A spin of 5,000 takes the
# player below half: closing the wheel offers the stage's pack with its countdown on the menu.
# Closing the wheel again the same day offers nothing more. Every balance is its ledger's sum.
# Usage: offer_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshot)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copy gets "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
. "$(dirname "$0")/lib/taps.sh"
KEEP=${2:-}
echo '{"first_daily_bonus_delay": 0, "prize_multipliers": "0-0-0", "remote_settings": {"lost_ratio": 0.5}}' >"$WORK/config.json"
start_server s --config "$WORK/config.json"
cat >"$WORK/script.txt" <<SCRIPT
waitfor 120 Intro hidden
$(collect_daily_bonus)
tap Menu/WheelButton
waitfor 5 Carkifelek visible
tap Carkifelek/Spin
# The wheel turns until the server's answer and 3 s more; its prize shows when it stops.
waitfor 10 Carkifelek/Circle/PrizeArea hidden
waitfor 120 Carkifelek/Circle/PrizeArea visible
wait 1
tap Carkifelek/Close
wait 3
expect Popups/Layer/SpecialOffer hidden
expect Menu/OfferTime hidden
$(lose_5000_at_the_wheel)
expect Menu/OfferTime visible
wait 1
screenshot $WORK/offer.png
dump
tap Popups/Layer/SpecialOffer/Close
wait 1
tap Menu/WheelButton
waitfor 5 Carkifelek visible
tap Carkifelek/Close
wait 3
expect Popups/Layer/SpecialOffer hidden
expect Menu/OfferTime visible
quit
SCRIPT
window_run client --time-scale 6 --script "$WORK/script.txt"
check_shots "$WORK" <<'PY' || exit 1
import re, sys
from screens import Checks, Shot
d = sys.argv[1]
checks = Checks("offer_window")
shot = Shot(d, "offer", checks.dumps(f"{d}/client.out", 1)[0])
texts = {path: node.get("text") for path, node in shot.scene.items()}
countdown = texts.get("Menu/OfferTime/Label") or ""
if not re.fullmatch(r"0([0-4]):([0-5][0-9])", countdown): checks.add(f"the offer's countdown reads {countdown!r}, not under 05:00")
rows = [p for p, t in texts.items() if p.startswith("Popups/Layer/SpecialOffer/Row") and t and ("₺" in t or "TRY" in t or "," in t)]
if not rows: checks.add("the offer shows no priced row")
checks.shape(shot)
checks.done("the offer drawn with its priced rows and countdown")
PY
check_books
keep_shots "$KEEP" offer:special-offer
echo "ok: a small loss offered nothing, a loss below half offered the stage's pack with its countdown, once that day"
