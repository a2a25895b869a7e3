#!/usr/bin/env bash
# A standalone server killed with SIGKILL three times in one match between two players, each
# time restarted at once on the same data folder and port. Both clients notice the loss, tap the
# lost-connection popup, sign in again as themselves, rejoin the cut match and play it to the
# end. The match is settled once (one stake each, one prize or two refunds), its saved state is
# gone, every balance equals its ledger after every restart, and each client shows the stored
# balance. (The embedded server's death in a bot match is e2e.embedded_server_killed_mid_match;
# a killed core in-process is MatchResume.*.)
. "$(dirname "$0")/../e2e/lib/common.sh"
. "$(dirname "$0")/lib/books.sh"
FLAGS=(--bot-wait 300 --bot-delay 0.05 --forfeit-time 120)
start_server s "${FLAGS[@]}"
RUNS=1

client a --autoplay --matches 1 --points 21 &
A=$!
client b --autoplay --matches 1 --points 21 &
B=$!
PIDS+=("$A" "$B")
for at in 4 14 26; do
  await_throws "$at" 120 "$A $B" a b
  kill -KILL "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null
  books_ok "$WORK/s/zarvento.db" open
  # Restarted at once on the same folder and port.
  SERVER_PORT=$PORT start_server s "${FLAGS[@]}"
  RUNS=$((RUNS + 1))
done

wait "$A" || fail "client a exited $?: $(tail -n 3 "$WORK/a.err")"
wait "$B" || fail "client b exited $?: $(tail -n 3 "$WORK/b.err")"
la=$(match_lines a); lb=$(match_lines b)
[ -n "$la" ] && [ -n "$lb" ] || fail "both clients must finish a match: '$la' '$lb'"
id=$(cut -d' ' -f2 <<<"$la")
[ "$(cut -d' ' -f2 <<<"$lb")" = "$id" ] || fail "different matches: $la / $lb"
case "$(cut -d' ' -f3 <<<"$la")/$(cut -d' ' -f3 <<<"$lb")" in
  WIN/LOSE|LOSE/WIN|DRAW/DRAW) ;;
  *) fail "the clients disagree: $la / $lb" ;;
esac
for c in a b; do
  log_of $c | grep -qF "Game Routing To Reconnect. Id : $id" || fail "client $c did not rejoin match $id"
  log_of $c | grep -q 'DISCONNECT accept\.' || fail "client $c tapped no lost-connection popup"
  [ "$(log_of $c | grep -oP 'Connected : \K\S+' | sort -u | wc -l)" = 1 ] || fail "client $c signed in as another account"
done
books_ok "$WORK/s/zarvento.db"
q() { sqlite3 -batch -noheader "$WORK/s/zarvento.db" "$1"; }
[ "$(q "SELECT COUNT(*) FROM ledger WHERE ref = '$id' AND reason = 'stake'")" = 2 ] || fail "not one stake from each player"
case "$(q "SELECT COUNT(*) FROM ledger WHERE ref = '$id' AND reason = 'prize'")/$(q "SELECT COUNT(*) FROM ledger WHERE ref = '$id' AND reason = 'refund'")" in
  1/0|0/2) ;;
  *) fail "match $id was not settled once: $(q "SELECT user_id, reason, amount FROM ledger WHERE ref = '$id'")" ;;
esac
for c in a b; do
  user=$(log_of $c | grep -oP 'Connected : \K\S+' | tail -n 1)
  line=$(match_lines $c)
  [ "chips=$(q "SELECT chips FROM accounts WHERE user_id = '$user'")" = "$(grep -oP 'chips=[0-9]+$' <<<"$line")" ] ||
    fail "client $c shows $line, the account holds $(q "SELECT chips FROM accounts WHERE user_id = '$user'")"
done
echo "ok: killed 3 times, $RUNS server runs; $la / $lb"
