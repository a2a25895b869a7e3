#!/usr/bin/env bash
# The administrators' message, from the settings panel. The server names one account as an
# administrator: that player's settings panel shows the sender, which sends a title and a text
# to a player named by user id (the server hands it to the push service) and, cancelled, sends
# nothing and empties its fields. Another player's panel shows no sender at all.
. "$(dirname "$0")/lib/common.sh"
LIB="$(cd "$(dirname "$0")/lib" && pwd)"
ws() { /usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$@"; }
# The accounts first, then the server again with the first one as its administrator.
start_server s
ADMIN=$(ws device-admin-0001 --whoami) && B=$(ws device-player-b01 --whoami) || fail "device sign-in failed"
kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null
start_server s --admin "$ADMIN"

cat >"$WORK/admin.txt" <<EOF2
waitfor 120 Intro hidden
tap Menu/SettingsButton
waitfor 10 Settings/Area visible
expect Settings/Area/AdminArea visible
tap Settings/Area/AdminArea/SendNotification
waitfor 10 Popups/SendNotif visible
tap Popups/SendNotif/UserId
type $B
tap Popups/SendNotif/NotifTitle
type Duyuru
tap Popups/SendNotif/Message
type Yeni masalar açıldı!
tap Popups/SendNotif/Ok
waitfor 10 Popups/SendNotif hidden
# opened again: empty, and cancelled with something typed
tap Settings/Area/AdminArea/SendNotification
waitfor 10 Popups/SendNotif visible
expect Popups/SendNotif/UserId text=
expect Popups/SendNotif/Message text=
tap Popups/SendNotif/UserId
type $B
tap Popups/SendNotif/Cancel
waitfor 10 Popups/SendNotif hidden
wait 3
quit
EOF2
cat >"$WORK/player.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/SettingsButton
waitfor 10 Settings/Area visible
expect Settings/Area/AdminArea hidden
expect Popups/SendNotif hidden
tap Settings/Area/Close
waitfor 10 Settings/Area hidden
quit
EOF2
client admin --device-id device-admin-0001 --script "$WORK/admin.txt" ||
  fail "the administrator's client exited $?: $(grep -m1 automation "$WORK/admin.err" || tail -n 3 "$WORK/admin.err")"
client player --device-id device-player-b01 --script "$WORK/player.txt" ||
  fail "the player's client exited $?: $(grep -m1 automation "$WORK/player.err" || tail -n 3 "$WORK/player.err")"

pushes=$(grep '^push ' "$WORK/s/err")
[ "$pushes" = "push admin from $ADMIN to $B" ] || fail "the pushes sent were not the one message to $B: '$pushes'"
check_books
echo "ok: the administrator's panel sent one message to $B and a cancel sent none; a player's panel has no sender"
