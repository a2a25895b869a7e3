#!/bin/bash
# The friends panel in the window under a virtual display. a (windowed) opens the panel and
# accepts b's request in the friend-request popup; c and d start from a's friend link. Then a's
# list shows, in order: b at a table ("OYUN OYNUYOR"), c online (the invite button), d gone
# offline ("ÇEVİRİMDIŞI"); the badge counts the two who are not offline. Screenshots of the
# request popup and the panel are taken; every text on them rendered without a missing glyph.
# Usage: friends_panel_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
D=$WORK
start_server s --bot-wait 1 --bot-delay 0.05

cat >"$D/a.txt" <<EOF2
waitfor 120 Intro hidden
wait 2
screenshot $D/menu.png
tap Menu/FriendsButton
waitfor 10 Friends visible
waitfor 300 Popups/Layer/FriendPopup/Accept visible
wait 1
screenshot $D/request.png
tap Popups/Layer/FriendPopup/Accept
waitfor 600 Friends/List/Content/2/Status text=ÇEVİRİMDIŞI
waitfor 600 Friends/List/Content/0/Status text=OYUN OYNUYOR
waitfor 600 Friends/List/Content/1/Invite visible
expect Friends/List/Content/0/Status text=OYUN OYNUYOR
expect Menu/FriendsButton/Badge/Count text=2
wait 1
screenshot $D/friends.png
dump
quit
EOF2
ZARVENTO_FRAME_REPORT=1 window_client a --time-scale 6 --script "$D/a.txt" &
A=$!
PIDS+=("$A")
for i in $(seq 1 300); do
  UID_A=$(log_of a | grep -oP 'Connected : \K[A-Za-z0-9_-]+' | head -n 1)
  [ -n "$UID_A" ] && break
  sleep 0.1
done
[ -n "$UID_A" ] || fail "client a never connected: $(tail -n 3 "$D/a.err")"

cat >"$D/b.txt" <<EOF2
autoplay off
waitfor 120 Intro hidden
tap Menu/FriendsButton
waitfor 10 Friends visible
tap Friends/AddId
type $UID_A
tap Friends/AddButton
waitfor 300 Popups/Layer/Popup/OkArea/Ok visible
tap Popups/Layer/Popup/OkArea/Ok
tap Friends/Close
autoplay on
wait 3000
EOF2
client b --script "$D/b.txt" --autoplay --matches 5 &
B=$!
for i in $(seq 1 600); do log_of a | grep -q "Player accept this player friend request. UID" && break; sleep 0.1; done
LINK="http://127.0.0.1:$PORT/site/friend.html?$UID_A"
# One link friend after the other: a remembers one link notice at a time.
cat >"$D/d.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/FriendsButton
waitfor 600 Friends/List/Content/0/Invite visible
wait 20
quit
EOF2
client d --script "$D/d.txt" --open-link "$LINK" || fail "client d exited $?: $(tail -n 2 "$D/d.err")"
cat >"$D/c.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/FriendsButton
waitfor 600 Friends/List/Content/0/Invite visible
wait 3000
EOF2
client c --script "$D/c.txt" --open-link "$LINK" &
C=$!
rc=0; wait $A || rc=$?
# b and c play on until told: their runs (timeout, then the client) end here.
for pid in $B $C; do pkill -TERM -P "$pid" 2>/dev/null; done
wait $B $C 2>/dev/null
window_done a "$rc"

keep_shots "$KEEP" friends:friends-panel request:friend-request menu:menu-friends-button
check_shots "$D" <<'PY' || exit 1
import sys
from screens import Checks, Shot
d = sys.argv[1]
checks = Checks("friends_panel_window")
for name in ("request", "friends"):
    shot = Shot(d, name)
    checks.texts(shot, sizes=False)
    if name == "friends":
        shown = shot.texts()
        for path, text in (("Friends/List/Content/0/Status", "OYUN OYNUYOR"), ("Friends/List/Content/2/Status", "ÇEVİRİMDIŞI")):
            if shown.get(path) != text: checks.add(f"friends: {path} drew {shown.get(path)!r}, not {text!r}")
checks.done("the request popup and the panel drawn with every glyph")
PY
check_books
echo "ok: friends panel at $WIDTH"
