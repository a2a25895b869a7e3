#!/usr/bin/env bash
# A server that is never reached (nothing listens on port 1): a player who taps the
# lost-connection popup's "TAMAM" the moment it shows gets one popup per connection try, and the
# tries keep a steady pace on the game clock instead of following the taps.
. "$(dirname "$0")/lib/common.sh"
SECONDS_OF_PLAY=30
OK=Popups/Layer/Popup/OkArea/Ok
{
  for i in $(seq 1 200); do
    echo "waitfor $SECONDS_OF_PLAY $OK visible"
    echo "tap $OK"
  done
} >"$WORK/script.txt"
timeout 300 "$BIN/zarvento" --headless --server http://127.0.0.1:1 --server-key "$KEY" --data-dir "$WORK/c" \
  --time-scale 10 --quit-after "$SECONDS_OF_PLAY" --script "$WORK/script.txt" >"$WORK/c.out" 2>"$WORK/c.err"
rc=$?
[ $rc = 0 ] || fail "the client exited $rc: $(tail -n 3 "$WORK/c.err")"
popups=$(log_of c | grep -c 'Disconnect popup showing\.')
tries=$(log_of c | grep -c 'AuthenticateDeviceAsync error : Cause : ')
taps=$(log_of c | grep -c 'DISCONNECT accept\.')
# One try at the start and then one every 3 game seconds at most.
most=$((SECONDS_OF_PLAY / 3 + 1))
[ "$popups" -ge 3 ] || fail "only $popups popups in $SECONDS_OF_PLAY s: the taps did not retry"
[ "$popups" -le "$most" ] || fail "$popups popups in $SECONDS_OF_PLAY s of game time (at most $most): retries in a tight loop"
[ "$popups" = "$tries" ] || fail "$popups popups for $tries connection tries: not one popup per try"
[ "$taps" -ge $((popups - 1)) ] || fail "$taps taps for $popups popups"
echo "ok: $tries tries, $popups popups, $taps taps in $SECONDS_OF_PLAY s"
