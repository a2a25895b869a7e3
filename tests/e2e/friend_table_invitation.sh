#!/usr/bin/env bash
# Invitations between two friends, played as players would: A opens a table for a friend from
# the menu ("ARKADAŞLA OYNA"), invites B from the invite list, B accepts the "OYUN DAVETİ" popup
# and the two play the match out (the server throws for them: a short turn time). A then opens a
# second table, invites B again and cancels it with "İPTAL": A is back on the menu, and B, who
# accepts afterwards, is told the table is gone. Last, A opens an own lobby table ("MASA AÇ"),
# invites B from its waiting view, and B joins that very table by the match id the invitation
# carries; they play it out. Before that, A's login asks for the reminder
# push to B (away for two days): the server sends exactly that one; a forged reminder to a player
# who is no friend, a second one inside the interval and a non-administrator's message are
# refused. Every balance equals the sum of its ledger rows.
. "$(dirname "$0")/lib/common.sh"
LIB="$(cd "$(dirname "$0")/lib" && pwd)"
start_server s --bot-wait 300 --bot-delay 0.05 --turn-time 0.3 --start-grace 0.2 --round-grace 0.2 --forfeit-time 600
ws() { /usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$@"; }
A=$(ws device-inviter-a --whoami) && B=$(ws device-invitee-b --whoami) && C=$(ws device-stranger-c --whoami) ||
  fail "device sign-in failed"
# Friends through the server's own friend calls: A asks, B accepts. C stays a stranger.
ws device-inviter-a "{\"friends_add\": {\"ids\": [\"$B\"]}}" >/dev/null
ws device-invitee-b "{\"friends_add\": {\"ids\": [\"$A\"]}}" >/dev/null

# --- the reminder push ---------------------------------------------------------------------
# B was last seen two days ago; A's clock reads noon (the reminder waits for 10:00 local time).
/usr/bin/python3 - "$WORK/s/zarvento.db" "$B" <<'PY' || fail "could not age B's last visit"
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], timeout=10)
c.execute("UPDATE accounts SET last_time = ? WHERE user_id = ?", (int(time.time()) - 2 * 86400, sys.argv[2]))
c.commit()
PY
NOON_TZ=$(/usr/bin/python3 -c 'import time; h = time.gmtime().tm_hour; o = (12 - h + 12) % 24 - 12; print(f"ZZZ{-o:+d}")')
cat >"$WORK/login.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 600
quit
EOF2
# The reminder goes out once the login's first friend list has come, some time after the menu
# shows: the client stays until the server has sent a push (or the client has ended by itself).
TZ="$NOON_TZ" client a0 --device-id device-inviter-a --script "$WORK/login.txt" &
A0=$!
for i in $(seq 1 600); do
  grep -q '^push ' "$WORK/s/err" && break
  kill -0 "$A0" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$A0" 2>/dev/null; then
  pkill -TERM -P "$A0"
  wait "$A0" 2>/dev/null
else
  wait "$A0" || fail "A's first login failed: $(tail -n 3 "$WORK/a0.err")"
fi
[ "$(grep -c "^push reminder from $A to $B$" "$WORK/s/err")" = 1 ] || fail "A's login did not send one reminder to B: $(grep '^push' "$WORK/s/err")"
code() { /usr/bin/python3 -c 'import json,sys; print(json.loads(sys.stdin.read()).get("error", {}).get("code", 0))'; }
remind() { ws device-inviter-a "{\"rpc\": {\"id\": \"send_pn_to_friends\", \"payload\": \"{\\\"friendId\\\": \\\"$1\\\", \\\"os_player_id\\\": \\\"x\\\"}\"}}" | code; }
[ "$(remind "$C")" = 7 ] || fail "a reminder to a stranger was not refused as not allowed"
[ "$(remind "$B")" = 9 ] || fail "a second reminder inside the interval was not refused"
admin=$(ws device-stranger-c "{\"rpc\": {\"id\": \"send_admin_message\", \"payload\": \"{\\\"title\\\": \\\"Duyuru\\\", \\\"content\\\": \\\"Merhaba\\\", \\\"os_player_id\\\": \\\"$B\\\"}\"}}" | code)
[ "$admin" = 7 ] || fail "a non-administrator's message was answered with code $admin, not refused (7)"
[ "$(grep -c '^push ' "$WORK/s/err")" = 1 ] || fail "pushes other than the one reminder went out: $(grep '^push' "$WORK/s/err")"

# --- the invitation, accepted and played; the second one cancelled ------------------------
cat >"$WORK/b.txt" <<'EOF2'
waitfor 120 Intro hidden
waitfor 600 Popups/Layer/FriendPopup visible
expect Popups/Layer/FriendPopup/Title text=OYUN DAVETİ
tap Popups/Layer/FriendPopup/Accept
waitfor 60 Table visible
waitfor 3000 GameEnd visible
wait 2
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 60 Menu visible
waitfor 600 Popups/Layer/FriendPopup visible
wait 60
tap Popups/Layer/FriendPopup/Accept
waitfor 60 Popups/Layer/Popup/Info visible
expect Popups/Layer/Popup/Info text=Girmek istediğin masa kapanmış.
tap Popups/Layer/Popup/OkArea/Ok
waitfor 600 Popups/Layer/FriendPopup visible
expect Popups/Layer/FriendPopup/Title text=OYUN DAVETİ
tap Popups/Layer/FriendPopup/Accept
waitfor 60 Table visible
waitfor 3000 GameEnd visible
dump
quit
EOF2
cat >"$WORK/a.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 10
tap Menu/Foot/PlayWithFriendButton
waitfor 30 Table/InviteFriends visible
waitfor 300 Table/InviteFriends/List/Content/Row0/Invite visible
tap Table/InviteFriends/List/Content/Row0/Invite
expect Table/InviteFriends/List/Content/Row0/Status text=DAVET GÖNDERİLDİ
waitfor 300 Table/InviteFriends hidden
waitfor 3000 GameEnd visible
wait 2
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 60 Menu visible
wait 5
tap Menu/Foot/PlayWithFriendButton
waitfor 30 Table/InviteFriends visible
waitfor 300 Table/InviteFriends/List/Content/Row0/Invite visible
tap Table/InviteFriends/List/Content/Row0/Invite
wait 1
tap Table/InviteFriends/Cancel
waitfor 30 Table hidden
waitfor 30 Menu visible
expect Table/InviteFriends hidden
wait 120
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Left
tap Menu/CreateTable/Create
waitfor 30 Table/WaitingForOpponent visible
tap Table/WaitingForOpponent/InviteButton
waitfor 30 Table/InviteFriends visible
waitfor 300 Table/InviteFriends/List/Content/Row0/Invite visible
tap Table/InviteFriends/List/Content/Row0/Invite
waitfor 300 Table/WaitingForOpponent hidden
waitfor 3000 GameEnd visible
dump
quit
EOF2
client b --device-id device-invitee-b --script "$WORK/b.txt" &
BPID=$!
PIDS+=("$BPID")
sleep 3
client a --device-id device-inviter-a --script "$WORK/a.txt" || fail "A's script failed: $(grep -m1 automation "$WORK/a.err" || tail -n 3 "$WORK/a.err")"
wait "$BPID" || fail "B's script failed: $(grep -m1 automation "$WORK/b.err" || tail -n 3 "$WORK/b.err")"

/usr/bin/python3 - "$WORK/s/zarvento.db" "$A" "$B" <<'PY' || exit 1
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
a, b = sys.argv[2], sys.argv[3]
stakes = {u: n for u, n in c.execute("SELECT user_id, COUNT(*) FROM ledger WHERE reason = 'stake' GROUP BY user_id")}
if stakes.get(a) != 2 or stakes.get(b) != 2:
    print(f"FAIL: stakes taken {stakes}: two matches each expected, none for the cancelled table"); sys.exit(1)
PY
check_books
[ "$(log_of a | grep -c "Waiting table cancelled. Match id : ")" = 1 ] || fail "the cancelled table was not logged"
# The invitation to A's own lobby table carried its match id, which B joined straight away.
lobby=$(log_of a | grep -o "Match Joined. Room Id : [0-9]* Match Id : [^ ]*" | tail -n 1 | awk '{print $NF}')
[ -n "$lobby" ] || fail "A's lobby table was not logged"
log_of b | grep -q "Play With Friend Match Joined. Id : $lobby" || fail "B did not join A's lobby table $lobby"
echo "ok: reminder to the friend only; admin message refused; friend table invitation accepted and played; second table cancelled with İPTAL; lobby table invitation joined by its match id and played"
