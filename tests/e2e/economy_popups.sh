#!/usr/bin/env bash
# The economy popups a player meets outside the store, each reached and answered:
# - the daily bonus collected with an ad ("İZLE VE TOPLA"): the whole video pays the server's share
#   of the bonus once ("BİLGİLENDİRME"), and a replayed share request pays nothing more;
# - with "ad_request" on, the ad button first asks "ÇİP KAZAN": HAYIR plays nothing and pays
#   nothing, EVET plays the video and the ad prize follows ("REKLAM");
# - "YETERSİZ ÇİP" for a room too dear: EVET opens the store;
# - a gift notification opened before the next start pays the server's gift once ("BİLDİRİM
#   ÖDÜLÜ"); opening it again pays nothing;
# - with the remote "star" switch on, the rating popup after a match has no prize line, and its
#   five stars open the store page (the stand-in's web page) and pay nothing; the prize asked
#   from the server twice pays once;
# - a client older than the server's minimum sees "GÜNCELLEME GEREKLİ" on its own layer; its
#   button opens the store page and closes the popup;
# - the special offer's buy button buys its pack through the store stand-in, the offer staying
#   open until the sale's popup is closed.
# Every balance equals its ledger in both servers' books.
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/taps.sh"
LIB="$(cd "$(dirname "$0")/lib" && pwd)"
DEVICE=device-economy-one
cat >"$WORK/config.json" <<'CONF'
{"first_daily_bonus_delay": 0,
 "remote_settings": {"ad_limit": 3, "ad_prize": 100, "ad_request": true, "ad_ratio": 0.5, "star": true}}
CONF
start_server s --config "$WORK/config.json" --bot-wait 1 --bot-delay 0.3
DB="$WORK/s/zarvento.db"
q() { sqlite3 -batch -noheader "$DB" "$1"; }

cat >"$WORK/first.txt" <<'SCRIPT'
waitfor 120 Intro hidden
waitfor 10 DailyBonus/Spin visible
wait 4
tap DailyBonus/Spin
wait 6
expect DailyBonus/AdClaim visible
tap DailyBonus/AdClaim
waitfor 10 Ads/Video visible
waitfor 20 Ads/Video hidden
waitfor 60 Popups/Layer/Popup/Title text=BİLGİLENDİRME
dump
tap Popups/Layer/Popup/OkArea/Ok
expect DailyBonus hidden
expect Popups/Layer/Popup hidden
waitfor 30 Menu/AdButton visible
wait 4
tap Menu/AdButton
waitfor 10 Popups/Layer/Popup/Title text=ÇİP KAZAN
expect Popups/Layer/Popup/Info text=Reklam izleyerek çip kazanmak ister misiniz?
tap Popups/Layer/Popup/OkCancelArea/Cancel
expect Popups/Layer/Popup hidden
wait 3
expect Ads/Video hidden
tap Menu/AdButton
waitfor 10 Popups/Layer/Popup/Title text=ÇİP KAZAN
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 10 Ads/Video visible
waitfor 20 Ads/Video hidden
waitfor 60 Popups/Layer/Popup/Title text=REKLAM
expect Popups/Layer/Popup/Info text=100 çip hediyeniz hesabınıza yüklenmiştir.
tap Popups/Layer/Popup/OkArea/Ok
expect Popups/Layer/Popup hidden
tap Menu/Rooms/Next
wait 2
tap Menu/TablesButton
waitfor 5 Popups/Layer/BuyChipsPopup/Title text=YETERSİZ ÇİP
tap Popups/Layer/BuyChipsPopup/OkCancelArea/Ok
waitfor 10 Store visible
expect Popups/Layer/BuyChipsPopup hidden
tap Store/Close
wait 1
quit
SCRIPT
client c1 --device-id "$DEVICE" --script "$WORK/first.txt" ||
  fail "the first run exited $?: $(grep -m1 automation "$WORK/c1.err" || tail -n 3 "$WORK/c1.err")"
USER_ID=$(/usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$DEVICE" --whoami) || fail "no user id for $DEVICE"

# The share asked for again, for more than it is: the server has paid this bonus's share already.
/usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$DEVICE" \
  '{"rpc": {"id": "buy_chips", "payload": "{\"chip\": \"100000\", \"reason\": \"Daily Bonus Watched\"}"}}' >"$WORK/replay.json" ||
  fail "the replayed share request failed"

# Two matches counted, so that the rating popup is due at the next return to the menu; a gift of
# 5,000 chips waits for the player, and the notification telling of it is opened.
q "UPDATE accounts SET total = 2, wins = 1, lost = 1 WHERE user_id = '$USER_ID'"
q "INSERT INTO gifts (user_id, amount, create_time) VALUES ('$USER_ID', 5000, strftime('%s', 'now'))"
cat >"$WORK/second.txt" <<SCRIPT
waitfor 120 Intro hidden
waitfor 30 Popups/Layer/Popup/Title text=BİLDİRİM ÖDÜLÜ
expect Popups/Layer/Popup/Info text=5000 ÇİP ÖDÜLÜNÜZ HESABINIZA YATIRILMIŞTIR
tap Popups/Layer/Popup/OkArea/Ok
waitfor 30 FirstRun/ViewerIntro visible
tap FirstRun/ViewerIntro/Close
$(give_up_bot_match)
waitfor 60 GameEnd/ReturnHolder/ReturnLobby visible
wait 3
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 10 Popups/Layer/StarPopup visible
expect Popups/Layer/StarPopup/Prize hidden
tap Popups/Layer/StarPopup/Star5
expect Popups/Layer/StarPopup hidden
wait 3
quit
SCRIPT
client c2 --device-id "$DEVICE" --open-notification '{"prize": "5000"}' --script "$WORK/second.txt" ||
  fail "the second run exited $?: $(grep -m1 automation "$WORK/c2.err" || tail -n 3 "$WORK/c2.err")"

# The same notification opened once more: its gift is paid, nothing more comes.
cat >"$WORK/third.txt" <<'SCRIPT'
waitfor 120 Intro hidden
wait 5
expect Popups/Layer/Popup hidden
quit
SCRIPT
client c3 --device-id "$DEVICE" --open-notification '{"prize": "5000"}' --script "$WORK/third.txt" ||
  fail "the third run exited $?: $(grep -m1 automation "$WORK/c3.err" || tail -n 3 "$WORK/c3.err")"

STORE_PAGE="http://127.0.0.1:$PORT/store/details?id=com.quendel.zarvento"
grep -qxF "browser $STORE_PAGE" "$WORK/c2.out" || fail "the rating popup's stars did not open the store page: $(grep browser "$WORK/c2.out")"
log_of c2 | grep -q "Five Star Prize Claimed" && fail "the text-only rating popup claimed the prize"
/usr/bin/python3 - "$WORK/c1.out" "$DB" "$WORK/replay.json" <<'PY' || exit 1
import json, sqlite3, sys
def fail(why): print(f"FAIL: {why}"); sys.exit(1)
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
if len(dumps) != 1: fail(f"{len(dumps)} scene dumps, not 1")
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
texts = [n.get("text") for r in dumps[0] for n in nodes(r) if n.get("path") == "Popups/Layer/Popup/Info"]
c = sqlite3.connect(sys.argv[2], timeout=10)
rows = lambda reason: [r[0] for r in c.execute("SELECT amount FROM ledger WHERE reason = ?", (reason,))]
bonus, share = rows("daily bonus"), rows("daily bonus share")
if len(bonus) != 1 or share != [bonus[0] // 2]: fail(f"daily bonus rows {bonus}, share rows {share}: one share of half the bonus expected")
if texts != [f"Ekstralı günlük bonusunuz olan {bonus[0] + share[0]} çip hesabınıza yatırılmıştır."]: fail(f"the share was told as {texts}")
if rows("Ad Watched") != [100]: fail(f"ad prize rows {rows('Ad Watched')}: one of 100 expected (HAYIR pays nothing)")
if rows("gift") != [5000]: fail(f"gift rows {rows('gift')}: one of 5000 expected")
if rows("Five Star Prize"): fail("the text-only rating popup paid a prize")
answer = json.load(open(sys.argv[3], encoding="utf-8"))
print(f"bonus {bonus[0]}, share {share[0]}, the replayed share answered {answer}")
PY
# The rating prize asked for twice straight from the server: it pays once per account.
/usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$DEVICE" '{"rpc": {"id": "fiveStarPrize"}}' '{"rpc": {"id": "fiveStarPrize"}}' >"$WORK/stars.json" ||
  fail "the rating prize requests failed"
[ "$(q "SELECT GROUP_CONCAT(amount) FROM ledger WHERE reason = 'Five Star Prize'")" = 1000 ] ||
  fail "the rating prize asked twice was not paid once: $(cat "$WORK/stars.json")"
check_books "$DB"

# A client older than the server asks for: the forced update.
echo '{"min_client_version": 999999}' >"$WORK/old.json"
start_server f --config "$WORK/old.json"
cat >"$WORK/force.txt" <<'SCRIPT'
waitfor 120 Popups/Force/Popup visible
expect Popups/Force/Popup/Title text=GÜNCELLEME GEREKLİ
tap Popups/Force/Popup/OkArea/Ok
expect Popups/Force/Popup hidden
wait 1
quit
SCRIPT
client c4 --script "$WORK/force.txt" ||
  fail "the old client exited $?: $(grep -m1 automation "$WORK/c4.err" || tail -n 3 "$WORK/c4.err")"
PAGE="http://127.0.0.1:$PORT/store/details?id=com.quendel.zarvento"
grep -qxF "browser $PAGE" "$WORK/c4.out" || fail "the update button did not open the store page: $(grep browser "$WORK/c4.out")"
curl -sf "$PAGE" >/dev/null || fail "the store stand-in serves no page at $PAGE"
check_books "$WORK/f/zarvento.db"
# The special offer after a loss below half the day's first chips: a row's buy button opens the
# store stand-in's purchase dialog with the offer still open; the sale's "ÇİP SATIŞI" closes both.
echo '{"first_daily_bonus_delay": 0, "prize_multipliers": "0-0-0", "remote_settings": {"lost_ratio": 0.5}}' >"$WORK/offer.json"
start_server o --config "$WORK/offer.json"
cat >"$WORK/offer.txt" <<SCRIPT
waitfor 120 Intro hidden
$(collect_daily_bonus)
$(lose_5000_at_the_wheel)
expect Popups/Layer/SpecialOffer/Row0/PriceDiscount/NewPrice text=4.99TRY
tap Popups/Layer/SpecialOffer/Row0/PriceDiscount/BuyPrice
waitfor 10 StoreDialog/Area visible
expect Popups/Layer/SpecialOffer visible
tap StoreDialog/Area/Buy
waitfor 60 Popups/Layer/Popup/Title text=ÇİP SATIŞI
dump
tap Popups/Layer/Popup/OkArea/Ok
expect Popups/Layer/Popup hidden
expect Popups/Layer/SpecialOffer hidden
wait 1
quit
SCRIPT
client c5 --script "$WORK/offer.txt" ||
  fail "the offer run exited $?: $(grep -m1 automation "$WORK/c5.err" || tail -n 3 "$WORK/c5.err")"
/usr/bin/python3 - "$WORK/c5.out" "$WORK/o/zarvento.db" <<'PY' || exit 1
import json, sqlite3, sys
dumps = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8") if l.startswith("[")]
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
told = [n.get("text") for r in dumps[0] for n in nodes(r) if n.get("path") == "Popups/Layer/Popup/Info"]
bought = [r[0] for r in sqlite3.connect(sys.argv[2], timeout=10).execute("SELECT amount FROM ledger WHERE reason = 'purchase'")]
if len(bought) != 1: print(f"FAIL: {len(bought)} purchase credits, not 1"); sys.exit(1)
if told != [f"{bought[0]} çip hesabına yatırıldı."]: print(f"FAIL: the sale said {told}, the server credited {bought[0]}"); sys.exit(1)
PY
check_books "$WORK/o/zarvento.db"
echo "ok: the ad share paid once, the ad request answered both ways, the store from YETERSİZ ÇİP, the gift paid once, the text-only rating and the forced update led to the store page, the rating prize paid once when asked twice, the special offer bought"
