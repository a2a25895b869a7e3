#!/usr/bin/env bash
# The social-network sign-in against the server's stand-in, played as players would. Fatma signs
# in on her device first. Ayşe, a friend of Fatma's on the network, taps the menu's sign-in button
# on device 1: her game account is linked, Fatma becomes her game friend, her name becomes her
# network name and the one-time prize is paid. Started again on device 1 (the network's sign-in
# is not kept on the device), the game signs her in again by itself: no second prize. On a new
# device 2 she taps the sign-in button: the network account already belongs to her first game
# account, so device 2 is moved to it and reconnects as that account, still without a prize.
# After every step each balance equals its ledger.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05
cat >"$WORK/sign_in.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
expect Menu/Foot/FacebookButton visible
tap Menu/Foot/FacebookButton
waitfor 30 Menu/Foot/FacebookButton hidden
wait 3
dump
quit
EOF2
cat >"$WORK/again.txt" <<'EOF2'
waitfor 120 Intro hidden
waitfor 30 Menu/Foot/FacebookButton hidden
wait 3
dump
quit
EOF2
owner_of() { /usr/bin/python3 -c "import sqlite3,sys; r=sqlite3.connect(sys.argv[1]).execute('SELECT user_id FROM devices WHERE device_id = ?', (sys.argv[2],)).fetchone(); print(r[0] if r else '')" "$WORK/s/zarvento.db" "$1"; }
prizes() { /usr/bin/python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute(\"SELECT COUNT(*) FROM ledger WHERE reason = 'facebook_prize'\").fetchone()[0])" "$WORK/s/zarvento.db"; }

client f --device-id device-fatma-01 --social-name "Fatma Kaya" --social-email fatma@example.com --script "$WORK/sign_in.txt" \
  || fail "fatma's client exited $?: $(grep -m1 automation "$WORK/f.err" || tail -n 3 "$WORK/f.err")"
check_books
# On the network, Ayşe and Fatma are friends.
login() { curl -sf -X POST -H 'Content-Type: application/json' -d "{\"name\": \"$1\", \"email\": \"$2\"}" "http://127.0.0.1:$PORT/social/login"; }
ayse=$(login "Ayşe Yılmaz" ayse@example.com) || fail "the stand-in refused Ayşe's sign-in"
fatma=$(login "Fatma Kaya" fatma@example.com) || fail "the stand-in refused Fatma's sign-in"
ayse_token=$(/usr/bin/python3 -c 'import json,sys; print(json.loads(sys.argv[1])["access_token"])' "$ayse")
fatma_id=$(/usr/bin/python3 -c 'import json,sys; print(json.loads(sys.argv[1])["user_id"])' "$fatma")
curl -sf -X POST -H "Authorization: Bearer $ayse_token" -H 'Content-Type: application/json' \
  -d "{\"id\": \"$fatma_id\"}" "http://127.0.0.1:$PORT/social/friends" >/dev/null || fail "the stand-in made no friendship"

client d --device-id device-ayse-one --social-name "Ayşe Yılmaz" --social-email ayse@example.com --script "$WORK/sign_in.txt" \
  || fail "device 1 exited $?: $(grep -m1 automation "$WORK/d.err" || tail -n 3 "$WORK/d.err")"
check_books
ayse_uid=$(owner_of device-ayse-one); fatma_uid=$(owner_of device-fatma-01)
[ -n "$ayse_uid" ] && [ "$ayse_uid" != "$fatma_uid" ] || fail "no account for device 1"
[ "$(prizes)" = 2 ] || fail "expected one prize each for Fatma and Ayşe, the ledger has $(prizes)"
/usr/bin/python3 - "$WORK/s/zarvento.db" "$ayse_uid" "$fatma_uid" "$WORK/d.out" <<'PY' || exit 1
import json, sqlite3, sys
db, ayse, fatma, out = sys.argv[1:]
c = sqlite3.connect(db)
def fail(why): print(f"FAIL: {why}"); sys.exit(1)
states = {(u, f): s for u, f, s in c.execute("SELECT user_id, friend_id, state FROM friends")}
if states.get((ayse, fatma)) != 0 or states.get((fatma, ayse)) != 0: fail(f"the network friend was not imported: {states}")
name, fb, prize = c.execute("SELECT display_name, facebook_id, facebook_prize FROM accounts WHERE user_id = ?", (ayse,)).fetchone()
if name != "Ayşe" or not fb or prize != 1: fail(f"the account after sign-in: name {name!r}, social id {fb!r}, prize flag {prize}")
dump = json.loads([l for l in open(out, encoding="utf-8") if l.startswith("[")][-1])
def nodes(n):
    yield n
    for ch in n.get("children", []): yield from nodes(ch)
shown = [n.get("text") for r in dump for n in nodes(r) if n.get("path") == "Menu/TopBar/MyName"]
if shown != ["Ayşe"]: fail(f"the menu shows the name {shown}")
PY

# Device 1 again: the game signs in by itself, and pays nothing more.
client d --device-id device-ayse-one --social-name "Ayşe Yılmaz" --social-email ayse@example.com --script "$WORK/again.txt" \
  || fail "device 1 (again) exited $?: $(grep -m1 automation "$WORK/d.err" || tail -n 3 "$WORK/d.err")"
check_books
[ "$(prizes)" = 2 ] || fail "a second sign-in paid the prize again"

# Device 2: the network account is linked elsewhere, so this device moves to that account.
client e --device-id device-ayse-two --social-name "Ayşe Yılmaz" --social-email ayse@example.com --script "$WORK/sign_in.txt" \
  || fail "device 2 exited $?: $(grep -m1 automation "$WORK/e.err" || tail -n 3 "$WORK/e.err")"
check_books
[ "$(owner_of device-ayse-two)" = "$ayse_uid" ] || fail "device 2 signs in to $(owner_of device-ayse-two), not Ayşe's account $ayse_uid"
log_of e | grep -q "User id : $ayse_uid" || fail "device 2 did not reconnect as Ayşe's account"
[ "$(prizes)" = 2 ] || fail "moving the account paid a prize"
# Signing out on device 2 unlinks the account; the sign-in button is offered again.
cat >"$WORK/sign_out.txt" <<'EOF2'
waitfor 120 Intro hidden
waitfor 30 Menu/Foot/SignOutButton visible
wait 2
tap Menu/Foot/SignOutButton
waitfor 30 Menu/Foot/FacebookButton visible
expect Menu/Foot/SignOutButton hidden
waitfor 10 Popups/Layer/Popup visible
dump
quit
EOF2
client e --device-id device-ayse-two --social-name "Ayşe Yılmaz" --social-email ayse@example.com --script "$WORK/sign_out.txt" \
  || fail "device 2 (sign-out) exited $?: $(grep -m1 automation "$WORK/e.err" || tail -n 3 "$WORK/e.err")"
grep -q "Facebook'tan çıkış yapıldı." "$WORK/e.out" || fail "no sign-out notice shown"
linked=$(/usr/bin/python3 -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('SELECT COALESCE(facebook_id, \'\') FROM accounts WHERE user_id = ?', (sys.argv[2],)).fetchone()[0])" "$WORK/s/zarvento.db" "$ayse_uid")
[ -z "$linked" ] || fail "the account is still linked to $linked after the sign-out"
check_books
echo "ok: linked with friend import and one prize; signed in again without a prize; device 2 moved to the account; signed out"
