#!/usr/bin/env bash
# The client's own server is killed mid-match: the client reaps it (no zombie), starts a new one
# on the same data folder, the lost-connection popup shows once and its "TAMAM" reconnects to the
# new server with the same account. The new server carries the cut match on: the client rejoins
# it and plays it to the end, its stake taken once and settled once, every balance equal to its
# ledger.
. "$(dirname "$0")/lib/common.sh"
C="$WORK/c"
# No --server: the client starts its embedded server.
"$BIN/zarvento" --headless --data-dir "$C" --time-scale 10 --autoplay --matches 1 --points 21 \
  >"$WORK/c.out" 2>"$WORK/c.err" &
CLIENT=$!
PIDS+=("$CLIENT")
await_throws 3 60 "$CLIENT" c
server=$(log_of c | grep -oP 'Embedded server started\. Address : \S+ Pid : \K[0-9]+' | head -n 1)
[ -n "$server" ] || fail "the client logged no embedded server pid"
id=$(log_of c | grep -oP 'Game Routing To Bot\. Id : \K\S+' | tail -n 1)
[ -n "$id" ] || fail "the client joined no bot match"
kill -KILL "$server"

for i in $(seq 1 300); do
  log_of c | grep -q 'Embedded server restarted\.' && break
  sleep 0.1
done
log_of c | grep -q 'Embedded server exited\. Cause : signal 9' || fail "the client did not notice its server's death"
log_of c | grep -q 'Embedded server restarted\.' || fail "the client started no new server within 30 s"
# Reaped: the dead server is no zombie (a zombie keeps its /proc entry).
[ -e "/proc/$server" ] && fail "the killed server $server is left as $(ps -o stat= -p "$server")"

timeout 300 tail --pid="$CLIENT" -f /dev/null
wait "$CLIENT"
rc=$?
[ $rc = 0 ] || fail "the client exited $rc: $(tail -n 3 "$WORK/c.err")"
log_of c | grep -q 'Disconnect popup showing\.' || fail "the loss showed no popup"
[ "$(log_of c | grep -c 'Disconnect popup showing\.')" = 1 ] || fail "the popup showed $(log_of c | grep -c 'Disconnect popup showing\.') times for one loss"
log_of c | grep -q 'DISCONNECT accept\.' || fail "nobody tapped the popup's button"
# The same account on the new server, its stake still in the resumed match.
users=$(log_of c | grep -oP 'Connected : \K\S+' | sort -u)
[ "$(wc -l <<<"$users")" = 1 ] || fail "the reconnect signed in as another account: $users"
chips=$(log_of c | grep -oP 'User Data: \{"user_data":\{.*?"chip":\K[0-9]+')
[ "$(wc -l <<<"$chips")" -ge 2 ] || fail "no login after the restart"
log_of c | grep -q 'Reconnect Match Ended' && fail "the new server lost the cut match $id"
log_of c | grep -qF "Game Routing To Reconnect. Id : $id" || fail "the client did not rejoin match $id"
line=$(match_lines c)
[ "$(wc -l <<<"$line")" = 1 ] || fail "not one finished match: $line"
[ "$(cut -d' ' -f2 <<<"$line")" = "$id" ] || fail "the client finished another match: $line (resumed $id)"

# Chips moved once: the stake at the start, the settlement at the end; every balance is the sum
# of its ledger and the client's last figure is the stored one.
DB="$C/server/zarvento.db"
[ -f "$DB" ] || fail "no server database at $DB"
q() { sqlite3 -batch -noheader "$DB" "$1"; }
user=$(head -n 1 <<<"$users")
[ "$(q "SELECT state FROM match_money WHERE match_id = '$id'")" = over ] || fail "match $id is not settled: $(q "SELECT * FROM match_money WHERE match_id = '$id'")"
[ "$(q "SELECT COUNT(*) FROM ledger WHERE ref = '$id' AND reason = 'stake'")" = 1 ] || fail "the stake of $id was not taken once"
# Settled once, as its result says: a win pays the prize, a loss pays nothing, and a draw gives
# the stake back (the settlement of a draw is its refund). A refund after any other result would
# be the restart refunding a match it should have resumed.
result=$(cut -d' ' -f3 <<<"$line")
settled="$(q "SELECT COUNT(*) FROM ledger WHERE ref = '$id' AND reason = 'prize'")/$(q "SELECT COUNT(*) FROM ledger WHERE ref = '$id' AND reason = 'refund'")"
case "$result/$settled" in
  WIN/1/0|LOSE/0/0|DRAW/0/1) ;;
  *) fail "match $id ($result) was not settled once as its result says (prizes/refunds $settled): $(q "SELECT user_id, reason, amount FROM ledger WHERE ref = '$id'")" ;;
esac
[ "$(q "SELECT COUNT(*) FROM match_states")" = 0 ] || fail "a finished match left its saved state"
check_books "$DB"
[ "chips=$(q "SELECT chips FROM accounts WHERE user_id = '$user'")" = "$(grep -oP 'chips=[0-9]+$' <<<"$line")" ] ||
  fail "the client's chips ($line) are not the stored balance"
echo "ok: server $server killed and restarted; resumed and finished $line"
