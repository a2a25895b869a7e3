#!/usr/bin/env bash
# CLIENTS headless clients (50 unless told) sign in to one server at once, each as a new account
# from the same loopback address, and each plays MATCHES bot matches to the end. Every client
# finishes its matches, each bot match has its one client, the server stays up, every balance
# equals its ledger and each client's last figure is its stored balance.
. "$(dirname "$0")/../e2e/lib/common.sh"
. "$(dirname "$0")/lib/books.sh"
CLIENTS=${CLIENTS:-50}
MATCHES=${MATCHES:-1}
# A room of its own for each client, so no two meet in a search and every search becomes a bot
# match when the bot's wait is over.
/usr/bin/python3 - "$CLIENTS" >"$WORK/rooms.json" <<'PY'
import json, sys
print(json.dumps({"rooms": [{"name": f"Oda{n}", "min": 1000, "max": 10000} for n in range(1, int(sys.argv[1]) + 1)]}))
PY
# All the clients come from 127.0.0.1: the per-address limits on accounts and connections are
# for strangers, not for this one machine.
start_server s --config "$WORK/rooms.json" --bot-wait 0.5 --bot-delay 0.15 --accounts-per-address 0 \
  --max-connections-per-address 0
start=$(date +%s%N)
CLIENT_PIDS=()
for n in $(seq 1 "$CLIENTS"); do
  client "c$n" --autoplay --matches "$MATCHES" --room $((n - 1)) --points 21 &
  CLIENT_PIDS+=($!)
  PIDS+=($!)
done
failed=()
for n in $(seq 1 "$CLIENTS"); do
  wait "${CLIENT_PIDS[$((n - 1))]}" || failed+=("c$n exited $?: $(tail -n 1 "$WORK/c$n.err")")
done
took=$(( ($(date +%s%N) - start) / 1000000 ))
[ ${#failed[@]} = 0 ] || fail "${#failed[@]} of $CLIENTS clients failed: ${failed[*]:0:3}"
kill -0 "$SERVER_PID" 2>/dev/null || fail "the server died under $CLIENTS clients: $(tail -n 3 "$WORK/s/err")"
peak=$(grep -oP 'VmHWM:\s+\K[0-9]+ kB' "/proc/$SERVER_PID/status")

DB="$WORK/s/zarvento.db"
all=""
for n in $(seq 1 "$CLIENTS"); do
  lines=$(match_lines "c$n")
  [ "$(grep -c . <<<"$lines")" = "$MATCHES" ] || fail "client c$n finished $(grep -c . <<<"$lines") matches: $(tail -n 2 "$WORK/c$n.out")"
  user=$(log_of "c$n" | grep -oP 'Connected : \K\S+' | tail -n 1)
  held=$(sqlite3 -batch -noheader "$DB" "SELECT chips FROM accounts WHERE user_id = '$user'")
  [ "chips=$held" = "$(tail -n 1 <<<"$lines" | grep -oP 'chips=[0-9]+$')" ] || fail "client c$n shows '$(tail -n 1 <<<"$lines")', its account holds $held"
  all+="$lines"$'\n'
done
matches=$(grep -c . <<<"$all")
counted=$(/usr/bin/python3 - "$WORK" "$CLIENTS" <<'PY'
import collections, glob, re, sys
work, clients = sys.argv[1], int(sys.argv[2])
played = collections.defaultdict(list)
bot_ids = set()
for n in range(1, clients + 1):
    for line in open(f"{work}/c{n}.out"):
        m = re.match(r"^match (\S+) (WIN|LOSE|DRAW) ", line)
        if m: played[m.group(1)].append(m.group(2))
    for log in glob.glob(f"{work}/c{n}/Logs/*.txt"):
        bot_ids.update(re.findall(r"Game Routing To Bot\. Id : (\S+) \]", open(log).read()))
bots = 0
for match, results in played.items():
    if len(results) == 1 and match in bot_ids: bots += 1
    else: sys.exit(f"match {match}: {results}, {'a bot match' if match in bot_ids else 'no bot'}")
print(f"{bots} bot matches")
PY
) || fail "$counted"
[ "$(sqlite3 -batch -noheader "$DB" "SELECT COUNT(DISTINCT user_id) FROM accounts")" -ge "$CLIENTS" ] || fail "fewer accounts than clients"
books_ok "$DB"
echo "ok: $CLIENTS clients, $matches match lines ($counted) in $took ms wall; the server's peak resident memory $peak"
