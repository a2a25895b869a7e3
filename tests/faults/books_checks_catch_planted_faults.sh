#!/usr/bin/env bash
# The books checks every flow ends with, on copies of a real server database with one fault
# planted in each: the untouched books pass; a balance off its ledger, an empty book, a match left
# unsettled and a match both paid and refunded each fail the check that guards against it.
. "$(dirname "$0")/../e2e/lib/common.sh"
. "$(dirname "$0")/lib/books.sh"
LIB="$(cd "$(dirname "$0")/../e2e/lib" && pwd)"
ws() { /usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$@"; }
start_server s
A=$(ws device-books-a01 --whoami) && B=$(ws device-books-b01 --whoami) || fail "device sign-in failed"
kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null

# plant NAME SQL: a copy of the server's database as $WORK/NAME.db with SQL run on it.
plant() {
  /usr/bin/python3 - "$WORK/s/zarvento.db" "$WORK/$1.db" "$2" <<'PY' || fail "could not plant $1"
import sqlite3, sys
src, dst, sql = sys.argv[1:]
out = sqlite3.connect(dst)
sqlite3.connect(src).backup(out)
out.executescript(sql)
out.commit()
PY
}
# passes CHECK...: the check (run apart, so its failure ends only itself) holds.
passes() { ("$@") >"$WORK/check.out" 2>&1 || fail "$* failed on sound books: $(cat "$WORK/check.out")"; }
# catches WHY CHECK...: the check fails.
catches() {
  local why=$1; shift
  ("$@") >"$WORK/check.out" 2>&1 && fail "$* passed on books with $why"
  grep -q "FAIL" "$WORK/check.out" || fail "$* failed on books with $why without saying why: $(cat "$WORK/check.out")"
}

plant sound ""
passes check_books "$WORK/sound.db"
passes books_ok "$WORK/sound.db"

plant off "UPDATE accounts SET chips = chips + 1 WHERE user_id = '$A'"
catches "a balance one chip off its ledger" check_books "$WORK/off.db"
catches "a balance one chip off its ledger" books_ok "$WORK/off.db"
grep -q "$A holds" "$WORK/check.out" || fail "the failure does not name the account: $(cat "$WORK/check.out")"

plant empty "DELETE FROM devices; DELETE FROM sessions; DELETE FROM accounts; DELETE FROM ledger"
catches "no account" check_books "$WORK/empty.db"

# A match whose stakes were taken and that was never settled: the books balance, the match is open.
plant open "UPDATE accounts SET chips = chips - 100 WHERE user_id IN ('$A', '$B');
  INSERT INTO ledger (user_id, amount, balance, reason, ref, time)
    SELECT user_id, -100, chips, 'stake', 'm-open', 1 FROM accounts WHERE user_id IN ('$A', '$B');
  INSERT INTO match_money (match_id, stake, state, start_time) VALUES ('m-open', 100, 'running', 1)"
passes check_books "$WORK/open.db"
catches "a match left unsettled" books_ok "$WORK/open.db"
passes books_ok "$WORK/open.db" open

# The same match paid to A and refunded to B.
plant twice "UPDATE accounts SET chips = chips - 100 WHERE user_id IN ('$A', '$B');
  UPDATE accounts SET chips = chips + 200 WHERE user_id = '$A';
  UPDATE accounts SET chips = chips + 100 WHERE user_id = '$B';
  INSERT INTO ledger (user_id, amount, balance, reason, ref, time)
    SELECT user_id, -100, chips, 'stake', 'm-twice', 1 FROM accounts WHERE user_id IN ('$A', '$B');
  INSERT INTO ledger (user_id, amount, balance, reason, ref, time) VALUES ('$A', 200, 0, 'prize', 'm-twice', 2);
  INSERT INTO ledger (user_id, amount, balance, reason, ref, time) VALUES ('$B', 100, 0, 'refund', 'm-twice', 2);
  INSERT INTO match_money (match_id, stake, state, start_time, end_time) VALUES ('m-twice', 100, 'over', 1, 2)"
passes check_books "$WORK/twice.db"
catches "a match both paid and refunded" books_ok "$WORK/twice.db"
grep -q "m-twice both paid a prize and refunded" "$WORK/check.out" || fail "the failure does not say the match was paid and refunded: $(cat "$WORK/check.out")"

echo "ok: sound books pass; a balance off its ledger, an empty book, an unsettled match and a match paid and refunded are each caught"
