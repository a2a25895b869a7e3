#!/usr/bin/env bash
# Two players matched with each other chat at the table: each line shows in both players'
# balloons, while a forbidden word (spaced out, in capitals) stays with its writer. The player who
# leaves and so loses asks for a rematch from the end screen; the other accepts it from the
# "RÖVANŞ!" popup and the rematch is played to its end. Then each invites the other to the table
# it opened ("OYUN DAVETİ"), and each invitation is accepted and starts a match. Every account
# holds what its ledger adds up to.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05

# The accounts first: each script names the other player's user id.
echo "waitfor 120 Intro hidden" >"$WORK/login.txt"
client a --script "$WORK/login.txt" || fail "client a did not log in: $(tail -n 3 "$WORK/a.err")"
client b --script "$WORK/login.txt" || fail "client b did not log in: $(tail -n 3 "$WORK/b.err")"
ID_A=$(log_of a | grep -oP 'Connected : \K\S+' | head -n 1)
ID_B=$(log_of b | grep -oP 'Connected : \K\S+' | head -n 1)
[ -n "$ID_A" ] && [ -n "$ID_B" ] && [ "$ID_A" != "$ID_B" ] || fail "no two user ids: '$ID_A' '$ID_B'"

cat >"$WORK/a.txt" <<EOF_A
# the searched match: chat, then leave (a loss to a person)
waitfor 300 Table/ChatToggleArea visible
wait 2
tap Table/ChatToggleArea/Chat
type Merhaba
waitfor 20 Table/MyBalloon/Text text=Merhaba
waitfor 60 Table/OpponentBalloon/Text text=Selam
tap Table/ChatToggleArea/Chat
type S a L a K
waitfor 5 Table/MyBalloon/Text text=S a L a K
wait 5
tap Table/ChatToggleArea/Chat
type AHMAK
waitfor 5 Table/MyBalloon/Text text=AHMAK
wait 5
autoplay off
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
# the rematch, asked for and played to its end
waitfor 60 GameEnd/MakeDuello visible
tap GameEnd/MakeDuello
waitfor 30 Table/ChatToggleArea visible
autoplay on
waitfor 3000 GameEnd visible
autoplay off
waitfor 30 GameEnd/ReturnHolder/ReturnLobby visible
wait 3
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
wait 3
# an own table, and the other player invited to it
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Create
waitfor 30 Table/WaitingForOpponent visible
do invite $ID_B
waitfor 120 Table/ChatToggleArea visible
wait 3
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
# the other player's invitation, accepted
waitfor 120 Popups/Layer/FriendPopup/Accept visible
dump
tap Popups/Layer/FriendPopup/Accept
waitfor 60 Table/ChatToggleArea visible
waitfor 120 GameEnd visible
wait 3
quit
EOF_A

cat >"$WORK/b.txt" <<EOF_B
waitfor 300 Table/ChatToggleArea visible
waitfor 60 Table/OpponentBalloon/Text text=Merhaba
tap Table/ChatToggleArea/Chat
type Selam
waitfor 20 Table/MyBalloon/Text text=Selam
autoplay off
# the rematch request on the end screen, accepted
waitfor 120 GameEnd visible
waitfor 60 Popups/Layer/FriendPopup/Accept visible
dump
tap Popups/Layer/FriendPopup/Accept
waitfor 30 Table/ChatToggleArea visible
autoplay on
waitfor 3000 GameEnd visible
autoplay off
# the other player's invitation, accepted
waitfor 120 Popups/Layer/FriendPopup/Accept visible
dump
tap Popups/Layer/FriendPopup/Accept
waitfor 60 Table/ChatToggleArea visible
waitfor 120 GameEnd visible
waitfor 30 GameEnd/ReturnHolder/ReturnLobby visible
wait 3
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
wait 3
# an own table, and the other player invited to it
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Create
waitfor 30 Table/WaitingForOpponent visible
do invite $ID_A
waitfor 120 Table/ChatToggleArea visible
wait 3
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 120 GameEnd visible
wait 3
quit
EOF_B

# Half the usual pace: the rematch table waits 10 game seconds for the other player, and that
# wait must hold the other client's answer even on a loaded machine.
player() {
  local name=$1; shift
  timeout 600 "$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" \
    --data-dir "$WORK/$name" --time-scale 5 "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
}
player a --autoplay --matches 10 --points 21 --script "$WORK/a.txt" &
A=$!
player b --autoplay --matches 10 --points 21 --script "$WORK/b.txt" &
B=$!
wait $A || fail "client a exited $?: $(grep -m1 automation "$WORK/a.err" || tail -n 3 "$WORK/a.err")"
wait $B || fail "client b exited $?: $(grep -m1 automation "$WORK/b.err" || tail -n 3 "$WORK/b.err")"

# The chat: two lines went through the channel and came back to both players; the forbidden ones
# never left their writer.
for who in a b; do
  n=$(log_of $who | grep -c "Chat Message Received. ")
  [ "$n" = 2 ] || fail "client $who received $n chat lines, not 2"
  log_of $who | grep "Chat Message Received. " | grep -q "S a L a K\|AHMAK" && fail "a forbidden line reached client $who"
done
log_of a | grep -q "Make duello request sending opponent." || fail "a asked for no rematch"
log_of b | grep -q "Duello request popup showing. Uid : $ID_A" || fail "b was not asked for the rematch"
log_of b | grep -q "Play with me request popup showing. Sender Uid : $ID_A" || fail "b was not invited"
log_of a | grep -q "Play with me request popup showing. Sender Uid : $ID_B" || fail "a was not invited"
grep -q "RÖVANŞ!" "$WORK/b.out" || fail "b's rematch popup was not titled RÖVANŞ!"
grep -q "OYUN DAVETİ" "$WORK/a.out" || fail "a's invitation popup was not titled OYUN DAVETİ"

# The server's books: four matches of these two players (the search, the rematch, two own
# tables), each with one stake from each; every balance is what its ledger adds up to.
/usr/bin/python3 - "$WORK/s/zarvento.db" "$ID_A" "$ID_B" <<'PY' || exit 1
import sqlite3, sys
db, a, b = sys.argv[1:]
c = sqlite3.connect(db)
def fail(why):
    print(f"FAIL: {why}"); sys.exit(1)
matches = {}
for ref, user in c.execute("SELECT ref, user_id FROM ledger WHERE reason = 'stake'"):
    matches.setdefault(ref, []).append(user)
both = [ref for ref, users in matches.items() if sorted(users) == sorted([a, b])]
if len(both) != 4 or len(matches) != 4: fail(f"not four matches of the two players: {matches}")
PY
check_books
echo "ok: chat both ways with the forbidden lines kept local, a rematch asked, accepted and played, an invitation each way accepted"
