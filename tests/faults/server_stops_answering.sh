#!/usr/bin/env bash
# A server that stops answering mid-match (SIGSTOP: its sockets stay open, the kernel still
# takes what the client sends, nothing comes back) is noticed by the client's heartbeat alone:
# unanswered online-count requests close the socket and the lost-connection popup shows once.
# When the server answers again (SIGCONT) the popup's "TAMAM" reconnects with the same account,
# the client rejoins the match and plays it to the end; every balance equals its ledger.
. "$(dirname "$0")/../e2e/lib/common.sh"
. "$(dirname "$0")/lib/books.sh"
# A stopped process takes no SIGTERM: let it go on before the cleanup ends it.
trap 'kill -CONT "$SERVER_PID" 2>/dev/null; cleanup' EXIT
# The client's game clock at 4 times the wall clock (not the usual 10): the popup's connection
# try below gives up after 10 game seconds, and that must be wall time enough for this script to
# see the popup and let the server go on, under a sanitizer on a loaded machine too. The bot
# throws 1.5 game seconds after the last throw, as at the usual pace.
SCALE=4
start_server s --bot-wait 1 --bot-delay 0.375
timeout 300 "$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" --data-dir "$WORK/c" \
  --time-scale "$SCALE" --autoplay --matches 1 --points 21 >"$WORK/c.out" 2>"$WORK/c.err" &
CLIENT=$!
PIDS+=("$CLIENT")
await_throws 3 60 "$CLIENT" c
id=$(log_of c | grep -oP 'Game Routing To Bot\. Id : \K\S+' | tail -n 1)
[ -n "$id" ] || fail "the client joined no bot match"
kill -STOP "$SERVER_PID"
stopped_at=$(throws c)

# The heartbeat runs on the game clock (10 s a beat, three unanswered): about ten wall seconds
# at $SCALE. The popup's "TAMAM" is tapped at once and its connection try gives up after 10 game
# seconds, 10/$SCALE wall seconds: the server is let go on as soon as the popup shows.
for i in $(seq 1 3000); do
  log_of c | grep -q 'Disconnect popup showing\.' && break
  kill -0 "$CLIENT" 2>/dev/null || fail "the client ended while the server was stopped: $(tail -n 3 "$WORK/c.err")"
  sleep 0.02
done
log_of c | grep -q 'Disconnect popup showing\.' || fail "the client did not notice a silent server within 60 s"
kill -CONT "$SERVER_PID"

timeout 300 tail --pid="$CLIENT" -f /dev/null
wait "$CLIENT"
rc=$?
[ $rc = 0 ] || fail "the client exited $rc: $(tail -n 3 "$WORK/c.err")"
[ "$(log_of c | grep -c 'Disconnect popup showing\.')" = 1 ] ||
  fail "the popup showed $(log_of c | grep -c 'Disconnect popup showing\.') times for one silence"
log_of c | grep -q 'DISCONNECT accept\.' || fail "nobody tapped the popup's button"
users=$(log_of c | grep -oP 'Connected : \K\S+')
[ "$(wc -l <<<"$users")" -ge 2 ] || fail "the client did not sign in again: $users"
[ "$(sort -u <<<"$users" | wc -l)" = 1 ] || fail "the reconnect signed in as another account: $users"
log_of c | grep -qF "Game Routing To Reconnect. Id : $id" || fail "the client did not rejoin match $id"
line=$(match_lines c)
[ "$(wc -l <<<"$line")" = 1 ] && [ "$(cut -d' ' -f2 <<<"$line")" = "$id" ] || fail "match $id was not finished: $line"
books_ok "$WORK/s/zarvento.db"
echo "ok: silence noticed after $stopped_at throws; rejoined and finished $line"
