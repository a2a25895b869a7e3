#!/usr/bin/env bash
# A client that dies mid-match resumes the same match at its next start and plays it to the end.
. "$(dirname "$0")/lib/common.sh"
# A bot throw is 1.5 s of game time after the last one: the table has shown it by then.
start_server s --bot-wait 1 --bot-delay 0.15
"$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" --data-dir "$WORK/c" \
  --time-scale 10 --autoplay --matches 1 --points 21 >"$WORK/first.out" 2>"$WORK/first.err" &
FIRST=$!
PIDS+=("$FIRST")
for i in $(seq 1 600); do
  [ "$(log_of c | grep -c 'Card Clicked No : ')" -ge 3 ] && break
  kill -0 "$FIRST" 2>/dev/null || fail "the first run ended before the match was under way: $(cat "$WORK/first.out")"
  sleep 0.1
done
[ "$(log_of c | grep -c 'Card Clicked No : ')" -ge 3 ] || fail "no throws within 60 s"
kill -KILL "$FIRST"
wait "$FIRST" 2>/dev/null
id=$(log_of c | grep -oP 'Game Routing To Bot\. Id : \K\S+' | tail -n 1)
[ -n "$id" ] || fail "the first run joined no bot match"

mv "$WORK/first.out" "$WORK/first.keep"
client c --autoplay --matches 1 --points 21 || fail "the second run exited $?: $(tail -n 3 "$WORK/c.err")"
grep -qF "Game Routing To Reconnect. Id : $id" <<<"$(log_of c)" || fail "the second run did not resume match $id"
line=$(match_lines c)
[ "$(cut -d' ' -f2 <<<"$line")" = "$id" ] || fail "the second run finished another match: $line (resumed $id)"
check_books
echo "ok: resumed and finished $line"
