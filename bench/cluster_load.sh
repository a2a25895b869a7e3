#!/usr/bin/env bash
# Two cluster nodes of 2 cores each behind HAProxy against one node of 2 cores, side by side in
# one run, with bench-server_load as the players. Both on a throwaway PostgreSQL (one node alone
# is today's server on PostgreSQL; the cluster adds a throwaway Redis). Cores: the single node
# and the first cluster node on 0-1, the second node on 2-3, HAProxy on HAPROXY_CPUS (default 4),
# Redis and PostgreSQL unpinned, the generator on GEN_CPUS (default 6-9).
#
#   bash bench/cluster_load.sh [BIN_DIR] [bench-server_load flags...]
#   e.g. bash bench/cluster_load.sh build/bin --sockets 2000 --concurrent 400 --think 0 --seconds 20 --threads 4
# The flags go to both runs; --bot-share, --think and --concurrent must match what the nodes are
# started with, so they are read here too.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build/bin}" && pwd); shift || true
ARGS=("$@")
GEN_CPUS=${GEN_CPUS:-6-9}
concurrent=2000 think=1 share=0.5 botwait=
for ((i = 0; i < ${#ARGS[@]}; i++)); do
  case "${ARGS[$i]}" in
    --concurrent) concurrent=${ARGS[$((i + 1))]} ;;
    --think) think=${ARGS[$((i + 1))]} ;;
    --bot-share) share=${ARGS[$((i + 1))]} ;;
    --bot-wait) botwait=${ARGS[$((i + 1))]} ;;
  esac
done
# The bench's own default: the think time, at least 0.05 s.
[ -n "$botwait" ] || botwait=$(python3 -c "print(max(0.05, $think))")
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  bash "$ROOT/tests/server/redis.sh" stop "$WORK/redis" || true
  bash "$ROOT/tests/server/postgres.sh" stop "$WORK/pg" || true
  rm -rf "$WORK"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

bash "$ROOT/tests/server/postgres.sh" start "$WORK/pg" >/dev/null
bash "$ROOT/tests/server/redis.sh" start "$WORK/redis" >/dev/null
DB=$(cat "$WORK/pg/uri")
export ZARVENTO_REDIS_PASSWORD
ZARVENTO_REDIS_PASSWORD=$(cat "$WORK/redis/password")

# The rooms the bench's server would have: room 0 for the tables, one per bot searcher.
bots=$(python3 -c "print(int($concurrent * $share + 0.5))")
python3 -c "
import json
print(json.dumps({'rooms': [{'name': 'Oda%d' % i, 'min': 100, 'max': 1000} for i in range($bots + 1)]}))" >"$WORK/config.json"
FLAGS=(--config "$WORK/config.json" --server-key defaultkey --database "$DB" --idle-exit 0
  --bot-wait "$botwait" --bot-delay "$think" --start-grace 0 --round-grace 0 --turn-time 30
  --accounts-per-address 0 --max-connections-per-address 0 --max-unauthenticated 0)
if python3 -c "import sys; sys.exit(0 if $think < 0.1 else 1)"; then FLAGS+=(--request-rate 0); fi

start_node() {  # start_node NAME CPUS [flags...]: sets NODE_PORT
  local name=$1 cpus=$2; shift 2
  NODE_PORT=$(free_port)
  mkdir -p "$WORK/$name"
  taskset -c "$cpus" "$BIN/zarvento-server" --listen "127.0.0.1:$NODE_PORT" --data-dir "$WORK/$name" "${FLAGS[@]}" "$@" \
    >"$WORK/$name/out" 2>"$WORK/$name/err" &
  PIDS+=("$!")
  for i in $(seq 1 100); do grep -q '^listening on ' "$WORK/$name/out" 2>/dev/null && return 0; sleep 0.1; done
  echo "node $name did not start: $(tail -n 3 "$WORK/$name/err")" >&2
  exit 1
}
run_bench() {  # run_bench LABEL PORT
  echo "== $1"
  taskset -c "$GEN_CPUS" "$BIN/bench-server_load" --port "$2" "${ARGS[@]}"
}

start_node single 0,1
run_bench "one node, 2 cores (0-1), PostgreSQL" "$NODE_PORT"
kill "${PIDS[-1]}"; wait "${PIDS[-1]}" 2>/dev/null || true

BUS=$(cat "$WORK/redis/uri")
start_node n1 0,1 --cluster "$BUS" --node-name n1; P1=$NODE_PORT
start_node n2 2,3 --cluster "$BUS" --node-name n2; P2=$NODE_PORT
LB=$(free_port)
ZARVENTO_LB_BIND="127.0.0.1:$LB" ZARVENTO_NODE1="127.0.0.1:$P1" ZARVENTO_NODE2="127.0.0.1:$P2" \
  taskset -c "${HAPROXY_CPUS:-4}" haproxy -db -f "$ROOT/deploy/haproxy.cfg" >"$WORK/haproxy.log" 2>&1 &
PIDS+=("$!")
for i in $(seq 1 100); do curl -fs "http://127.0.0.1:$LB/v1/health" >/dev/null 2>&1 && break; sleep 0.1; done
run_bench "two cluster nodes, 2 cores each (0-1, 2-3), behind HAProxy (4), PostgreSQL + Redis" "$LB"
