#!/usr/bin/env bash
# A client that dies mid-match resumes the same match at its next start and plays it to the end.
. "$(dirname "$0")/lib/common.sh"
# A bot throw is 1.5 s of game time after the last one: the table has shown it by then.
start_server s --bot-wait 1 --bot-delay 0.15
"$BIN/zarvento" --headless --server "http://127.0.0.1:$PORT" --server-key "$KEY" --data-dir "$WORK/c" \
  --time-scale 10 --autoplay --matches 1 --points 21 >"$WORK/c.out" 2>"$WORK/c.err" &
FIRST=$!
PIDS+=("$FIRST")
await_throws 3 60 "$FIRST" c
kill -KILL "$FIRST"
wait "$FIRST" 2>/dev/null
id=$(log_of c | grep -oP 'Game Routing To Bot\. Id : \K\S+' | tail -n 1)
[ -n "$id" ] || fail "the first run joined no bot match"

mv "$WORK/c.out" "$WORK/first.out"; mv "$WORK/c.err" "$WORK/first.err"
client c --autoplay --matches 1 --points 21 || fail "the second run exited $?: $(tail -n 3 "$WORK/c.err")"
grep -qF "Game Routing To Reconnect. Id : $id" <<<"$(log_of c)" || fail "the second run did not resume match $id"
line=$(match_lines c)
[ "$(cut -d' ' -f2 <<<"$line")" = "$id" ] || fail "the second run finished another match: $line (resumed $id)"
check_books
echo "ok: resumed and finished $line"
