#!/bin/bash
# The profile and leaderboard screens in the window under a virtual display. A headless player meets
# the windowed one at a table, opens its profile from the plate and asks to be friends; the windowed
# player refuses that and then opens its own profile: the viewer is listed under the blur (a blurred
# copy of the frame drawn over the rows), shot before and after the free first look lifts it; it
# leaves the match and shoots the leaderboard. The checks: every shot is a 9:16 picture; the named
# elements are drawn where their rectangles say; the cover is drawn as the blur; the social popup
# offered after the match signs in with "BAĞLAN" on the network's sign-in page (an e-mail and a name
# typed in), the prize popup follows and the menu shows the network's first name; no text under 24
# reference pixels, none with a missing glyph.
# Usage: profile_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
D=$WORK
start_server s --bot-wait 300 --bot-delay 0.05

cat >"$D/viewer.txt" <<'EOF2'
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table visible
wait 2
tap Table/OpponentPlate
waitfor 30 Profile visible
# The profile shows with the server's answer, which has recorded the look: a friend request
# after it tells the other player so (a chat line could go before the other has joined the
# table's channel).
tap Profile/AddFriend
tap Profile/Header/Back
waitfor 300 GameEnd visible
quit
EOF2
cat >"$D/window.txt" <<EOF2
waitfor 120 Intro hidden
wait 1
tap Menu/PlayButton
waitfor 10 Menu/GameSelection visible
tap Menu/GameSelection/TwentyOne
waitfor 120 Table visible
# The other player's friend request comes once it has looked at this profile; it is refused
# (and its popup gone) before the shots.
waitfor 300 Popups/Layer/FriendPopup/Reject visible
tap Popups/Layer/FriendPopup/Reject
waitfor 30 Popups/Layer/FriendPopup hidden
tap Table/MyPlate
waitfor 30 Profile/Viewers/List/Viewer0 visible
wait 2
screenshot $D/profile.png
dump
tap Profile/Viewers/Blur/ForViewer
wait 2
screenshot $D/viewers.png
dump
tap Profile/Header/Back
waitfor 10 Profile hidden
tap Table/LeaveButton
waitfor 10 Popups/Layer/Popup/OkCancelArea/Ok visible
tap Popups/Layer/Popup/OkCancelArea/Ok
waitfor 60 GameEnd visible
wait 2
tap GameEnd/ReturnHolder/ReturnLobby
waitfor 30 Menu visible
waitfor 30 Popups/Layer/FacebookPopup/Connect visible
tap Popups/Layer/FacebookPopup/Connect
waitfor 30 SocialSignIn visible
expect Loading hidden
tap SocialSignIn/Email
type zeynep@example.com
tap SocialSignIn/Name
type Zeynep Demir
wait 1
screenshot $D/signin.png
dump
tap SocialSignIn/SignIn
waitfor 10 SocialSignIn hidden
waitfor 30 Menu/Foot/FacebookButton hidden
waitfor 30 Popups/Layer/Popup/OkArea/Ok visible
dump
tap Popups/Layer/Popup/OkArea/Ok
wait 1
tap Menu/Foot/LeaderboardButton
waitfor 10 Leaderboard visible
wait 3
screenshot $D/leaderboard.png
dump
quit
EOF2
client a --script "$D/viewer.txt" &
A=$!
ZARVENTO_FRAME_REPORT=1 window_run client --time-scale 6 --script "$D/window.txt"
wait $A || fail "the headless client exited $?: $(grep -m1 automation "$WORK/a.err" || tail -n 3 "$WORK/a.err")"

keep_shots "$KEEP" profile:profile-viewers-blurred viewers:profile-viewers leaderboard:leaderboard signin:social-sign-in

check_shots "$D" <<'PY' || exit 1
import sys
from screens import Checks, Shot
d = sys.argv[1]
named = {
    "profile": ["Profile/Header/Back", "Profile/Card/Picture", "Profile/Viewers/Blur", "Profile/Viewers/Blur/ForViewer"],
    "viewers": ["Profile/Viewers/List/Viewer0/Button", "Profile/Card/Picture"],
    "signin": ["SocialSignIn/Email", "SocialSignIn/Name", "SocialSignIn/SignIn", "SocialSignIn/Cancel"],
    "prize": [],
    "leaderboard": ["Leaderboard/Tabs/AllTime", "Leaderboard/Tabs/Weekly", "Leaderboard/Tabs/Daily", "Leaderboard/Header/Back"],
}
checks = Checks("profile_window")
for name, dump in zip(named, checks.dumps(f"{d}/client.out", len(named))):
    shot = Shot(d, name, dump)
    if name == "prize":
        # The social popup's BAĞLAN signed in: the prize popup is up and the sign-in button gone.
        texts = [n.get("text") for n in shot.scene.values() if n.get("text")]
        if not any("1000" in t for t in texts): checks.add(f"prize: no prize popup after BAĞLAN: {texts[:8]}")
        if shot.scene.get("Menu/TopBar/MyName", {}).get("text") != "Zeynep": checks.add("prize: the menu does not show the network's first name")
        continue
    checks.shape(shot)
    checks.placed(shot, named[name], front=False)
    if name == "profile":
        cover = shot.drawn.get("Profile/Viewers/Blur")
        if cover and cover["kind"] != "blur": checks.add(f"profile: the viewers' cover is drawn as {cover['kind']}, not the blur")
        rows = [e for e in shot.elements if e["path"].startswith("Profile/Viewers/List/Viewer0")]
        if not rows: checks.add("profile: no viewer row was drawn under the cover")
    if name == "viewers" and "Profile/Viewers/Blur" in shot.drawn: checks.add("viewers: the cover is still drawn after the free look")
    checks.texts(shot)
checks.done(f"{len(named)} screens drawn and checked")
PY
check_books
