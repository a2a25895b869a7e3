#!/usr/bin/env bash
# The ways out of the player's own table that nobody joins, played as a player would: opened from
# the menu and cancelled with "İPTAL" (back on the menu), opened from an empty seat of the open
# tables and cancelled (back on the open tables), opened again and left with "ÇIK" → "EVET" (the
# server ends it, back on the menu). No stake is taken: the menu and the server's books still
# show the 5,000 chips the player started with. The back key pressed twice on the menu opens one
# quit prompt, which one "HAYIR" closes.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05
cat >"$WORK/script.txt" <<'EOF'
waitfor 120 Intro hidden
wait 1
key back
wait 0.5
key back
wait 0.5
dump
tap Popups/Layer/Popup/OkCancelArea/Cancel
wait 0.5
expect Popups/Layer/Popup hidden
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Create
waitfor 30 Table/WaitingForOpponent visible
tap Table/WaitingForOpponent/Cancel
waitfor 30 Table hidden
waitfor 30 Menu visible
expect Lobby hidden
wait 1
tap Menu/TablesButton
waitfor 10 Lobby visible
wait 2
tap Lobby/Slots/Slot0/SitRight
waitfor 30 Table/WaitingForOpponent visible
tap Table/WaitingForOpponent/Cancel
waitfor 30 Table hidden
waitfor 30 Lobby visible
expect Menu hidden
tap Lobby/BackButton
waitfor 10 Menu visible
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Create
waitfor 30 Table/WaitingForOpponent visible
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 30 Table hidden
waitfor 30 Menu visible
expect GameEnd hidden
expect Loading hidden
wait 2
dump
quit
EOF
client c --script "$WORK/script.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
/usr/bin/python3 - "$WORK/c.out" "$WORK/s/zarvento.db" <<'PY' || exit 1
import json, sqlite3, sys
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
if len(dumps) != 2: print(f"FAIL: {len(dumps)} scene dumps, not 2"); sys.exit(1)
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
def find(d, path): return [n for r in d for n in nodes(r) if n.get("path") == path]
popups = find(dumps[0], "Popups/Layer/Popup")
if len(popups) != 1: print(f"FAIL: two back keys on the menu opened {len(popups)} quit prompts"); sys.exit(1)
chips = [n.get("text") for n in find(dumps[1], "Menu/TopBar/MyChips")]
if chips != ["5,000"]: print(f"FAIL: after three own tables the menu shows chips {chips}, not 5,000"); sys.exit(1)
c = sqlite3.connect(sys.argv[2])
stakes = c.execute("SELECT COUNT(*) FROM ledger WHERE reason = 'stake'").fetchone()[0]
if stakes: print(f"FAIL: {stakes} stakes taken for tables that never started"); sys.exit(1)
held = [r[0] for r in c.execute("SELECT chips FROM accounts")]
if held != [5000]: print(f"FAIL: the server holds {held}, not [5000]"); sys.exit(1)
PY
[ "$(log_of c | grep -c "Waiting table cancelled. Match id : ")" = 2 ] || fail "two cancelled tables were not logged"
check_books
echo "ok: own table cancelled from the menu and the open tables, left with ÇIK; 5,000 chips; one quit prompt"
