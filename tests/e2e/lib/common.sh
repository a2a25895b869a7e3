# Helpers of the end-to-end tests: a game server on a free loopback port with its data in a
# temporary folder, removed again (with every process the test started) when the test ends.
set -u
BIN=$(cd "${1:?usage: $0 BIN_DIR}" && pwd)
KEY=0123456789abcdef0123456789abcdef
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null; done
  if [ -n "${E2E_KEEP:-}" ]; then echo "kept $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# start_server NAME [flags...]: sets PORT and SERVER_PID. The server listens on a free port, or
# on SERVER_PORT when the caller sets it (a restart where the clients know the port). Its output
# is in $WORK/NAME/out and err; a start on a folder that holds an earlier start's moves those to
# out.1 and err.1 (then .2 ...) first.
start_server() {
  local dir="$WORK/$1" n=1; shift
  mkdir -p "$dir"
  if [ -e "$dir/out" ]; then
    while [ -e "$dir/out.$n" ]; do n=$((n + 1)); done
    mv "$dir/out" "$dir/out.$n"; mv "$dir/err" "$dir/err.$n"
  fi
  "$BIN/zarvento-server" --listen "127.0.0.1:${SERVER_PORT:-0}" --data-dir "$dir" --server-key "$KEY" "$@" >"$dir/out" 2>"$dir/err" &
  SERVER_PID=$!
  PIDS+=("$SERVER_PID")
  local i line
  for i in $(seq 1 100); do
    line=$(head -n 1 "$dir/out" 2>/dev/null)
    case "$line" in "listening on 127.0.0.1:"*) PORT=${line##*:}; return 0;; esac
    kill -0 "$SERVER_PID" 2>/dev/null || fail "the server exited at start: $(tail -n 3 "$dir/err")"
    sleep 0.1
  done
  fail "the server named no port within 10 s"
}

# client NAME [flags...]: a headless client of that server, its data in $WORK/NAME; waits for it.
client() {
  local name=$1; shift
  timeout 300 "$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" \
    --data-dir "$WORK/$name" --time-scale 10 "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
}

# The match lines a client printed.
match_lines() { grep -E '^match [^ ]+ (WIN|LOSE|DRAW) my=[0-9]+ opp=[0-9]+ chips=[0-9]+$' "$WORK/$1.out"; }
log_of() { cat "$WORK/$1"/Logs/*.txt 2>/dev/null; }

# throws NAME...: how many cards the clients NAME... have thrown, by their logs.
throws() { local name; for name in "$@"; do log_of "$name"; done | grep -c 'Card Clicked No : '; }

# await_throws COUNT SECONDS "PID..." NAME...: waits until the clients NAME... (their processes
# PID...) have thrown COUNT cards between them; fails when one of them ends first or the time is up.
await_throws() {
  local want=$1 seconds=$2 pids=$3 i pid name; shift 3
  for i in $(seq 1 $((seconds * 10))); do
    [ "$(throws "$@")" -ge "$want" ] && return 0
    for pid in $pids; do
      kill -0 "$pid" 2>/dev/null && continue
      fail "a client ended before throw $want: $(for name in "$@"; do tail -n 3 "$WORK/$name.err" 2>/dev/null; done)"
    done
    sleep 0.1
  done
  [ "$(throws "$@")" -ge "$want" ] || fail "throw $want did not come within $seconds s"
}

# check_books [DB] [WHEN]: every account of the server's database (the first server's by default)
# holds what the sum of its ledger rows says; a database with no account fails too, so the check
# cannot pass on an empty book. WHEN names the step in the failure message.
check_books() {
  local db=${1:-$WORK/s/zarvento.db}
  /usr/bin/python3 - "$db" <<'PY' || fail "the books do not balance${2:+ after $2} ($db)"
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], timeout=10)
rows = c.execute("SELECT a.user_id, a.chips, (SELECT COALESCE(SUM(l.amount), 0) FROM ledger l"
                 " WHERE l.user_id = a.user_id) FROM accounts a").fetchall()
if not rows: print("no account in the books"); sys.exit(1)
off = [f"{user} holds {chips} but its ledger sums to {booked}" for user, chips, booked in rows if chips != booked]
if off: print("; ".join(off)); sys.exit(1)
PY
}
