#!/usr/bin/env bash
# A chip pack bought through the store stand-in, on a server that loses the first verification
# answer (its test flag): the socket closes after the credit, the player reconnects, the store
# delivers the unconfirmed purchase again, and the replayed verification is answered with the
# balance: "ÇİP SATIŞI" with the pack's chips, one ledger credit. Then, on a server whose store
# voids every purchase, a verification fails: the player is told, a "fail/" report is uploaded,
# and the interrupted-purchase marker is reported at the next login, once.
. "$(dirname "$0")/lib/common.sh"
titles() {  # the popups' titles and texts in the dumps of a client's output, one dump a line
  /usr/bin/python3 - "$1" <<'PY'
import json, sys
def nodes(n):
    yield n
    for c in n.get("children", []): yield from nodes(c)
for line in open(sys.argv[1], encoding="utf-8"):
    if not line.startswith("["): continue
    found = []
    for r in json.loads(line):
        for n in nodes(r):
            p = n.get("path", "")
            if p.startswith("Popups/Layer/") and (p.endswith("/Title") or p.endswith("/Info")): found.append((n.get("text") or "").replace("\n", " "))
    print(" | ".join(found))
PY
}

start_server s --test-drop-answer google_verify_payment
cat >"$WORK/buy.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/TopBar/StoreButton
waitfor 30 Store visible
waitfor 30 Store/Buy50K/Buy/Label text=19.99TRY
tap Store/Buy50K/Buy
waitfor 10 StoreDialog/Area visible
tap StoreDialog/Area/Buy
waitfor 60 Popups/Layer/Popup/Title text=UYARI
dump
tap Popups/Layer/Popup/OkArea/Ok
waitfor 60 Popups/Layer/Popup/Title text=BİLGİLENDİRME
wait 20
dump
quit
EOF2
client c --script "$WORK/buy.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
mapfile -t seen < <(titles "$WORK/c.out")
[ "${#seen[@]}" = 2 ] || fail "${#seen[@]} scene dumps, not 2"
grep -q "Bağlantın koptu" <<<"${seen[0]}" || fail "the lost answer did not end in the lost-connection popup: ${seen[0]}"
grep -q "ÇİP SATIŞI | 50000 çip hesabına yatırıldı\." <<<"${seen[1]}" || fail "no chip sale after the replay: ${seen[1]}"
# The marker written before the lost verification is reported at the reconnection's login.
grep -q "Satın alma esnasında hata oluştu" <<<"${seen[1]}" || fail "the interrupted purchase was not reported: ${seen[1]}"
grep -q "rpc google_verify_payment served, its answer lost (test flag)" "$WORK/s/err" || fail "the server did not lose the answer"
[ "$(grep -c 'credited before' "$WORK/s/err")" = 1 ] || fail "the replay was not answered as credited before: $(grep purchase "$WORK/s/err")"

DB="$WORK/s/zarvento.db"
q() { sqlite3 -batch -noheader "$DB" "$1"; }
[ "$(q "SELECT COUNT(*) FROM ledger WHERE reason = 'purchase'")" = 1 ] || fail "not one purchase credit: $(q "SELECT * FROM ledger")"
[ "$(q "SELECT amount FROM ledger WHERE reason = 'purchase'")" = 50000 ] || fail "the credit is not the pack's 50000"
token=$(q "SELECT purchase_token FROM store_purchases")
[ -n "$token" ] || fail "the store recorded no purchase"
log_of c | grep -qF "$token" && fail "the purchase token is in the client's log"
log_of c | grep -q "Receipt : " || fail "no receipt line in the log"
[ "$(q "SELECT COUNT(*) FROM storage_objects WHERE path LIKE 'buys/%'")" -ge 1 ] || fail "no purchase report in buys/"
q "SELECT content FROM storage_objects" | grep -qF "$token" && fail "a problem report carries the purchase token"
check_books "$DB"

start_server v --test-void-purchases
cat >"$WORK/void.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/TopBar/StoreButton
waitfor 30 Store/Buy50K/Buy/Label text=19.99TRY
tap Store/Buy50K/Buy
waitfor 10 StoreDialog/Area visible
tap StoreDialog/Area/Buy
waitfor 30 Popups/Layer/Popup visible
wait 2
dump
quit
EOF2
cat >"$WORK/login.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 3
dump
quit
EOF2
client d --script "$WORK/void.txt" || fail "the client exited $?: $(tail -n 3 "$WORK/d.err")"
client d --script "$WORK/login.txt" || fail "the second run exited $?"
client d --script "$WORK/login.txt" || fail "the third run exited $?"
mapfile -t seen < <(titles "$WORK/d.out")
# Each run writes its own output: d.out holds the last one; the log holds every run.
grep -q "Satın alma esnasında hata oluştu" <<<"${seen[*]}" && fail "the third login reported the purchase again: ${seen[*]}"
[ "$(log_of d | grep -c 'Buy receipt : 50000')" = 1 ] || fail "the marker was reported $(log_of d | grep -c 'Buy receipt : 50000') times, not once"
log_of d | grep -q "Server info popup showing" || fail "the failure was not shown"
V="$WORK/v/zarvento.db"
[ "$(sqlite3 -batch -noheader "$V" "SELECT COUNT(*) FROM ledger WHERE reason = 'purchase'")" = 0 ] || fail "a voided purchase was credited"
[ "$(sqlite3 -batch -noheader "$V" "SELECT COUNT(*) FROM storage_objects WHERE path LIKE 'fail/%'")" -ge 2 ] ||
  fail "no failed-purchase reports in fail/ (the failure and the login's report)"
check_books "$V"
echo "ok: a pack bought with its answer lost is credited once and shown after the replay; a voided one is reported once"
