#!/bin/bash
# The invite-friends panel in the window under a virtual display: A's friend B is online in a
# headless client, A opens a table for a friend from the menu and the panel lists B with the
# invite button; the script takes a screenshot of it.
# Usage: invite_panel_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshot)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copy gets "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
LIB="$(cd "$(dirname "$0")/lib" && pwd)"
start_server s --bot-wait 300
ws() { /usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$@"; }
A=$(ws device-window-a1 --whoami) && B=$(ws device-window-b1 --whoami) || fail "device sign-in failed"
ws device-window-a1 "{\"friends_add\": {\"ids\": [\"$B\"]}}" >/dev/null
ws device-window-b1 "{\"friends_add\": {\"ids\": [\"$A\"]}}" >/dev/null
ws device-window-b1 "{\"account_update\": {\"display_name\": \"Elif\"}}" >/dev/null

cat >"$WORK/b.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 600
quit
EOF2
client b --device-id device-window-b1 --script "$WORK/b.txt" &
PIDS+=("$!")
cat >"$WORK/a.txt" <<EOF2
waitfor 120 Intro hidden
wait 5
tap Menu/Foot/PlayWithFriendButton
waitfor 30 Table/InviteFriends visible
waitfor 300 Table/InviteFriends/List/Content/Row0/Invite visible
expect Table/InviteFriends/List/Content/Row0/Name text=Elif
# B's add answered A's request: the answer's popup comes up over the panel; it is closed first.
waitfor 60 Popups/Layer/Popup/Title text=ARKADAŞLIK CEVABI
tap Popups/Layer/Popup/OkArea/Ok
wait 2
expect Popups/Layer/Popup hidden
screenshot $WORK/invite.png
tap Table/InviteFriends/Cancel
waitfor 30 Menu visible
quit
EOF2
window_run a --device-id device-window-a1 --time-scale 6 --script "$WORK/a.txt"
check_shots "$WORK" "$WIDTH" <<'PY' || exit 1
import sys
from screens import Checks, Shot
checks = Checks("invite_panel_window")
shot = Shot(sys.argv[1], "invite")
width = int(sys.argv[2])
if shot.size != (width, width * 16 // 9): checks.add(f"the screenshot is {shot.size[0]}x{shot.size[1]}")
checks.not_flat(shot, least=50)
checks.done("the invite panel drawn")
PY
keep_shots "$KEEP" invite:invite-friends
check_books
echo "ok: the invite panel lists the online friend with its invite button (${WIDTH} wide)"
