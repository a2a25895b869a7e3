#!/usr/bin/env bash
# A bot opponent's profile, opened from its plate: shown from the match data (no "profile" call
# reaches the server), with the add-friend button, which swaps to remove-friend and sends nothing.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 1 --bot-delay 0.05
cat >"$WORK/script.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table visible
wait 2
tap Table/OpponentPlate
waitfor 10 Profile visible
expect Profile/AddFriend visible
expect Profile/Viewers hidden
tap Profile/AddFriend
expect Profile/DeleteFriend visible
dump
tap Profile/Header/Back
waitfor 10 Profile hidden
quit
EOF2
client c --script "$WORK/script.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
/usr/bin/python3 - "$WORK/c.out" "$WORK/s/zarvento.db" <<'PY' || exit 1
import json, sqlite3, sys
out, db = sys.argv[1:]
def fail(why): print(f"FAIL: {why}"); sys.exit(1)
dump, = [json.loads(l) for l in open(out, encoding="utf-8") if l.startswith("[")]
def nodes(n):
    yield n
    for ch in n.get("children", []): yield from nodes(ch)
def text(path):
    found = [n.get("text") for r in dump for n in nodes(r) if n.get("path") == path]
    return found[0] if found else None
if not text("Profile/Card/Name") or text("Profile/Card/Name") != text("Table/OpponentPlate/Name"):
    fail(f"the profile shows {text('Profile/Card/Name')!r}, the plate {text('Table/OpponentPlate/Name')!r}")
if not text("Profile/Card/Chips"): fail("the bot's chips are not shown")
c = sqlite3.connect(db)
if c.execute("SELECT COUNT(*) FROM friends").fetchone()[0]: fail("a friend request went to a bot")
if c.execute("SELECT COUNT(*) FROM profile_viewers").fetchone()[0]: fail("a bot's profile reached the server")
PY
grep -q "Profile Response" "$WORK"/c/Logs/*.txt && fail "the bot's profile was asked of the server"
check_books
echo "ok: the bot's profile from the match data; add-friend swaps and sends nothing"
