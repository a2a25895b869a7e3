#!/usr/bin/env bash
# Two nodes of a cluster behind HAProxy (deploy/haproxy.cfg), on a throwaway PostgreSQL and a
# throwaway Redis: players on different nodes see each other's presence, become friends and
# write to each other; two clients on different nodes are matched and play to the end; then the
# node of a running match is killed, the other node resumes the match and the clients, back
# through the balancer, play it to the end. Every balance equals its ledger afterwards.
. "$(dirname "$0")/lib/common.sh"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
for tool in redis-server redis-cli haproxy psql; do
  command -v "$tool" >/dev/null || fail "$tool is missing: run scripts/deps.sh"
done
free_port() { python3 "$ROOT/tests/server/free_port.py"; }

bash "$ROOT/tests/server/postgres.sh" start "$WORK/pg" >/dev/null || fail "no PostgreSQL"
bash "$ROOT/tests/server/redis.sh" start "$WORK/redis" >/dev/null || fail "no Redis"
stop_engines() {
  bash "$ROOT/tests/server/redis.sh" stop "$WORK/redis"
  bash "$ROOT/tests/server/postgres.sh" stop "$WORK/pg"
}
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done; stop_engines; cleanup' EXIT
DB=$(cat "$WORK/pg/uri")
BUS=$(cat "$WORK/redis/uri")
RPORT=${BUS##*:}
export ZARVENTO_REDIS_PASSWORD REDISCLI_AUTH
ZARVENTO_REDIS_PASSWORD=$(cat "$WORK/redis/password")
REDISCLI_AUTH=$ZARVENTO_REDIS_PASSWORD
redis() { redis-cli -p "$RPORT" "$@"; }
sql() { psql "$DB" -XAtq -c "$1"; }

# node NAME: a node of the cluster on a port the kernel picks (its first line names it); sets
# PORT_<NAME> and PID_<NAME>.
node() {
  local name=$1 port=""
  mkdir -p "$WORK/$name"
  "$BIN/zarvento-server" --listen "127.0.0.1:0" --data-dir "$WORK/$name" --server-key "$KEY" \
    --database "$DB" --cluster "$BUS" --node-name "$name" --bot-wait 300 --bot-delay 0.05 --idle-exit 0 \
    >"$WORK/$name/out" 2>"$WORK/$name/err" &
  local pid=$!
  PIDS+=("$pid")
  for i in $(seq 1 100); do
    port=$(grep -m1 -oP '^listening on 127\.0\.0\.1:\K[0-9]+$' "$WORK/$name/out" 2>/dev/null) && break
    kill -0 "$pid" 2>/dev/null || fail "node $name exited at start: $(tail -n 3 "$WORK/$name/err")"
    sleep 0.1
  done
  [ -n "$port" ] || fail "node $name named no port within 10 s: $(head -n 1 "$WORK/$name/out")"
  printf -v "PORT_$name" '%s' "$port"
  printf -v "PID_$name" '%s' "$pid"
}
node n1
node n2

LB=$(free_port)
ZARVENTO_LB_BIND="127.0.0.1:$LB" ZARVENTO_NODE1="127.0.0.1:$PORT_n1" ZARVENTO_NODE2="127.0.0.1:$PORT_n2" \
  haproxy -db -f "$ROOT/deploy/haproxy.cfg" >"$WORK/haproxy.log" 2>&1 &
PIDS+=("$!")
for i in $(seq 1 100); do
  curl -fs "http://127.0.0.1:$LB/v1/health" >/dev/null 2>&1 && break
  sleep 0.1
done
curl -fs "http://127.0.0.1:$LB/v1/health" >/dev/null || fail "the balancer passes no health check: $(tail -n 5 "$WORK/haproxy.log")"
PORT=$LB  # the clients reach the cluster through the balancer

# Presence, friendship and chat between a player on each node.
python3 "$ROOT/tests/e2e/lib/cluster_social.py" "$KEY" "$PORT_n1" "$PORT_n2" >"$WORK/social.out" 2>&1 ||
  fail "across nodes: $(tail -n 3 "$WORK/social.out")"
cat "$WORK/social.out" | grep '^ok:'

# The node that holds a player's socket (its presence in Redis).
node_of_sockets() { redis HVALS zarvento:presence | grep -oP '"node":"\K[^"]+' | sort | tr '\n' ' '; }
wait_sockets() {  # wait_sockets COUNT
  for i in $(seq 1 300); do
    [ "$(redis HLEN zarvento:presence)" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "$1 sockets did not reach the cluster within 30 s"
}

# A client of the cluster in the background; its pid in CLIENT_PID.
client_bg() {
  local name=$1; shift
  timeout 300 "$BIN/zarvento" --headless --server "http://127.0.0.1:$LB" --server-key "$KEY" \
    --data-dir "$WORK/$name" --time-scale 10 "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  CLIENT_PID=$!
  PIDS+=("$CLIENT_PID")
}
no_sockets() {
  for i in $(seq 1 100); do [ "$(redis HLEN zarvento:presence)" = 0 ] && return 0; sleep 0.1; done
  fail "presences left after the clients went: $(redis HGETALL zarvento:presence)"
}
# Two clients, one on each node: the balancer hands the second socket to the node with fewer.
pair() {
  local first=$1 second=$2
  no_sockets
  client_bg "$first" --autoplay --matches 1 --points 21; PA=$CLIENT_PID
  wait_sockets 1
  client_bg "$second" --autoplay --matches 1 --points 21; PB=$CLIENT_PID
  wait_sockets 2
  [ "$(node_of_sockets)" = "n1 n2 " ] || fail "the two clients are not on different nodes: $(node_of_sockets)"
}
agree() {  # agree A B: both finished the same match and agree on its result; prints the match id
  local la lb
  la=$(match_lines "$1"); lb=$(match_lines "$2")
  [ -n "$la" ] && [ -n "$lb" ] || fail "both clients must finish a match: '$la' / '$lb'"
  [ "$(cut -d' ' -f2 <<<"$la")" = "$(cut -d' ' -f2 <<<"$lb")" ] || fail "different matches: $la / $lb"
  case "$(cut -d' ' -f3 <<<"$la")/$(cut -d' ' -f3 <<<"$lb")" in
    WIN/LOSE|LOSE/WIN|DRAW/DRAW) ;;
    *) fail "the clients disagree: $la / $lb" ;;
  esac
  cut -d' ' -f2 <<<"$la"
}

pair a b
wait $PA || fail "client a exited $?: $(tail -n 3 "$WORK/a.err")"
wait $PB || fail "client b exited $?: $(tail -n 3 "$WORK/b.err")"
first=$(agree a b)
echo "ok: clients on different nodes played match $first to the end"

# Again, and the node of the match dies under it.
pair c d
for i in $(seq 1 600); do
  [ "$(log_of c | grep -c 'Card Clicked No : ')" -ge 3 ] && [ "$(log_of d | grep -c 'Card Clicked No : ')" -ge 3 ] && break
  kill -0 "$PA" 2>/dev/null && kill -0 "$PB" 2>/dev/null || fail "a client ended before the match was under way"
  sleep 0.1
done
running=$(sql "SELECT match_id FROM match_money WHERE state = 'running'")
[ "$(wc -w <<<"$running")" = 1 ] || fail "not one running match: '$running'"
home=$(redis GET "zarvento:match:$running")
case "$home" in n1) victim=$PID_n1; survivor=n2 ;; n2) victim=$PID_n2; survivor=n1 ;; *) fail "match $running has no node: '$home'" ;; esac
kill -KILL "$victim"
wait "$victim" 2>/dev/null
echo "ok: killed node $home under match $running"
wait $PA || fail "client c exited $?: $(tail -n 3 "$WORK/c.err")"
wait $PB || fail "client d exited $?: $(tail -n 3 "$WORK/d.err")"
second=$(agree c d)
[ "$second" = "$running" ] || fail "the clients finished match $second, not the cut match $running"
grep -q "took over node $home: resumed 1 matches" "$WORK/$survivor/err" || fail "node $survivor did not resume the match: $(tail -n 5 "$WORK/$survivor/err")"
log_of c | grep -qF "Game Routing To Reconnect. Id : $running" || log_of d | grep -qF "Game Routing To Reconnect. Id : $running" ||
  fail "no client rejoined the cut match"
echo "ok: node $survivor resumed match $running and the clients finished it"

# The books: each match took one stake from each player and was settled once; nothing runs on;
# every balance equals its ledger.
for id in "$first" "$running"; do
  [ "$(sql "SELECT count(*) FROM ledger WHERE ref = '$id' AND reason = 'stake'")" = 2 ] || fail "match $id: not two stakes"
  settled=$(sql "SELECT count(*) FROM ledger WHERE ref = '$id' AND reason IN ('prize', 'refund')")
  [ "$settled" = 1 ] || [ "$settled" = 2 ] || fail "match $id settled $settled times: $(sql "SELECT user_id, reason, amount FROM ledger WHERE ref = '$id'")"
done
[ "$(sql "SELECT count(*) FROM match_money WHERE state = 'running'")" = 0 ] || fail "a match is still running"
off=$(sql "SELECT a.user_id, a.chips, COALESCE(SUM(l.amount), 0) FROM accounts a LEFT JOIN ledger l ON l.user_id = a.user_id
           GROUP BY a.user_id, a.chips HAVING a.chips <> COALESCE(SUM(l.amount), 0)")
[ -z "$off" ] || fail "balances that differ from their ledgers: $off"
echo "ok: $(sql "SELECT count(*) FROM accounts") balances equal their ledgers"
