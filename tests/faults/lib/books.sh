# The server's books after a fault test: every balance is the sum of its ledger rows, every
# match whose stake was taken is settled (or still saved to be resumed, when allowed), no stake
# was taken twice and no match paid twice. Sourced after tests/e2e/lib/common.sh.

# books_ok DB [open]: fails the test on the first break. With "open", a match may still be under
# way (its state saved); without, every match is over. Each balance against its ledger is
# check_books' part; this adds what a fault could break besides.
books_ok() {
  local db=$1 open=${2:-}
  [ -f "$db" ] || fail "no server database at $db"
  check_books "$db"
  /usr/bin/python3 - "$db" "$open" <<'PY' || fail "the books of $db do not hold"
import sqlite3, sys
db, allow_open = sys.argv[1], sys.argv[2] == "open"
c = sqlite3.connect(db)
bad = False
def broken(why):
    global bad
    print(f"books: {why}")
    bad = True
for user, chips in c.execute("SELECT user_id, chips FROM accounts WHERE chips < 0"):
    broken(f"{user} holds {chips}")
for ref, user, n in c.execute(
        "SELECT ref, user_id, COUNT(*) FROM ledger WHERE reason = 'stake' GROUP BY ref, user_id HAVING COUNT(*) > 1"):
    broken(f"{user} staked {n} times in {ref}")
for ref, n in c.execute("SELECT ref, COUNT(*) FROM ledger WHERE reason = 'prize' GROUP BY ref HAVING COUNT(*) > 1"):
    broken(f"{ref} paid {n} prizes")
for ref, n in c.execute(
        "SELECT ref, COUNT(*) FROM ledger WHERE reason = 'prize' AND ref IN (SELECT ref FROM ledger WHERE reason = 'refund')"):
    if n: broken(f"{ref} both paid a prize and refunded")
states = dict(c.execute("SELECT match_id, state FROM match_money"))
for match, state in states.items():
    if state != "over" and not allow_open: broken(f"match {match} is left {state}")
has_saved = c.execute("SELECT COUNT(*) FROM sqlite_master WHERE name = 'match_states'").fetchone()[0]
saved = [m for (m,) in c.execute("SELECT match_id FROM match_states")] if has_saved else []
if saved and not allow_open: broken(f"finished matches left their saved state: {saved}")
if c.execute("PRAGMA integrity_check").fetchone()[0] != "ok": broken("the database fails its integrity check")
sys.exit(1 if bad else 0)
PY
}
