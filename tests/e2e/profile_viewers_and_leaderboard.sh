#!/usr/bin/env bash
# Profiles and leaderboards, played as players would. Two clients meet at a table: a taps the
# opponent's plate, sees b's profile and sends a friend request with "ARKADAŞ EKLE"; b then taps
# its own plate and finds a among the viewers of its profile (under the blur, lifted by the free
# first look), and leaves the match, which a wins. A third client opens its own profile from the
# menu's picture, then the leaderboard from the menu, and reads its three tabs: all time lists
# every player, this week and today the winner.
# The server's books: the friend request is stored both ways with b's notification, the viewer
# row is recorded, and every balance equals its ledger.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05
cat >"$WORK/a.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table visible
wait 2
tap Table/OpponentPlate
waitfor 30 Profile visible
expect Profile/AddFriend visible
expect Profile/Viewers hidden
tap Profile/AddFriend
wait 1
expect Profile/DeleteFriend visible
expect Profile/AddFriend hidden
dump
tap Profile/Header/Back
waitfor 10 Profile hidden
waitfor 200 GameEnd visible
wait 2
quit
EOF2
cat >"$WORK/b.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table visible
# a's friend request comes after a has opened b's profile: the view is recorded by then.
waitfor 300 Popups/Layer/FriendPopup visible
tap Table/MyPlate
waitfor 30 Profile/Viewers/List/Viewer0 visible
expect Profile/Viewers/Blur visible
expect Profile/Viewers/NoViewers hidden
expect Profile/AddFriend hidden
expect Profile/Viewers/Blur/ForViewer visible
tap Profile/Viewers/Blur/ForViewer
expect Profile/Viewers/Blur hidden
dump
tap Profile/Header/Back
waitfor 10 Profile hidden
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 Table hidden
wait 2
quit
EOF2
cat >"$WORK/c.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/TopBar/ProfileButton
waitfor 30 Profile visible
expect Profile/Viewers visible
expect Profile/Viewers/NoViewers visible
expect Profile/AddFriend hidden
tap Profile/Header/Back
waitfor 10 Profile hidden
expect Menu visible
tap Menu/Foot/LeaderboardButton
waitfor 10 Leaderboard visible
expect Menu hidden
# The rows come with the server's answer, some time after the screen: the richest player first.
waitfor 100 Leaderboard/Rows/Row0/Name text=@RICHEST@
wait 2
dump
tap Leaderboard/Tabs/Weekly
wait 2
dump
tap Leaderboard/Tabs/Daily
wait 2
dump
tap Leaderboard/Header/Back
waitfor 10 Menu visible
expect Leaderboard hidden
quit
EOF2
client a --script "$WORK/a.txt" &
A=$!
client b --script "$WORK/b.txt" &
B=$!
wait $A || fail "client a exited $?: $(grep -m1 automation "$WORK/a.err" || tail -n 3 "$WORK/a.err")"
wait $B || fail "client b exited $?: $(grep -m1 automation "$WORK/b.err" || tail -n 3 "$WORK/b.err")"
richest=$(/usr/bin/python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"SELECT CASE WHEN display_name = '' THEN username ELSE display_name END FROM accounts ORDER BY chips DESC LIMIT 1\").fetchone()[0])" "$WORK/s/zarvento.db") ||
  fail "no account after the match"
sed -i "s|@RICHEST@|$richest|" "$WORK/c.txt"
client c --script "$WORK/c.txt" || fail "client c exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"

/usr/bin/python3 - "$WORK" "$WORK/s/zarvento.db" <<'PY' || exit 1
import json, sqlite3, sys
work, db = sys.argv[1:]
def fail(why): print(f"FAIL: {why}"); sys.exit(1)
def dumps(name): return [json.loads(l) for l in open(f"{work}/{name}.out", encoding="utf-8") if l.startswith("[")]
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
def text(d, path):
    found = [n.get("text") for r in d for n in nodes(r) if n.get("path") == path]
    return found[0] if found else None
c = sqlite3.connect(db)
names = {uid: name for uid, name in c.execute("SELECT user_id, CASE WHEN display_name = '' THEN username ELSE display_name END FROM accounts")}
ids = {name: uid for uid, name in names.items()}
a_dump, = dumps("a"); b_dump, = dumps("b")
a_name = text(a_dump, "Menu/TopBar/MyName") or text(b_dump, "Table/OpponentPlate/Name")
b_name = text(b_dump, "Menu/TopBar/MyName") or text(a_dump, "Table/OpponentPlate/Name")
if text(a_dump, "Profile/Card/Name") != b_name: fail(f"a's profile view shows {text(a_dump, 'Profile/Card/Name')}, not b ({b_name})")
if text(b_dump, "Profile/Card/Name") != b_name: fail("b's own profile is not b's")
if text(b_dump, "Profile/Viewers/List/Viewer0/Name") != a_name: fail(f"b's first viewer is {text(b_dump, 'Profile/Viewers/List/Viewer0/Name')}, not a ({a_name})")
if "önce" not in (text(b_dump, "Profile/Viewers/List/Viewer0/Time") or "") and text(b_dump, "Profile/Viewers/List/Viewer0/Time") != "Şimdi":
    print("note: viewer time reads", text(b_dump, "Profile/Viewers/List/Viewer0/Time"))
a, b = ids[a_name], ids[b_name]
if c.execute("SELECT 1 FROM profile_viewers WHERE user_id = ? AND viewer_id = ?", (b, a)).fetchone() is None: fail("no viewer row")
states = dict(((u, f), s) for u, f, s in c.execute("SELECT user_id, friend_id, state FROM friends"))
if states.get((a, b)) != 1 or states.get((b, a)) != 2: fail(f"the friend request is not stored both ways: {states}")
if c.execute("SELECT 1 FROM notifications WHERE user_id = ? AND code = -2 AND sender_id = ?", (b, a)).fetchone() is None:
    fail("b got no friend-request notification")
boards = dumps("c")
if len(boards) != 3: fail(f"{len(boards)} leaderboard dumps, not 3")
def rows(d): return [text(d, f"Leaderboard/Rows/Row{i}/Name") for i in range(25)]
all_time, weekly, daily = (rows(d) for d in boards)
if set(n for n in all_time if n) != set(names.values()): fail(f"all time lists {all_time[:4]}, not every player {sorted(names.values())}")
winner = c.execute("SELECT user_id FROM ledger WHERE reason = 'prize'").fetchone()
if winner is None: fail("the match paid no prize")
for tab, listed in (("weekly", weekly), ("daily", daily)):
    if listed[0] != names[winner[0]]: fail(f"{tab} shows {listed[:3]}, not the winner {names[winner[0]]} first")
print(f"viewer {a_name} on {b_name}'s profile; boards: {all_time[:3]} / {weekly[:2]} / {daily[:2]}")
PY
check_books
echo "ok: profile from the plate, friend request sent, viewer seen, three leaderboard tabs"
