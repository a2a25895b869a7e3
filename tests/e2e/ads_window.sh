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
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table/MyPlate visible
wait 8
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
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

/usr/bin/python3 - "$D" <<'PY' || exit 1
import json, sys
from PIL import Image
d = sys.argv[1]
shots = ["menu", "video", "stars"]
named = {
    "menu": ["Menu/AdButton", "Menu/PlayButton"],
    "video": ["Ads/Video/Close", "Ads/Video/Countdown", "Ads/Video/Picture", "Ads/Video/Progress"],
    "stars": ["Popups/Layer/StarPopup/Star1", "Popups/Layer/StarPopup/Star5", "Popups/Layer/StarPopup/Close",
              "Popups/Layer/StarPopup/Prize"],
}
dumps = [json.loads(l) for l in open(f"{d}/client.out", encoding="utf-8") if l.startswith("[")]
if len(dumps) != len(shots): print(f"ads_window: {len(dumps)} scene dumps for {len(shots)} screenshots"); sys.exit(1)
def flatten(nodes, out):
    for n in nodes:
        out[n["path"]] = n
        flatten(n.get("children", []), out)
    return out
problems = []
for shot, dump in zip(shots, dumps):
    scene = flatten(dump, {})
    im = Image.open(f"{d}/{shot}.png").convert("RGB")
    w, h = im.size
    if abs(w * 16 - h * 9) > 16: problems.append(f"{shot}: {w}x{h} is not 9:16")
    if len(set(im.resize((135, 240)).getdata())) < 20: problems.append(f"{shot}: nothing much is drawn")
    report = json.load(open(f"{d}/{shot}.png.json", encoding="utf-8"))
    drawn = {}
    for e in report["elements"]: drawn.setdefault(e["path"], e)
    for path in named[shot]:
        node, e = scene.get(path), drawn.get(path)
        if not node or "rect" not in node: problems.append(f"{shot}: {path} is not on screen"); continue
        if not e: problems.append(f"{shot}: {path} was not drawn"); continue
        at = e["frontAtCentre"]
        if not (at == path or at.startswith(path + "/")): problems.append(f"{shot}: at the centre of {path} the frame shows {at or 'nothing'}")
    for e in report["elements"]:
        if e["kind"] == "text" and e["text"] and e["pixelSize"] * 1920.0 / h < 23.5:
            problems.append(f"{shot}: {e['path']} '{e['text']}' is under 24 reference pixels")
        if e["kind"] in ("text", "strip") and e["text"] and e["missingGlyphs"]:
            problems.append(f"{shot}: {e['path']} '{e['text']}' lacks {e['missingGlyphs']} glyphs")
        if e["missingSprite"]: problems.append(f"{shot}: {e['path']} shows a picture with no artwork: {e['sprite']}")
    if shot == "video":
        countdown = scene.get("Ads/Video/Countdown", {}).get("text", "")
        if not countdown.startswith("Ödül için "): problems.append(f"video: the countdown shows '{countdown}'")
if problems: print("ads_window: " + "; ".join(problems[:12])); sys.exit(1)
print("ads_window: the ad button, a rewarded video and the rating popup drawn and checked")
PY
check_books
