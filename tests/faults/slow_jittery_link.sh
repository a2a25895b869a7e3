#!/usr/bin/env bash
# A slow and jittery link: every chunk between a headless client and the server is held for
# DELAY_MS ± JITTER_MS (wall time, order kept) by our delaying proxy on loopback, on the HTTP
# sign-in as on the socket. The client still signs in, plays two matches against the bot to the
# end and shows the stored balance; every balance equals its ledger.
. "$(dirname "$0")/../e2e/lib/common.sh"
. "$(dirname "$0")/lib/books.sh"
DELAY_MS=${DELAY_MS:-120}
JITTER_MS=${JITTER_MS:-80}
start_server s --bot-wait 1 --bot-delay 0.15
SERVER_PORT=$PORT

/usr/bin/python3 "$(dirname "$0")/delay_proxy.py" --target "127.0.0.1:$SERVER_PORT" --delay-ms "$DELAY_MS" \
  --jitter-ms "$JITTER_MS" --seed 15 --stats "$WORK/proxy.json" >"$WORK/proxy.out" 2>"$WORK/proxy.err" &
PROXY=$!
PIDS+=("$PROXY")
for i in $(seq 1 100); do
  line=$(head -n 1 "$WORK/proxy.out" 2>/dev/null)
  case "$line" in "listening on 127.0.0.1:"*) PORT=${line##*:}; break;; esac
  kill -0 "$PROXY" 2>/dev/null || fail "the proxy exited at start: $(tail -n 3 "$WORK/proxy.err")"
  sleep 0.1
done
[ "$PORT" != "$SERVER_PORT" ] || fail "the proxy named no port within 10 s"

start=$(date +%s%N)
client c --autoplay --matches 2 --points 21 || fail "the client exited $? over the slow link: $(tail -n 3 "$WORK/c.err")"
took=$(( ($(date +%s%N) - start) / 1000000 ))
kill -TERM "$PROXY"; wait "$PROXY"
[ -s "$WORK/proxy.json" ] || fail "the proxy wrote no figures"

# The link was what the client talked through, and it was slow: the proxy carried the sign-in
# and the socket, and held its chunks as long as it was told to.
/usr/bin/python3 - "$WORK/proxy.json" "$DELAY_MS" "$JITTER_MS" <<'PY' || fail "the proxy did not slow the link: $(cat "$WORK/proxy.json")"
import json, sys
f = json.load(open(sys.argv[1])); delay, jitter = float(sys.argv[2]), float(sys.argv[3])
ok = f["connections"] >= 2 and f["chunks"] >= 100 and f["held_ms_min"] >= max(0, delay - jitter) - 5 \
    and f["held_ms_mean"] >= delay * 0.8
sys.exit(0 if ok else 1)
PY
lines=$(match_lines c)
[ "$(wc -l <<<"$lines")" = 2 ] || fail "not two finished matches: $(cat "$WORK/c.out")"
[ "$(cut -d' ' -f2 <<<"$lines" | sort -u | wc -l)" = 2 ] || fail "the two matches share an id"
books_ok "$WORK/s/zarvento.db"
user=$(log_of c | grep -oP 'Connected : \K\S+' | tail -n 1)
held=$(sqlite3 -batch -noheader "$WORK/s/zarvento.db" "SELECT chips FROM accounts WHERE user_id = '$user'")
[ "chips=$held" = "$(tail -n 1 <<<"$lines" | grep -oP 'chips=[0-9]+$')" ] || fail "the client's chips ($lines) are not the stored $held"
echo "ok: two matches over a ${DELAY_MS} ± ${JITTER_MS} ms link in ${took} ms wall; proxy $(cat "$WORK/proxy.json")"
