#!/usr/bin/env bash
# Two clients searching at once are matched with each other (the bot waits long) and agree on
# the result of the one match they played.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05
client a --autoplay --matches 1 --points 21 &
A=$!
client b --autoplay --matches 1 --points 21 &
B=$!
wait $A || fail "client a exited $?: $(tail -n 3 "$WORK/a.err")"
wait $B || fail "client b exited $?: $(tail -n 3 "$WORK/b.err")"
la=$(match_lines a); lb=$(match_lines b)
[ -n "$la" ] && [ -n "$lb" ] || fail "both clients must finish a match"
[ "$(cut -d' ' -f2 <<<"$la")" = "$(cut -d' ' -f2 <<<"$lb")" ] || fail "different matches: $la / $lb"
case "$(cut -d' ' -f3 <<<"$la")/$(cut -d' ' -f3 <<<"$lb")" in
  WIN/LOSE|LOSE/WIN|DRAW/DRAW) ;;
  *) fail "the clients disagree: $la / $lb" ;;
esac

# The server's books: one stake from each player and one prize to the winner (one refund each on a
# draw), and each account holds what its ledger adds up to and what its client showed at the end.
id=$(cut -d' ' -f2 <<<"$la")
chips_a=$(grep -oP 'chips=\K[0-9]+' <<<"$la"); chips_b=$(grep -oP 'chips=\K[0-9]+' <<<"$lb")
/usr/bin/python3 - "$WORK/s/zarvento.db" "$id" "$(cut -d' ' -f3 <<<"$la")" "$chips_a" "$chips_b" <<'PY' || exit 1
import sqlite3, sys
db, match, result_a, chips_a, chips_b = sys.argv[1:]
c = sqlite3.connect(db)
rows = c.execute("SELECT user_id, reason, amount FROM ledger WHERE ref = ? ORDER BY id", (match,)).fetchall()
stakes = [r for r in rows if r[1] == "stake"]
prizes = [r for r in rows if r[1] == "prize"]
refunds = [r for r in rows if r[1] == "refund"]
def fail(why):
    print(f"FAIL: {why}: {rows}"); sys.exit(1)
if len(stakes) != 2 or len({r[0] for r in stakes}) != 2: fail("not one stake from each player")
if result_a == "DRAW":
    if prizes or len(refunds) != 2: fail("a draw gives each stake back once and no prize")
elif len(prizes) != 1 or refunds: fail("not exactly one prize")
held = sorted(c.execute("SELECT chips FROM accounts WHERE user_id IN (?, ?)", (stakes[0][0], stakes[1][0])).fetchall())
if sorted([(int(chips_a),), (int(chips_b),)]) != held: fail(f"the clients showed {chips_a} and {chips_b}, the accounts hold {held}")
PY
check_books
echo "ok: $la / $lb"
