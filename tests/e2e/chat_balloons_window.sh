#!/bin/bash
# The chat balloons in the window: a windowed player and a headless one are matched; each writes a
# line (the other's of the keyboard's full 30 characters, which wraps inside its balloon) and the
# windowed player's screenshot shows both balloons, its own beside its plate and the other's
# beside the opponent's. The checks: a real 9:16 picture, both balloons drawn (their boxes' cream
# inside their rectangles from the scene dump).
# Usage: chat_balloons_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshot)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copy gets "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
start_server s --bot-wait 300 --bot-delay 0.05

cat >"$WORK/window.txt" <<EOF
waitfor 300 Table/ChatToggleArea visible
autoplay off
wait 2
tap Table/ChatToggleArea/Chat
type Merhaba, iyi oyunlar!
waitfor 20 Table/OpponentBalloon/Text text=Sana da bol şans, görüşürüz :)
expect Table/MyBalloon/Text text=Merhaba, iyi oyunlar!
wait 0.4
screenshot $WORK/chat.png
dump
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd visible
quit
EOF
cat >"$WORK/partner.txt" <<EOF
waitfor 300 Table/ChatToggleArea visible
autoplay off
waitfor 600 Table/OpponentBalloon/Text text=Merhaba, iyi oyunlar!
tap Table/ChatToggleArea/Chat
type Sana da bol şans, görüşürüz :)
waitfor 600 GameEnd visible
quit
EOF

# A balloon closes 4 game seconds after its line came back: the windowed player's own must still
# be up when the partner's answer arrives, which takes the partner's client, the server and two
# trips between them. The windowed client runs at the wall clock's pace so that those 4 seconds
# are 4 wall seconds on a loaded machine too (its table then shows well after the partner's:
# the partner waits long for the first line).
client partner --autoplay --matches 5 --points 21 --script "$WORK/partner.txt" &
P=$!
window_run window --time-scale 1 --script "$WORK/window.txt" --autoplay --matches 5 --points 21
wait $P || fail "the partner exited $?: $(grep -m1 automation "$WORK/partner.err" || tail -n 3 "$WORK/partner.err")"

check_shots "$WORK" <<'PY' || exit 1
import sys
from screens import Checks, Shot, scene_dumps
d = sys.argv[1]
checks = Checks("chat_balloons_window")
shot = Shot(d, "chat", scene_dumps(f"{d}/window.out")[-1])
checks.shape(shot, slack=0)
scale = shot.size[0] / 1080
for name in ("Table/MyBalloon", "Table/OpponentBalloon"):
    node = shot.scene.get(name)
    if not node or node.get("scaledAway"): checks.add(f"{name} is not shown"); continue
    x, top, bw, _ = shot.pixel_rect(node["rect"])
    # Half way along, just under the box's top edge and above the text: the balloon's cream.
    px = shot.image.getpixel((int(x + bw / 2), int(top + 14 * scale)))
    if min(px) < 200: checks.add(f"{name} is not drawn at its place: {px}")
checks.done("both balloons drawn")
PY
check_books
keep_shots "$KEEP" chat:chat-balloons
echo "ok: both chat balloons drawn at ${WIDTH}px"
