# Tap sequences that several scripted clients walk through (source after common.sh). Each
# function prints its lines of the client's --script language, for a script's here-document:
#   cat >"$WORK/script.txt" <<EOF
#   waitfor 120 Intro hidden
#   $(give_up_bot_match)
#   ...

# give_up_bot_match: from the menu, a 21-point match against the bot, left through the table's
# leave button and its confirmation once the table is up.
give_up_bot_match() {
  cat <<'TAPS'
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table/MyPlate visible
wait 8
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
TAPS
}

# collect_daily_bonus: the daily bonus wheel, due on the menu, spun and its prize collected.
collect_daily_bonus() {
  cat <<'TAPS'
waitfor 10 DailyBonus/Spin visible
tap DailyBonus/Spin
wait 6
tap DailyBonus/Claim
TAPS
}

# lose_5000_at_the_wheel: the prize wheel opened from the menu and spun at a stake of 5,000 (on a
# server whose wheel pays nothing, a loss that takes the player below half the day's first chips),
# then closed: the special offer comes up.
lose_5000_at_the_wheel() {
  cat <<'TAPS'
tap Menu/WheelButton
waitfor 5 Carkifelek visible
tap Carkifelek/Stake/Right
tap Carkifelek/Stake/Right
tap Carkifelek/Stake/Right
expect Carkifelek/Stake/Fee text=5,000
tap Carkifelek/Spin
# The wheel turns until the server's answer and 3 s more; its prize shows when it stops.
waitfor 10 Carkifelek/Circle/PrizeArea hidden
waitfor 120 Carkifelek/Circle/PrizeArea visible
wait 1
tap Carkifelek/Close
waitfor 5 Popups/Layer/SpecialOffer visible
TAPS
}
