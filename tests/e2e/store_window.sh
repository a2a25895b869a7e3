#!/bin/bash
# The store and the settings panel in a window under a virtual display: the store screen with
# its prices, the store stand-in's purchase dialog, the chip sale that follows, the settings
# panel and the problem-report form (with its e-mail field: this player has no social sign-in).
# Checks: each screenshot is a real 9:16 picture, and the named elements were drawn.
# Usage: store_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
D=$WORK
start_server s
cat >"$D/script.txt" <<EOF
waitfor 120 Intro hidden
wait 2
tap Menu/TopBar/StoreButton
waitfor 30 Store/Buy50K/Buy/Label text=19.99TRY
wait 1
screenshot $D/store.png
tap Store/Buy50K/Buy
waitfor 10 StoreDialog/Area visible
wait 1
screenshot $D/dialog.png
tap StoreDialog/Area/Buy
waitfor 30 Popups/Layer/Popup/Title text=ÇİP SATIŞI
wait 1
screenshot $D/sale.png
tap Popups/Layer/Popup/OkArea/Ok
wait 1
tap Store/Close
wait 1
tap Menu/SettingsButton
waitfor 10 Settings/Area visible
wait 1
screenshot $D/settings.png
tap Settings/Area/Feedback
waitfor 10 Popups/Layer/FeedbackPopup visible
wait 1
screenshot $D/feedback.png
quit
EOF
ZARVENTO_FRAME_REPORT=1 window_run client --time-scale 6 --script "$D/script.txt"
keep_shots "$KEEP" store:store dialog:dialog sale:sale settings:settings feedback:feedback
check_shots "$D" <<'PY' || exit 1
import sys
from screens import Checks, Shot
d = sys.argv[1]
named = {
    "store": ["Store/Buy50K/Buy", "Store/Buy100000K/Buy", "Store/RemoveAd", "Store/Restore", "Store/Close"],
    "dialog": ["StoreDialog/Area/Buy", "StoreDialog/Area/Cancel", "StoreDialog/Area/Product"],
    "sale": ["Popups/Layer/Popup/OkArea/Ok"],
    "settings": ["Settings/Area/Sound/On", "Settings/Area/Chat/On", "Settings/Area/FriendInvite/On",
                 "Settings/Area/GameInvite/On", "Settings/Area/PrivacyPolicy", "Settings/Area/Feedback"],
    "feedback": ["Popups/Layer/FeedbackPopup/EmailField", "Popups/Layer/FeedbackPopup/Send"],
}
checks = Checks("store_window")
for name, paths in named.items():
    shot = Shot(d, name)
    checks.shape(shot)
    checks.not_flat(shot)
    checks.drawn(shot, paths)
checks.done(f"{len(named)} screens drawn")
PY
check_books
echo "ok: the store, its purchase dialog, the chip sale, the settings panel and the feedback form drawn"
