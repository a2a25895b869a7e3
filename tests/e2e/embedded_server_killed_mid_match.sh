#!/usr/bin/env bash
# The client's own server is killed mid-match: the client reaps it (no zombie), starts a new one
# on the same data folder, the lost-connection popup shows once and its "TAMAM" reconnects to the
# new server with the same account. The new server does not carry the cut match on: it refunds
# its stake, the reconnect finds it ended, and the player plays a new match to the end.
. "$(dirname "$0")/lib/common.sh"
C="$WORK/c"
# No --server: the client starts its embedded server.
"$BIN/zarvento" --headless --data-dir "$C" --time-scale 10 --autoplay --matches 1 --points 21 \
  >"$WORK/c.out" 2>"$WORK/c.err" &
CLIENT=$!
PIDS+=("$CLIENT")
for i in $(seq 1 600); do
  [ "$(log_of c | grep -c 'Card Clicked No : ')" -ge 3 ] && break
  kill -0 "$CLIENT" 2>/dev/null || fail "the client ended before the match was under way: $(tail -n 3 "$WORK/c.err")"
  sleep 0.1
done
[ "$(log_of c | grep -c 'Card Clicked No : ')" -ge 3 ] || fail "no throws within 60 s"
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
# The same account on the new server, its stake back.
users=$(log_of c | grep -oP 'Connected : \K\S+' | sort -u)
[ "$(wc -l <<<"$users")" = 1 ] || fail "the reconnect signed in as another account: $users"
chips=$(log_of c | grep -oP 'User Data: \{"user_data":\{.*?"chip":\K[0-9]+')
[ "$(wc -l <<<"$chips")" -ge 2 ] || fail "no login after the restart"
[ "$(sed -n 2p <<<"$chips")" = "$(sed -n 1p <<<"$chips")" ] || fail "the cut match's stake was not refunded: chips $(tr '\n' ' ' <<<"$chips")"
if log_of c | grep -qF "Game Routing To Reconnect. Id : $id"; then
  line=$(match_lines c)
  [ "$(cut -d' ' -f2 <<<"$line")" = "$id" ] || fail "the client finished another match: $line (resumed $id)"
else
  log_of c | grep -q 'Reconnect Match Ended' || fail "the reconnect neither resumed nor ended match $id"
  line=$(match_lines c)
  [ -n "$line" ] || fail "no match was played to the end after the restart"
fi
echo "ok: server $server killed and restarted; finished $line"
