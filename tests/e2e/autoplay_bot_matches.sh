#!/usr/bin/env bash
# Two whole matches against the server's bot, played through the players' taps.
. "$(dirname "$0")/lib/common.sh"
# A bot throw is 1.5 s of game time after the last one: the table has shown it by then.
start_server s --bot-wait 1 --bot-delay 0.15
client c --autoplay --matches 2 --points 21 || fail "autoplay exited $?: $(tail -n 3 "$WORK/c.err")"
[ "$(match_lines c | wc -l)" = 2 ] || fail "not two match lines: $(cat "$WORK/c.out")"
[ "$(match_lines c | cut -d' ' -f2 | sort -u | wc -l)" = 2 ] || fail "the two matches share an id"
L=$(log_of c)
for want in "RES : OPCODE : 2" "Card Clicked No : " "GameEnded"; do
  grep -qF "$want" <<<"$L" || fail "the log lacks '$want'"
done
grep -qE 'Pisti!!|Collect!' <<<"$L" || fail "the log has neither a pişti nor a capture"
check_books
echo "ok: $(match_lines c | tr '\n' ';')"
