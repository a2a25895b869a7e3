#!/usr/bin/env bash
# The profile-viewer introduction of the first run: a player who has played two matches sees it
# at the next start, closes it, and never sees it again.
. "$(dirname "$0")/lib/common.sh"
start_server s --bot-wait 1 --bot-delay 0.15
client c --autoplay --matches 2 --points 21 || fail "autoplay exited $?: $(tail -n 3 "$WORK/c.err")"
[ "$(match_lines c | wc -l)" = 2 ] || fail "not two match lines: $(cat "$WORK/c.out")"
cat >"$WORK/intro.txt" <<'SCRIPT'
waitfor 120 Intro hidden
waitfor 10 FirstRun/ViewerIntro visible
tap FirstRun/ViewerIntro/Close
expect FirstRun/ViewerIntro hidden
quit
SCRIPT
client c --script "$WORK/intro.txt" || fail "the introduction did not show after two matches: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
cat >"$WORK/again.txt" <<'SCRIPT'
waitfor 120 Intro hidden
wait 5
expect FirstRun/ViewerIntro hidden
quit
SCRIPT
client c --script "$WORK/again.txt" || fail "the introduction showed again: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
check_books
echo "ok: the viewer introduction showed once, after two matches"
