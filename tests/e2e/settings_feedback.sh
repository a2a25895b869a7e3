#!/usr/bin/env bash
# The settings panel from the menu: the chat switch turned off stays off at the next start; the
# problem-report form opens from the panel and, for a player without a social sign-in, asks for
# an e-mail address; an incomplete form is not sent; a complete one uploads the logs under
# "logs/" with the message and the address, and says so ("Önerin ulaştı. Teşekkürler.").
. "$(dirname "$0")/lib/common.sh"
start_server s
cat >"$WORK/first.txt" <<'EOF'
waitfor 120 Intro hidden
wait 1
tap Menu/SettingsButton
waitfor 10 Settings/Area visible
wait 0.5
expect Settings/Area/Chat/On visible
tap Settings/Area/Chat/On
wait 0.5
expect Settings/Area/Chat/Off visible
tap Settings/Area/PrivacyPolicy
wait 0.5
tap Settings/Area/Feedback
waitfor 10 Popups/Layer/FeedbackPopup visible
expect Popups/Layer/FeedbackPopup/EmailField visible
tap Popups/Layer/FeedbackPopup/EmailField
type ayse@example.com
tap Popups/Layer/FeedbackPopup/Send
wait 1
expect Popups/Layer/FeedbackPopup visible
tap Popups/Layer/FeedbackPopup/Message
type Kartlar geç geliyor
tap Popups/Layer/FeedbackPopup/Send
waitfor 30 Popups/Layer/Popup/Title text=ÖNERİ
expect Popups/Layer/Popup/Info text=Önerin ulaştı. Teşekkürler.
expect Popups/Layer/FeedbackPopup hidden
quit
EOF
cat >"$WORK/second.txt" <<'EOF'
waitfor 120 Intro hidden
wait 1
tap Menu/SettingsButton
waitfor 10 Settings/Area visible
wait 0.5
expect Settings/Area/Chat/Off visible
expect Settings/Area/Sound/On visible
quit
EOF
client c --script "$WORK/first.txt" || fail "the client exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
client c --script "$WORK/second.txt" || fail "the second run exited $?: $(grep -m1 automation "$WORK/c.err" || tail -n 3 "$WORK/c.err")"
log_of c | grep -q "PrivacyPolicy Clicked" || fail "the privacy link's tap is not in the log"
[ "$(log_of c | grep -c 'Feedback popup showing\.')" = 1 ] || fail "the form did not open once"
DB="$WORK/s/zarvento.db"
q() { sqlite3 -batch -noheader "$DB" "$1"; }
[ "$(q "SELECT COUNT(*) FROM storage_objects WHERE path LIKE 'logs/%'")" = 1 ] || fail "not one report in logs/: $(q "SELECT path FROM storage_objects")"
report=$(q "SELECT CAST(content AS TEXT) FROM storage_objects WHERE path LIKE 'logs/%'")
grep -qF "Mesaj : Kartlar geç geliyor" <<<"$report" || fail "the report lacks the message"
grep -qF "Email : ayse@example.com" <<<"$report" || fail "the report lacks the typed address"
check_books "$DB"
echo "ok: the chat switch stays off; the feedback form asks for an address and uploads the report"
