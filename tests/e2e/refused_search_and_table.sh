#!/usr/bin/env bash
# A server that refuses "findcommon" and "create_match" (its test flag): the search screen and the
# loading cover each close again, the player is told ("OYUNCU BULUNAMADI") and is back on the
# menu; after "TAMAM" the menu takes taps again.
. "$(dirname "$0")/lib/common.sh"
start_server s --test-fail-rpc findcommon --test-fail-rpc create_match
cat >"$WORK/script.txt" <<'EOF'
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/FiftyOne
waitfor 30 Popups/Layer/Popup visible
waitfor 10 Matchmaking hidden
expect Menu visible
expect Loading hidden
dump
tap Popups/Layer/Popup/OkArea/Ok
wait 0.5
expect Popups/Layer/Popup hidden
tap Menu/CreateTableButton
waitfor 10 Menu/CreateTable visible
tap Menu/CreateTable/Create
waitfor 30 Popups/Layer/Popup visible
waitfor 10 Loading hidden
expect Menu visible
expect Table hidden
dump
tap Popups/Layer/Popup/OkArea/Ok
wait 0.5
expect Popups/Layer/Popup hidden
key back
wait 0.5
expect Popups/Layer/Popup visible
quit
EOF
client c --script "$WORK/script.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
/usr/bin/python3 - "$WORK/c.out" <<'PY' || exit 1
import json, sys
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
if len(dumps) != 2: print(f"FAIL: {len(dumps)} scene dumps, not 2"); sys.exit(1)
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
for which, d in zip(("the refused search", "the refused table"), dumps):
    titles = [n.get("text") for r in d for n in nodes(r) if n.get("path") == "Popups/Layer/Popup/Title"]
    if titles != ["OYUNCU BULUNAMADI"]: print(f"FAIL: after {which} the popups say {titles}"); sys.exit(1)
PY
grep -q "rpc findcommon refused (test flag)" "$WORK/s/err" || fail "the server did not refuse findcommon"
check_books
echo "ok: a refused search and a refused table each end on the menu behind OYUNCU BULUNAMADI"
