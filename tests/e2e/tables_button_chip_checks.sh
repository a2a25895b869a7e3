#!/usr/bin/env bash
# The open-tables button checks the room first, as the play button does: with 5,000 chips the
# dearer room says "YETERSİZ ÇİP" and the cheapest "Fazla İyisin", and neither opens the open
# tables; the room that fits opens them.
. "$(dirname "$0")/lib/common.sh"
start_server s
cat >"$WORK/script.txt" <<'EOF'
waitfor 120 Intro hidden
wait 2
tap Menu/Rooms/Next
wait 2
tap Menu/TablesButton
wait 1
expect Lobby hidden
expect Menu visible
dump
tap Popups/Layer/BuyChipsPopup/OkCancelArea/Cancel
wait 2
tap Menu/Rooms/Previous
wait 2
tap Menu/TablesButton
wait 1
expect Lobby hidden
expect Menu visible
dump
tap Popups/Layer/Popup/OkArea/Ok
wait 2
tap Menu/TablesButton
waitfor 10 Lobby visible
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
for want, d in zip(("YETERSİZ ÇİP", "Fazla İyisin"), dumps):
    titles = [n.get("text") for r in d for n in nodes(r) if n.get("path") in ("Popups/Layer/Popup/Title", "Popups/Layer/BuyChipsPopup/Title")]
    if titles != [want]: print(f"FAIL: wanted the popup {want!r}, the screen shows {titles}"); sys.exit(1)
PY
check_books
echo "ok: the open-tables button refuses a dear and a cheap room and opens the fitting one"
