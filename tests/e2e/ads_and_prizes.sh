#!/usr/bin/env bash
# The ad prizes and the rating prize, played through the player's taps against a server whose
# remote settings allow two ad-button watches a day of 100 chips and the last-chance offer:
# - an ad-button video closed early with its close button pays nothing and says why;
# - two whole videos pay the server's prize each ("100 çip hediyeniz …"), then the button hides;
# - a match given up with "ÇIK" is a recorded loss: after the interstitial the last chance offers
#   200 chips, a whole video pays them once;
# - back on the menu the rating popup asks once; five stars pay the rating prize once.
# The server's books: two "Ad Watched" rows, one "Last Chance", one "Five Star Prize", and every
# balance equal to the sum of its ledger; the menu shows the balance the server holds.
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/taps.sh"
cat >"$WORK/server.json" <<'EOF2'
{"remote_settings": {"ad_limit": 2, "ad_prize": 100, "last_chance": true}}
EOF2
start_server s --config "$WORK/server.json" --bot-wait 1 --bot-delay 0.3

# A first run makes the account; the server then counts six matches played for it, so that the
# last chance and the interstitial are due after the next match.
printf 'waitfor 120 Intro hidden\nwait 1\nquit\n' >"$WORK/first.txt"
client c --script "$WORK/first.txt" || fail "the first run exited $?: $(tail -n 3 "$WORK/c.err")"
/usr/bin/python3 - "$WORK/s/zarvento.db" <<'PY' || fail "could not count six matches for the account"
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], timeout=10)
c.execute("UPDATE accounts SET total = 6, wins = 3, lost = 3")
c.commit()
PY

cat >"$WORK/script.txt" <<EOF2
waitfor 120 Intro hidden
waitfor 30 Menu/AdButton visible
wait 4
tap Menu/AdButton
waitfor 10 Ads/Video visible
wait 1
tap Ads/Video/Close
waitfor 10 Popups/Layer/Popup/Info text=Ödülü kazanmak için reklamın tamamını izlemelisiniz.
tap Popups/Layer/Popup/OkArea/Ok
waitfor 30 Menu/AdButton visible
wait 4
tap Menu/AdButton
waitfor 10 Ads/Video visible
waitfor 20 Ads/Video hidden
waitfor 60 Popups/Layer/Popup/Info text=100 çip hediyeniz hesabınıza yüklenmiştir.
tap Popups/Layer/Popup/OkArea/Ok
waitfor 30 Menu/AdButton visible
wait 4
tap Menu/AdButton
waitfor 10 Ads/Video visible
waitfor 20 Ads/Video hidden
waitfor 60 Popups/Layer/Popup/Info text=100 çip hediyeniz hesabınıza yüklenmiştir.
tap Popups/Layer/Popup/OkArea/Ok
wait 5
expect Menu/AdButton hidden
dump
$(give_up_bot_match)
waitfor 60 GameEnd visible
waitfor 30 Ads/Interstitial visible
tap Ads/Interstitial/Close
waitfor 30 GameEnd/LastChance visible
expect GameEnd/LastChance/Text text=Kaybettiğiniz çiplerden 200 çip iade almak ister misiniz?
tap GameEnd/LastChance/Watch
waitfor 10 Ads/Video visible
waitfor 20 Ads/Video hidden
waitfor 60 Popups/Layer/Popup/Info text=200 çip hediyeniz hesabınıza yüklenmiştir.
tap Popups/Layer/Popup/OkArea/Ok
expect GameEnd/LastChance hidden
waitfor 10 GameEnd/ReturnHolder/ReturnLobby visible
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 10 Popups/Layer/StarPopup visible
tap Popups/Layer/StarPopup/Star5
waitfor 60 Popups/Layer/Popup/Info text=TEŞEKKÜR EDERİZ. 1000 ÇİP ÖDÜLÜNÜZ HESABINIZA YATIRILMIŞTIR
tap Popups/Layer/Popup/OkArea/Ok
wait 2
dump
quit
EOF2
client c --script "$WORK/script.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
/usr/bin/python3 - "$WORK/c.out" "$WORK/s/zarvento.db" <<'PY' || exit 1
import json, sqlite3, sys
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
if len(dumps) != 2: print(f"FAIL: {len(dumps)} scene dumps, not 2"); sys.exit(1)
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
def find(d, path): return [n for r in d for n in nodes(r) if n.get("path") == path]
c = sqlite3.connect(sys.argv[2])
rows = dict(c.execute("SELECT reason, COUNT(*) FROM ledger GROUP BY reason").fetchall())
want = {"Ad Watched": 2, "Last Chance": 1, "Five Star Prize": 1}
for reason, n in want.items():
    if rows.get(reason, 0) != n: print(f"FAIL: {rows.get(reason, 0)} '{reason}' ledger rows, not {n}: {rows}"); sys.exit(1)
amounts = dict(c.execute("SELECT reason, SUM(amount) FROM ledger GROUP BY reason").fetchall())
if (amounts["Ad Watched"], amounts["Last Chance"], amounts["Five Star Prize"]) != (200, 200, 1000):
    print(f"FAIL: credited {amounts}"); sys.exit(1)
held = c.execute("SELECT chips FROM accounts").fetchone()[0]
stake = amounts.get("stake", 0)
if stake >= 0 or held != 5000 + 200 + stake + 200 + 1000: print(f"FAIL: the server holds {held} after a stake of {stake}"); sys.exit(1)
shown = [n.get("text") for n in find(dumps[1], "Menu/TopBar/MyChips")]
if shown != [f"{held:,}"]: print(f"FAIL: the menu shows {shown}, the server holds {held}"); sys.exit(1)
PY
check_books
L=$(log_of c)
for want in "Five Star Prize Claimed" "HandleUserEarnedReward" "Rewarded loaded and its showing..."; do
  grep -qF "$want" <<<"$L" || fail "the log lacks '$want'"
done
echo "ok: ad button paid twice then hid, an early close paid nothing, the last chance refunded the loss once, the rating prize paid once; books balance"
