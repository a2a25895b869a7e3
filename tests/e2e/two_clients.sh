#!/usr/bin/env bash
# Two clients searching at once are matched with each other (the bot waits long) and agree on
# the result of the one match they played.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 300 --bot-delay 0.05
client a --autoplay --matches 1 --points 21 &
A=$!
client b --autoplay --matches 1 --points 21 &
B=$!
wait $A || fail "client a exited $?: $(tail -n 3 "$WORK/a.err")"
wait $B || fail "client b exited $?: $(tail -n 3 "$WORK/b.err")"
la=$(match_lines a); lb=$(match_lines b)
[ -n "$la" ] && [ -n "$lb" ] || fail "both clients must finish a match"
[ "$(cut -d' ' -f2 <<<"$la")" = "$(cut -d' ' -f2 <<<"$lb")" ] || fail "different matches: $la / $lb"
case "$(cut -d' ' -f3 <<<"$la")/$(cut -d' ' -f3 <<<"$lb")" in
  WIN/LOSE|LOSE/WIN|DRAW/DRAW) ;;
  *) fail "the clients disagree: $la / $lb" ;;
esac
echo "ok: $la / $lb"
