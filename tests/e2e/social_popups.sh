#!/usr/bin/env bash
# The social popups' other buttons, tapped as players would, between two players a and b who meet
# twice in a search.
# First match: a leaves it (a loss to a person) and asks for a rematch; b refuses it in the
# "RÖVANŞ!" popup, so a is taken back to the menu and told in "RÖVANŞ DAVETİ". Back on the menu
# both are offered the social sign-in: a closes it (nothing is linked), b connects and is paid the
# prize ("FACEBOOK HEDİYESİ").
# Second match: a opens b's profile from the plate and adds b; b refuses in "ARKADAŞLIK İSTEĞİ",
# then opens a's profile and adds a; a accepts, and b is told in "ARKADAŞLIK CEVABI". Now friends,
# a is offered no rematch after leaving.
# Last, a opens a table for a friend and invites b; b refuses "OYUN DAVETİ": nothing goes back, a's
# table goes on waiting until a cancels it. Then b opens a table for a and invites a, who accepts
# and leaves the match at once. The server's books: the friendship, the notices
# cleared, each player's direct messages, the stakes, the one prize and every balance.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05 --forfeit-time 600

cat >"$WORK/a.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 300 Table/ChatToggleArea visible
wait 3
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd/MakeDuello visible
tap GameEnd/MakeDuello
# b refuses: back on the menu, and told so
waitfor 120 Popups/Layer/Popup/Info text=Rakibin rövanş davetini kabul etmedi.
expect Popups/Layer/Popup/Title text=RÖVANŞ DAVETİ
expect Menu visible
expect Table hidden
tap Popups/Layer/Popup/OkArea/Ok
# the social sign-in offered after the match, closed
waitfor 30 Popups/Layer/FacebookPopup/Close visible
tap Popups/Layer/FacebookPopup/Close
expect Popups/Layer/FacebookPopup hidden
expect Loading hidden
expect Menu/Foot/FacebookButton visible
# the second match: b added from its plate
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 300 Table/ChatToggleArea visible
wait 3
tap Table/OpponentPlate
waitfor 30 Profile visible
expect Profile/AddFriend visible
tap Profile/AddFriend
expect Profile/AddFriend hidden
expect Profile/DeleteFriend visible
tap Profile/Header/Back
waitfor 10 Profile hidden
# b's own request, accepted
waitfor 300 Popups/Layer/FriendPopup/Accept visible
expect Popups/Layer/FriendPopup/Title text=ARKADAŞLIK İSTEĞİ
tap Popups/Layer/FriendPopup/Accept
expect Popups/Layer/FriendPopup hidden
wait 10
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd visible
wait 3
expect GameEnd/MakeDuello hidden
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
# a table for the friend; b refuses the invitation
wait 20
tap Menu/Foot/PlayWithFriendButton
waitfor 30 Table/InviteFriends visible
waitfor 300 Table/InviteFriends/List/Content/Row0/Invite visible
tap Table/InviteFriends/List/Content/Row0/Invite
expect Table/InviteFriends/List/Content/Row0/Status text=DAVET GÖNDERİLDİ
wait 40
expect Table/InviteFriends visible
expect Popups/Layer/FriendPopup hidden
tap Table/InviteFriends/Cancel
waitfor 30 Menu visible
expect Table hidden
# b's own friend table: invited, accepted, and left at once
waitfor 600 Popups/Layer/FriendPopup/Accept visible
expect Popups/Layer/FriendPopup/Title text=OYUN DAVETİ
tap Popups/Layer/FriendPopup/Accept
waitfor 120 Table/ChatToggleArea visible
wait 3
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd visible
quit
EOF2

cat >"$WORK/b.txt" <<'EOF2'
waitfor 120 Intro hidden
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 300 Table/ChatToggleArea visible
# a leaves; on the end screen the rematch is asked for and refused
waitfor 300 GameEnd visible
waitfor 120 Popups/Layer/FriendPopup/Reject visible
expect Popups/Layer/FriendPopup/Title text=RÖVANŞ!
tap Popups/Layer/FriendPopup/Reject
expect Popups/Layer/FriendPopup hidden
wait 2
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
# the social sign-in offered after the match, taken: the prize follows
waitfor 30 Popups/Layer/FacebookPopup/Connect visible
tap Popups/Layer/FacebookPopup/Connect
expect Popups/Layer/FacebookPopup hidden
waitfor 60 Popups/Layer/Popup/Title text=FACEBOOK HEDİYESİ
tap Popups/Layer/Popup/OkArea/Ok
waitfor 30 Menu/Foot/FacebookButton hidden
# the second match: a's request refused, then b asks a itself from a's plate
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 300 Table/ChatToggleArea visible
waitfor 300 Popups/Layer/FriendPopup/Reject visible
expect Popups/Layer/FriendPopup/Title text=ARKADAŞLIK İSTEĞİ
tap Popups/Layer/FriendPopup/Reject
expect Popups/Layer/FriendPopup hidden
wait 5
tap Table/OpponentPlate
waitfor 30 Profile visible
expect Profile/AddFriend visible
tap Profile/AddFriend
tap Profile/Header/Back
waitfor 10 Profile hidden
waitfor 300 Popups/Layer/Popup/Title text=ARKADAŞLIK CEVABI
tap Popups/Layer/Popup/OkArea/Ok
waitfor 300 GameEnd visible
wait 3
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
# the friend's invitation, refused
waitfor 600 Popups/Layer/FriendPopup/Reject visible
expect Popups/Layer/FriendPopup/Title text=OYUN DAVETİ
tap Popups/Layer/FriendPopup/Reject
expect Popups/Layer/FriendPopup hidden
expect Table hidden
# a table for the friend in turn, once a has given up its own: a's invite button shows only
# while a is online
wait 200
tap Menu/Foot/PlayWithFriendButton
waitfor 30 Table/InviteFriends visible
waitfor 600 Table/InviteFriends/List/Content/Row0/Invite visible
tap Table/InviteFriends/List/Content/Row0/Invite
waitfor 300 Table/InviteFriends hidden
waitfor 600 GameEnd visible
wait 3
quit
EOF2

# a at a slower pace: its rematch table waits 10 game seconds for b's answer, which must come
# first even on a loaded machine.
player() {
  local name=$1 scale=$2; shift 2
  timeout 600 "$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" \
    --data-dir "$WORK/$name" --time-scale "$scale" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
}
player a 2 --script "$WORK/a.txt" &
A=$!
player b 10 --script "$WORK/b.txt" &
B=$!
wait $A || fail "client a exited $?: $(grep -m1 automation "$WORK/a.err" || tail -n 3 "$WORK/a.err")"
wait $B || fail "client b exited $?: $(grep -m1 automation "$WORK/b.err" || tail -n 3 "$WORK/b.err")"

ID_A=$(log_of a | grep -oP 'Connected : \K\S+' | head -n 1)
ID_B=$(log_of b | grep -oP 'Connected : \K\S+' | head -n 1)
[ -n "$ID_A" ] && [ -n "$ID_B" ] && [ "$ID_A" != "$ID_B" ] || fail "no two user ids: '$ID_A' '$ID_B'"

# What each client did on its buttons, by its log.
has() { log_of "$1" | grep -qF "$2" || fail "client $1 did not log: $2"; }
count() { log_of "$1" | grep -cF "$2"; }
has b "Duello request popup showing. Uid : $ID_A"
has b "DUELLO reject."
has b "Duello request reject."
[ "$(count a 'Duello response popup showing.')" = 1 ] || fail "a was told of the refused rematch $(count a 'Duello response popup showing.') times, not once"
has a "Facebook popup showing."
has b "Facebook popup showing."
has b "Facebook prize popup showing."
has b "FACEBOOK_PRIZE accept."
has a "Player adding this player. UID : $ID_B"
has b "Player reject this player friend request. UID : $ID_A"
has b "Player adding this player. UID : $ID_A"
has a "Player accept this player friend request. UID : $ID_B"
has b "Friend response (to sender) popup showing."
has b "Play with me request popup showing. Sender Uid : $ID_A"
has b "PLAY_WITH_ME reject."
# Both of a's waiting tables were given up: the refused rematch's and the friend table.
[ "$(count a 'Waiting table cancelled. Match id : ')" = 2 ] || fail "a's two waiting tables were not each cancelled once"
# The refused rematch's table was forgotten: a's next room tap searched instead of rejoining it.
log_of a | grep -q "Reconnect Match Ended" && fail "a's search after the refused rematch tried to rejoin the rematch table"
# Nobody asked a for a friendship twice, and a was never asked to play.
[ "$(count a 'Wanna be friend popup showing.')" = 1 ] || fail "a was asked for a friendship other than once"
has a "Play with me request popup showing. Sender Uid : $ID_B"
[ "$(count a 'Play with me request popup showing.')" = 1 ] || fail "a was invited other than once"

/usr/bin/python3 - "$WORK/s/zarvento.db" "$ID_A" "$ID_B" <<'PY' || exit 1
import json, sqlite3, sys
db, a, b = sys.argv[1:]
c = sqlite3.connect(db)
def fail(why):
    print(f"FAIL: {why}"); sys.exit(1)
def state(x, y):
    row = c.execute("SELECT state FROM friends WHERE user_id = ? AND friend_id = ?", (x, y)).fetchone()
    return row[0] if row else None
if state(a, b) != 0 or state(b, a) != 0: fail(f"a and b are not mutual friends: {state(a, b)} {state(b, a)}")
# Every friend-request notice was answered and deleted, the refused one too.
left = c.execute("SELECT user_id, code FROM notifications WHERE code IN (-2, -3)").fetchall()
if left: fail(f"friend notices left on the server: {left}")
# The direct messages each wrote: a the rematch request and its invitation, b the refusal of the
# rematch and its own invitation (refusing an invitation sends nothing).
def actions(user):
    return [json.loads(t).get("action") for t, in c.execute("SELECT content FROM channel_messages WHERE sender_id = ? ORDER BY seq", (user,))]
if actions(a) != ["duelloRequest", "play"]: fail(f"a wrote {actions(a)}")
if actions(b) != ["duelloResponse", "play"]: fail(f"b wrote {actions(b)}")
# Three matches each (two searched, b's friend table); neither the refused rematch table nor a's
# cancelled friend table took a stake.
stakes = {u: n for u, n in c.execute("SELECT user_id, COUNT(*) FROM ledger WHERE reason = 'stake' GROUP BY user_id")}
if stakes.get(a) != 3 or stakes.get(b) != 3: fail(f"stakes taken {stakes}, three each expected")
prizes = {u: n for u, n in c.execute("SELECT user_id, COUNT(*) FROM ledger WHERE reason = 'facebook_prize' GROUP BY user_id")}
if prizes != {b: 1}: fail(f"sign-in prizes {prizes}: one for b only expected")
linked = dict(c.execute("SELECT user_id, COALESCE(facebook_id, '') FROM accounts"))
if linked.get(a) or not linked.get(b): fail(f"social links {linked}: b linked, a not")
PY
check_books
echo "ok: rematch refused and told; sign-in closed by a, taken by b with its prize; a request refused, the other accepted, from the profiles; an invitation refused and the table cancelled; the other way accepted"
