#!/bin/bash
# The administrators' message sender in the window under a virtual display: the server names the
# windowed player an administrator, whose settings panel shows the sender's button; the sender is
# filled in and shot, then sent. The checks: each shot is a 9:16 picture; the named elements are
# drawn where their rectangles say; no text under 24 reference pixels, none with a missing glyph;
# the server sent the one message; the books balance for every account.
# Usage: admin_notification_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
LIB="$(cd "$(dirname "$0")/lib" && pwd)"
ws() { /usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$@"; }
start_server s
ADMIN=$(ws device-window-admin --whoami) && B=$(ws device-window-b02 --whoami) || fail "device sign-in failed"
kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null
start_server s --admin "$ADMIN"

cat >"$WORK/a.txt" <<EOF2
waitfor 120 Intro hidden
wait 1
tap Menu/SettingsButton
waitfor 10 Settings/Area/AdminArea/SendNotification visible
wait 1
screenshot $WORK/settings.png
dump
tap Settings/Area/AdminArea/SendNotification
waitfor 10 Popups/SendNotif visible
tap Popups/SendNotif/UserId
type $B
tap Popups/SendNotif/NotifTitle
type Yeni turnuva
tap Popups/SendNotif/Message
type Bu akşam 21:00'de büyük masalar açılıyor!
tap Popups/SendNotif/Ok
wait 1
tap Settings/Area/AdminArea/SendNotification
waitfor 10 Popups/SendNotif visible
tap Popups/SendNotif/UserId
type $B
tap Popups/SendNotif/NotifTitle
type Yeni turnuva
wait 1
screenshot $WORK/sender.png
dump
tap Popups/SendNotif/Cancel
waitfor 10 Popups/SendNotif hidden
quit
EOF2
ZARVENTO_FRAME_REPORT=1 window_run a --device-id device-window-admin --time-scale 6 --script "$WORK/a.txt"
pushes=$(grep '^push ' "$WORK/s/err")
[ "$pushes" = "push admin from $ADMIN to $B" ] || fail "the pushes sent were not the one message to $B: '$pushes'"
check_books

keep_shots "$KEEP" settings:settings-administrator sender:admin-notification

check_shots "$WORK" <<'PY' || exit 1
import sys
from screens import Checks, Shot
d = sys.argv[1]
named = {
    "settings": ["Settings/Area/AdminArea/SendNotification", "Settings/Area/Close", "Settings/Area/Sound/On"],
    "sender": ["Popups/SendNotif/UserId", "Popups/SendNotif/NotifTitle", "Popups/SendNotif/Message",
               "Popups/SendNotif/Ok", "Popups/SendNotif/Cancel"],
}
checks = Checks("admin_notification_window")
for name, dump in zip(named, checks.dumps(f"{d}/a.out", len(named))):
    shot = Shot(d, name, dump)
    checks.shape(shot)
    checks.placed(shot, named[name], front=False)
    checks.texts(shot)
    if name == "sender":
        shown = {p: shot.scene.get(p, {}).get("input") for p in ("Popups/SendNotif/UserId", "Popups/SendNotif/NotifTitle")}
        if not shown["Popups/SendNotif/UserId"] or shown["Popups/SendNotif/NotifTitle"] != "Yeni turnuva":
            checks.add(f"sender: the fields show {shown}")
checks.done(f"{len(named)} screens drawn and checked")
PY
echo "ok: the administrator's settings panel and sender drawn; one message sent (${WIDTH} wide)"
