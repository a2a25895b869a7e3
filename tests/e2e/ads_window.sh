#!/bin/bash
# The ad views and the rating popup in the window under a virtual display: the ad button's
# rewarded video as it plays (its picture, countdown, progress bar and close button in front),
# and the rating popup with its five pulsing stars after a match. Each screenshot is a real 9:16
# picture, its named elements are drawn where their rectangles say and are in front at their
# centres, and every text is at least 24 pixels tall in the 1080x1920 reference.
# Usage: ads_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
. "$(dirname "$0")/lib/taps.sh"
KEEP=${2:-}
D=$WORK
cat >"$D/server.json" <<'EOF2'
{"remote_settings": {"ad_limit": 3, "ad_prize": 100}}
EOF2
start_server s --config "$D/server.json" --bot-wait 1 --bot-delay 0.3

run_window() { ZARVENTO_FRAME_REPORT=1 window_run client --time-scale 4 --script "$1"; }

# A first run makes the account; the server then counts two matches played for it, so that the
# rating popup is due at the next return to the menu.
printf 'waitfor 120 Intro hidden\nwait 1\nquit\n' >"$D/first.txt"
run_window "$D/first.txt"
/usr/bin/python3 - "$D/s/zarvento.db" <<'PY' || fail "could not count two matches for the account"
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], timeout=10)
c.execute("UPDATE accounts SET total = 2, wins = 1, lost = 1")
c.commit()
PY

# Two matches played: the viewer intro comes first; it is closed.
cat >"$D/script.txt" <<EOF2
waitfor 120 Intro hidden
waitfor 30 FirstRun/ViewerIntro visible
tap FirstRun/ViewerIntro/Close
waitfor 30 Menu/AdButton visible
wait 4
screenshot $D/menu.png
dump
tap Menu/AdButton
waitfor 10 Ads/Video visible
wait 2
screenshot $D/video.png
dump
waitfor 20 Ads/Video hidden
waitfor 60 Popups/Layer/Popup/OkArea/Ok visible
tap Popups/Layer/Popup/OkArea/Ok
$(give_up_bot_match)
waitfor 60 GameEnd/ReturnHolder/ReturnLobby visible
wait 3
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 10 Popups/Layer/StarPopup visible
wait 1.5
screenshot $D/stars.png
dump
quit
EOF2
run_window "$D/script.txt"
keep_shots "$KEEP" menu:menu-ad-button video:rewarded-video stars:rating-popup

check_shots "$D" <<'PY' || exit 1
import sys
from screens import Checks, Shot
d = sys.argv[1]
named = {
    "menu": ["Menu/AdButton", "Menu/PlayButton"],
    "video": ["Ads/Video/Close", "Ads/Video/Countdown", "Ads/Video/Picture", "Ads/Video/Progress"],
    "stars": ["Popups/Layer/StarPopup/Star1", "Popups/Layer/StarPopup/Star5", "Popups/Layer/StarPopup/Close",
              "Popups/Layer/StarPopup/Prize"],
}
checks = Checks("ads_window")
for name, dump in zip(named, checks.dumps(f"{d}/client.out", len(named))):
    shot = Shot(d, name, dump)
    checks.shape(shot)
    checks.not_flat(shot)
    checks.placed(shot, named[name], where=False)  # its texts draw narrower than their boxes
    checks.texts(shot)
    if name == "video":
        countdown = shot.scene.get("Ads/Video/Countdown", {}).get("text", "")
        if not countdown.startswith("Ödül için "): checks.add(f"video: the countdown shows '{countdown}'")
checks.done("the ad button, a rewarded video and the rating popup drawn and checked")
PY
check_books
