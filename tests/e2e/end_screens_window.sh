#!/bin/bash
# The table's moments in a window under a virtual display. A bot match, played by autoplay until
# a pişti banner shows (autoplay plays further matches if one ends without a pişti); then the
# table's slide-down menu, and leaving through it: the loss screen. And a match of this player
# against a second (headless) player who leaves it: the win screen with its confetti.
# Checks: each screenshot is a real 9:16 picture; the named elements are drawn where their
# rectangles say and in front at their centres; every text is at least 24 pixels tall in the
# 1080×1920 reference and lacks no glyph; the win screen's confetti is many small pieces spread
# over the screen; the books balance for every account.
# Usage: end_screens_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
D=$WORK

# --- a bot match: the table's menu early in it, leaving it, the loss; then the pişti banner ----
# The menu comes first: a pişti can be the match's last throw, and the table is gone after it.
start_server bots --bot-wait 1 --bot-delay 0.05
cat >"$D/bots.txt" <<EOF
autoplay on
waitfor 120 Table/MyPlate visible
wait 1
autoplay off
wait 1
tap Table/SettingsToggle
wait 1
screenshot $D/menu.png
dump
tap Table/SettingsMenuHolder/SettingsMenu/Leave
waitfor 5 Popups/Layer/Popup/Title text=MASADAN AYRIL
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd/LoseArea visible
wait 4
screenshot $D/loss.png
dump
autoplay on
waitfor 6000 Table/PistiBanner visible
wait 0.4
screenshot $D/pisti.png
dump
quit
EOF
# The two runs stay within the test's ten minutes.
WINDOW_SECONDS=400 ZARVENTO_FRAME_REPORT=1 window_run bots --time-scale 6 --script "$D/bots.txt" --autoplay --matches 20
kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null
check_books "$WORK/bots/zarvento.db" "the bot match"

# --- two players: the other one leaves, this one wins ------------------------------------------
start_server pair --bot-wait 300 --bot-delay 0.05
cat >"$D/winner.txt" <<EOF
autoplay on
waitfor 120 Table/MyPlate visible
waitfor 600 GameEnd/WinArea visible
autoplay off
wait 4
screenshot $D/win.png
dump
quit
EOF
cat >"$D/leaver.txt" <<'EOF'
autoplay on
waitfor 900 Table/MyPlate visible
wait 10
autoplay off
wait 1
tap Table/SettingsToggle
wait 1
tap Table/SettingsMenuHolder/SettingsMenu/Leave
waitfor 5 Popups/Layer/Popup/Title text=MASADAN AYRIL
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd/LoseArea visible
quit
EOF
WINDOW_SECONDS=150 ZARVENTO_FRAME_REPORT=1 window_client winner --time-scale 6 --script "$D/winner.txt" --autoplay --matches 1 &
W=$!
PIDS+=("$W")
client leaver --script "$D/leaver.txt" --autoplay --matches 1 || fail "the leaving client exited $?: $(grep -m1 automation "$WORK/leaver.err" || tail -n 3 "$WORK/leaver.err")"
rc=0
wait "$W" || rc=$?
window_done winner "$rc"
check_books "$WORK/pair/zarvento.db" "the two players' match"

keep_shots "$KEEP" pisti:pisti-banner menu:table-settings-menu loss:loss-screen win:win-screen

check_shots "$D" <<'PY' || exit 1
import sys
from screens import Checks, Shot, scene_dumps

d = sys.argv[1]
# Screenshot, the client that took it, and the elements it must show in front at their centres.
shots = [
    ("menu", "bots", ["Table/SettingsMenuHolder/SettingsMenu/Settings", "Table/SettingsMenuHolder/SettingsMenu/Leave",
                      "Table/SettingsMenuHolder/SettingsMenu/Close"]),
    ("loss", "bots", ["GameEnd/ReturnHolder/ReturnLobby", "GameEnd/RetryHolder/RetryMatch"]),
    ("pisti", "bots", ["Table/PistiBanner", "Table/MyPlate", "Table/OpponentPlate"]),
    ("win", "winner", ["GameEnd/ReturnHolder/ReturnLobby", "GameEnd/RetryHolder/RetryMatch"]),
]
dumps = {client: scene_dumps(f"{d}/{client}.out") for client in ("bots", "winner")}

checks = Checks("end_screens_window")
taken = {"bots": 0, "winner": 0}
for name, client, wanted in shots:
    if taken[client] >= len(dumps[client]):
        checks.add(f"{name}: no scene dump"); continue
    shot = Shot(d, name, dumps[client][taken[client]])
    taken[client] += 1
    checks.shape(shot)
    checks.not_flat(shot)
    checks.placed(shot, wanted)
    checks.texts(shot)
    w, h = shot.size
    expected = {"pisti": ("Table/PistiBanner/Text", "PİŞTİ!"), "loss": ("GameEnd/LoseArea/Title", "KAYBETTİN"),
                "win": ("GameEnd/WinArea/Title", "KAZANDIN!")}.get(name)
    if expected and shot.texts().get(expected[0]) != expected[1]:
        checks.add(f"{name}: {expected[0]} says {shot.texts().get(expected[0])!r}, not {expected[1]!r}")
    pieces = [e for e in shot.elements if "/Confetti1/Piece" in e["path"] or "/Confetti2/Piece" in e["path"]]
    if name == "win":
        # A shower: many small pieces over most of the screen.
        small = [p for p in pieces if max(p["bounds"][2], p["bounds"][3]) <= 80 * w / 1080]
        if len(small) < 100: checks.add(f"win: {len(small)} small confetti pieces drawn, not a shower")
        if small:
            xs = [p["bounds"][0] + p["bounds"][2] / 2 for p in small]
            ys = [p["bounds"][1] + p["bounds"][3] / 2 for p in small]
            if max(xs) - min(xs) < 0.6 * w or max(ys) - min(ys) < 0.5 * h:
                checks.add(f"win: the confetti covers only {max(xs) - min(xs):.0f}x{max(ys) - min(ys):.0f} pixels")
    elif pieces:
        checks.add(f"{name}: confetti drawn on a screen that is not a win")
checks.done(f"{len(shots)} screens drawn and checked")
PY
