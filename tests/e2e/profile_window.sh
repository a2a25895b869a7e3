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

/usr/bin/python3 - "$D" <<'PY' || exit 1
import json, sys
from PIL import Image
d = sys.argv[1]
shots = ["profile", "viewers", "signin", "prize", "leaderboard"]
named = {
    "profile": ["Profile/Header/Back", "Profile/Card/Picture", "Profile/Viewers/Blur", "Profile/Viewers/Blur/ForViewer"],
    "viewers": ["Profile/Viewers/List/Viewer0/Button", "Profile/Card/Picture"],
    "signin": ["SocialSignIn/Email", "SocialSignIn/Name", "SocialSignIn/SignIn", "SocialSignIn/Cancel"],
    "prize": [],
    "leaderboard": ["Leaderboard/Tabs/AllTime", "Leaderboard/Tabs/Weekly", "Leaderboard/Tabs/Daily", "Leaderboard/Header/Back"],
}
dumps = [json.loads(l) for l in open(f"{d}/client.out", encoding="utf-8") if l.startswith("[")]
if len(dumps) != len(shots): print(f"profile_window: {len(dumps)} scene dumps for {len(shots)} screenshots"); sys.exit(1)
def flatten(nodes, out):
    for n in nodes:
        out[n["path"]] = n
        flatten(n.get("children", []), out)
    return out
problems, sizes = [], []
for shot, dump in zip(shots, dumps):
    scene = flatten(dump, {})
    if shot == "prize":
        # The social popup's BAĞLAN signed in: the prize popup is up and the sign-in button gone.
        texts = [n.get("text") for n in scene.values() if n.get("text")]
        if not any("1000" in t for t in texts): problems.append(f"prize: no prize popup after BAĞLAN: {texts[:8]}")
        if scene.get("Menu/TopBar/MyName", {}).get("text") != "Zeynep": problems.append("prize: the menu does not show the network's first name")
        continue
    im = Image.open(f"{d}/{shot}.png").convert("RGB")
    w, h = im.size
    if abs(w * 16 - h * 9) > 16: problems.append(f"{shot}: {w}x{h} is not 9:16")
    report = json.load(open(f"{d}/{shot}.png.json", encoding="utf-8"))
    drawn = {}
    for e in report["elements"]: drawn.setdefault(e["path"], e)
    k = w / 1080.0
    for path in named[shot]:
        node = scene.get(path)
        if not node or "rect" not in node: problems.append(f"{shot}: {path} is not on screen"); continue
        r = node["rect"]
        x, y, rw, rh = r[0] * k, (1920 - r[1] - r[3]) * k, r[2] * k, r[3] * k
        e = drawn.get(path)
        if not e: problems.append(f"{shot}: {path} was not drawn"); continue
        bx, by, bw, bh = e["bounds"]
        if max(abs(bx - x), abs(by - y), abs(bw - rw), abs(bh - rh)) > 1.5:
            problems.append(f"{shot}: {path} drawn at {[round(v) for v in e['bounds']]}, its rectangle says {[round(v) for v in (x, y, rw, rh)]}")
    if shot == "profile":
        cover = drawn.get("Profile/Viewers/Blur")
        if cover and cover["kind"] != "blur": problems.append(f"profile: the viewers' cover is drawn as {cover['kind']}, not the blur")
        rows = [e for e in report["elements"] if e["path"].startswith("Profile/Viewers/List/Viewer0")]
        if not rows: problems.append("profile: no viewer row was drawn under the cover")
    if shot == "viewers" and "Profile/Viewers/Blur" in drawn: problems.append("viewers: the cover is still drawn after the free look")
    for e in report["elements"]:
        if e["kind"] == "text" and e["text"]:
            px = e["pixelSize"] * 1920.0 / h
            sizes.append(px)
            if px < 23.5: problems.append(f"{shot}: {e['path']} '{e['text']}' is {px:.0f} px in the reference, under 24")
            if e["missingGlyphs"]: problems.append(f"{shot}: {e['path']} '{e['text']}' lacks {e['missingGlyphs']} glyphs")
        if e.get("missingSprite"): problems.append(f"{shot}: {e['path']} shows a picture with no artwork: {e['sprite']}")
if not sizes: problems.append("no text was drawn")
if problems: print("profile_window: " + "; ".join(problems[:12])); sys.exit(1)
print(f"profile_window: {len(shots)} screens drawn and checked ({len(sizes)} texts, the smallest {min(sizes):.0f} px)")
PY
check_books
