#!/usr/bin/env bash
# A fresh install and its second run against a server whose first daily bonus is due at the first
# login. First run: the daily-bonus wheel shows the decoys 200..750, spins and stops with the
# granted amount under the pin; the terms panel shows (the remote "what" switch is on) and is
# accepted; the remote notice does not show; the prize wheel spins a stake of 100 and lands on
# the server's multiplier; no app-open ad shows. Second run: no bonus (not due), no terms panel,
# the notice shows, and so does the app-open ad ("showAdOpen" honoured through "show_ad").
# The first run stores "freshKey", "show_ad" and "isWhat"; every balance is its ledger's sum.
. "$(dirname "$0")/lib/common.sh"
NOTICE="Hafta sonu turnuvası başladı!"
cat >"$WORK/config.json" <<CONF
{"first_daily_bonus_delay": 0,
 "remote_settings": {"whatDrd124": true, "info": "$NOTICE", "showAdOpen": true}}
CONF
start_server s --config "$WORK/config.json"

cat >"$WORK/first.txt" <<'SCRIPT'
waitfor 120 Intro hidden
waitfor 10 DailyBonus visible
waitfor 10 DailyBonus/Spin visible
waitfor 10 FirstRun/Terms visible
tap FirstRun/Terms/Accept
expect FirstRun/Terms hidden
dump
tap DailyBonus/Spin
wait 6
dump
expect DailyBonus/Claim visible
tap DailyBonus/Claim
expect DailyBonus hidden
expect Popups/Layer/Popup hidden
tap Menu/WheelButton
waitfor 5 Carkifelek visible
expect Carkifelek/Stake/Fee text=100
tap Carkifelek/Spin
# The wheel turns until the server's answer and 3 s more; its prize shows when it stops.
waitfor 10 Carkifelek/Circle/PrizeArea hidden
waitfor 120 Carkifelek/Circle/PrizeArea visible
wait 1
dump
tap Carkifelek/Close
waitfor 5 Carkifelek hidden
quit
SCRIPT
client c --script "$WORK/first.txt" || fail "the first run exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
cp "$WORK/c.out" "$WORK/first.out"
first_log=$(ls "$WORK"/c/Logs/*.txt | head -n 1)

cat >"$WORK/second.txt" <<SCRIPT
waitfor 120 Intro hidden
waitfor 10 Popups/Layer/Popup visible
expect Popups/Layer/Popup/Info text=$NOTICE
expect DailyBonus hidden
expect FirstRun/Terms hidden
waitfor 30 Ads/AppOpen visible
tap Ads/AppOpen/Close
waitfor 5 Ads/AppOpen hidden
quit
SCRIPT
# The app-open ad loads 1.5 game seconds after the start and shows then only if the login's
# remote settings (which allow it) came first; at the wall clock's pace those are 1.5 wall
# seconds for the login, not the 0.15 of the usual ten-fold pace, which a loaded machine can miss.
timeout 300 "$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" --data-dir "$WORK/c" \
  --time-scale 1 --script "$WORK/second.txt" >"$WORK/c.out" 2>"$WORK/c.err" ||
  fail "the second run exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"

/usr/bin/python3 - "$WORK/first.out" "$WORK/s/zarvento.db" "$WORK/c/prefs.db" <<'PY' || exit 1
import json, sqlite3, sys
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
if len(dumps) != 3: print(f"FAIL: {len(dumps)} scene dumps, not 3"); sys.exit(1)
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
def find(d, path): return [n for r in d for n in nodes(r) if n.get("path") == path]
def one(d, path):
    found = find(d, path)
    if len(found) != 1: print(f"FAIL: {path} found {len(found)} times"); sys.exit(1)
    return found[0]
def slices(d, wheel): return [one(d, f"{wheel}/Circle/Wheel/Slice{k}").get("text") for k in range(12)]
def angle(d, wheel): return one(d, f"{wheel}/Circle/Wheel").get("angle", 0) % 360
db = sqlite3.connect(sys.argv[2])

# The daily bonus: the server's grant, on a wheel of the decoys, under the pin.
bonus = [r[0] for r in db.execute("SELECT amount FROM ledger WHERE reason = 'daily bonus'")]
if len(bonus) != 1: print(f"FAIL: {len(bonus)} daily bonus grants, not 1"); sys.exit(1)
texts = slices(dumps[0], "DailyBonus")
if sorted(int(t) for t in texts) != list(range(200, 751, 50)): print(f"FAIL: the daily wheel holds {texts}"); sys.exit(1)
shown = one(dumps[0], "DailyBonus/Circle/PrizeArea/Prize").get("text")
if shown != str(bonus[0]): print(f"FAIL: the wheel presents {shown}, the server granted {bonus[0]}"); sys.exit(1)
k = texts.index(str(bonus[0]))
if abs(angle(dumps[1], "DailyBonus") - (345 + 30 * k) % 360) > 0.5:
    print(f"FAIL: the daily wheel stopped at {angle(dumps[1], 'DailyBonus')}, slice {k} rests at {(345 + 30 * k) % 360}"); sys.exit(1)

# The prize wheel: one stake of 100 and the server's multiple of it, shown where the wheel stops.
fee = [r[0] for r in db.execute("SELECT amount FROM ledger WHERE reason = 'wheel fee'")]
won = [r[0] for r in db.execute("SELECT amount FROM ledger WHERE reason = 'wheel prize'")]
if fee != [-100] or len(won) > 1: print(f"FAIL: wheel fee rows {fee}, prize rows {won}"); sys.exit(1)
prize = one(dumps[2], "Carkifelek/Circle/PrizeArea/Prize").get("text")
if prize != (str(won[0]) if won else "BOŞ"): print(f"FAIL: the wheel shows {prize}, the server paid {won}"); sys.exit(1)
# The slices are refilled after a spin; the wheel itself rests on a slice, not between two.
a = angle(dumps[2], "Carkifelek")
k = round(((a - 345) % 360) / 30) % 12
if abs((345 + 30 * k) % 360 - a) > 0.5: print(f"FAIL: the prize wheel rests between slices at {a}"); sys.exit(1)

prefs = sqlite3.connect(sys.argv[3])
tables = [r[0] for r in prefs.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
keys = {r[0] for t in tables for r in prefs.execute(f"SELECT * FROM {t}") if isinstance(r[0], str)}
for key in ("freshKey", "show_ad", "isWhat"):
    if key not in keys: print(f"FAIL: the first run did not store \"{key}\" ({sorted(keys)})"); sys.exit(1)
PY
check_books
[ "$(grep -c "Server info popup showing" "$first_log")" = 0 ] || fail "the first run showed the remote notice"
# "show_ad" stored by the fresh run: the app-open ad waits for the second run.
grep -q "App Open ad loaded" "$first_log" || fail "no app-open ad loaded in the first run: the check below would prove nothing"
grep -q "App open ad opened." "$first_log" && fail "the fresh run showed the app-open ad"
echo "ok: a fresh run spun the daily bonus and the prize wheel onto the server's amounts and accepted the terms without the notice or the app-open ad; the second run showed both"
