#!/usr/bin/env bash
# Friends as players make them. b types a's player number into the friends panel and adds it;
# a accepts in the friend-request popup, b is told in the friend-response popup; each then sees
# the other first as "ÇEVİRİMDIŞI", then online (the invite button), and b sees a as
# "OYUN OYNUYOR" once a sits at a table; then a, back on the menu, sees b as "OYUN OYNUYOR" once b
# waits at a table of its own. c is opened from a's friend link by a second start of
# the app (which hands the link over and ends): c and a become friends without any popup on
# either side. A link whose id is not a player id is ignored.
. "$(dirname "$0")/lib/common.sh"
# FRIENDS_E2E_KEEP=DIR keeps a copy of the run's folders there.
[ -n "${FRIENDS_E2E_KEEP:-}" ] && trap 'rm -rf "$FRIENDS_E2E_KEEP"; cp -r "$WORK" "$FRIENDS_E2E_KEEP"; cleanup' EXIT
start_server s --bot-wait 1 --bot-delay 0.05

cat >"$WORK/a.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/FriendsButton
waitfor 10 Friends visible
waitfor 300 Popups/Layer/FriendPopup/Accept visible
expect Popups/Layer/FriendPopup/Title text=ARKADAŞLIK İSTEĞİ
tap Popups/Layer/FriendPopup/Accept
waitfor 30 Friends/List/Content/0/Status text=ÇEVİRİMDIŞI
waitfor 60 Friends/List/Content/0/Invite visible
waitfor 300 Friends/List/Content/1/Invite visible
expect Menu/FriendsButton/Badge/Count text=2
expect Popups/Layer/FriendPopup hidden
tap Friends/Close
waitfor 10 Friends hidden
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table visible
wait 40
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 120 GameEnd/ReturnHolder/ReturnLobby visible
wait 3
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
tap Menu/FriendsButton
waitfor 10 Friends visible
# b at a table now: the only friend who plays (c stays on the menu), first in the list
waitfor 600 Friends/List/Content/0/Status text=OYUN OYNUYOR
expect Friends/List/Content/0/Invite hidden
quit
EOF2
client a --script "$WORK/a.txt" &
A=$!
uid_of() {
  local i id
  for i in $(seq 1 300); do
    id=$(log_of "$1" | grep -oP 'Connected : \K[A-Za-z0-9_-]+' | head -n 1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
UID_A=$(uid_of a) || fail "client a never connected"

cat >"$WORK/b.txt" <<EOF2
waitfor 120 Intro hidden
tap Menu/FriendsButton
waitfor 10 Friends visible
tap Friends/AddId
type $UID_A
tap Friends/AddButton
waitfor 300 Popups/Layer/Popup/OkArea/Ok visible
expect Popups/Layer/Popup/Title text=ARKADAŞLIK CEVABI
tap Popups/Layer/Popup/OkArea/Ok
waitfor 30 Friends/List/Content/0/Status text=ÇEVİRİMDIŞI
waitfor 60 Friends/List/Content/0/Invite visible
waitfor 600 Friends/List/Content/0/Status text=OYUN OYNUYOR
expect Friends/List/Content/0/Invite hidden
# now b sits at a table of its own (no search that could pair it with a), long enough for a to see it
tap Friends/Close
waitfor 10 Friends hidden
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Create
waitfor 30 Table/WaitingForOpponent visible
wait 300
quit
EOF2
client b --script "$WORK/b.txt" &
B=$!

cat >"$WORK/c.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/FriendsButton
waitfor 10 Friends visible
waitfor 600 Friends/List/Content/0 visible
expect Popups/Layer/Popup hidden
expect Popups/Layer/FriendPopup hidden
# Online a while longer, so that a sees c's status too.
wait 40
quit
EOF2
client c --script "$WORK/c.txt" &
C=$!
# Once c is signed in (and a has accepted b), a second start of c's app brings the links.
for i in $(seq 1 300); do log_of c | grep -q "User Data:" && break; sleep 0.1; done
log_of c | grep -q "User Data:" || fail "client c never signed in"
for i in $(seq 1 600); do log_of a | grep -q "Player accept this player friend request. UID" && break; sleep 0.1; done
open_link() {
  timeout 60 "$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" \
    --data-dir "$WORK/c" --open-link "$1" >"$WORK/link.out" 2>"$WORK/link.err" || fail "the second start exited $?: $(tail -n 3 "$WORK/link.err")"
  grep -q "the link went to the app already running" "$WORK/link.out" || fail "the second start did not hand its link over: $(cat "$WORK/link.out")"
}
open_link "http://127.0.0.1:$PORT/site/friend.html?..%2F..%2Fnot-an-id;rm"
open_link "http://127.0.0.1:$PORT/site/friend.html?$UID_A"

wait $B || fail "client b exited $?: $(grep -m1 automation "$WORK/b.err" || tail -n 3 "$WORK/b.err")"
wait $C || fail "client c exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
wait $A || fail "client a exited $?: $(grep -m1 automation "$WORK/a.err" || tail -n 3 "$WORK/a.err")"

UID_B=$(uid_of b); UID_C=$(uid_of c)
log_of c | grep -q "Friend link ignored" || fail "c did not ignore the link without a player id"
# No popup for the link friendship: a showed one request popup (b's), c none at all.
[ "$(log_of a | grep -c 'Wanna be friend popup showing.')" = 1 ] || fail "a was asked other than once"
log_of a | grep -q "Player accept this player friend request for auto accept. UID : $UID_C" || fail "a did not accept c's link request by itself"
log_of c | grep -q "popup showing" && fail "c saw a popup: $(log_of c | grep 'popup showing')"
log_of b | grep -q "Friend response (to sender) popup showing." || fail "b was not told of the acceptance"

/usr/bin/python3 - "$WORK/s/zarvento.db" "$UID_A" "$UID_B" "$UID_C" <<'PY' || exit 1
import sqlite3, sys
db, a, b, c = sys.argv[1:]
con = sqlite3.connect(db)
def state(x, y):
    row = con.execute("SELECT state FROM friends WHERE user_id = ? AND friend_id = ?", (x, y)).fetchone()
    return row[0] if row else None
for x, y in ((a, b), (b, a), (a, c), (c, a)):
    if state(x, y) != 0: print(f"FAIL: {x} and {y} are not mutual friends ({state(x, y)})"); sys.exit(1)
if state(b, c) is not None: print("FAIL: b and c became related"); sys.exit(1)
PY
check_books
echo "ok: a=$UID_A b=$UID_B c=$UID_C"
