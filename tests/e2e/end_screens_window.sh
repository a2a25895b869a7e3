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

/usr/bin/python3 - "$D" <<'PY' || exit 1
import json, sys
from PIL import Image

d = sys.argv[1]
# Screenshot, the client that took it, and the elements it must show in front at their centres.
shots = [
    ("menu", "bots", ["Table/SettingsMenuHolder/SettingsMenu/Settings", "Table/SettingsMenuHolder/SettingsMenu/Leave",
                      "Table/SettingsMenuHolder/SettingsMenu/Close"]),
    ("loss", "bots", ["GameEnd/ReturnHolder/ReturnLobby", "GameEnd/RetryHolder/RetryMatch"]),
    ("pisti", "bots", ["Table/PistiBanner", "Table/MyPlate", "Table/OpponentPlate"]),
    ("win", "winner", ["GameEnd/ReturnHolder/ReturnLobby", "GameEnd/RetryHolder/RetryMatch"]),
]
dumps = {}
for client in ("bots", "winner"):
    dumps[client] = [json.loads(l) for l in open(f"{d}/{client}.out", encoding="utf-8") if l.startswith("[")]

def flatten(nodes, out):
    for n in nodes:
        out[n["path"]] = n
        flatten(n.get("children", []), out)
    return out

problems, sizes = [], []
taken = {"bots": 0, "winner": 0}
for shot, client, wanted in shots:
    if taken[client] >= len(dumps[client]):
        problems.append(f"{shot}: no scene dump"); continue
    scene = flatten(dumps[client][taken[client]], {})
    taken[client] += 1
    im = Image.open(f"{d}/{shot}.png").convert("RGB")
    w, h = im.size
    if abs(w * 16 - h * 9) > 16: problems.append(f"{shot}: {w}x{h} is not 9:16")
    if len(set(im.resize((135, 240)).getdata())) < 20: problems.append(f"{shot}: nearly one colour")
    report = json.load(open(f"{d}/{shot}.png.json", encoding="utf-8"))
    drawn = {}
    for e in report["elements"]: drawn.setdefault(e["path"], e)
    k = w / 1080.0
    for path in wanted:
        node = scene.get(path)
        if not node or node.get("scaledAway") or "rect" not in node:
            problems.append(f"{shot}: {path} is not on screen"); continue
        r = node["rect"]
        x, y, rw, rh = r[0] * k, (1920 - r[1] - r[3]) * k, r[2] * k, r[3] * k
        e = drawn.get(path)
        if not e: problems.append(f"{shot}: {path} was not drawn"); continue
        bx, by, bw, bh = e["bounds"]
        if max(abs(bx - x), abs(by - y), abs(bw - rw), abs(bh - rh)) > 1.5:
            problems.append(f"{shot}: {path} drawn at {[round(v) for v in e['bounds']]}, its rectangle says {[round(v) for v in (x, y, rw, rh)]}")
        at = e["frontAtCentre"]
        if not (at == path or at.startswith(path + "/")):
            problems.append(f"{shot}: at the centre of {path} the frame shows {at or 'nothing'}")
    for e in report["elements"]:
        if e["kind"] == "text" and e["text"]:
            px = e["pixelSize"] * 1920.0 / h
            sizes.append(px)
            if px < 23.5: problems.append(f"{shot}: {e['path']} '{e['text']}' is {px:.0f} pixels tall in the reference, under 24")
        if e["kind"] in ("text", "strip") and e["text"] and e["missingGlyphs"]:
            problems.append(f"{shot}: {e['path']} '{e['text']}' lacks {e['missingGlyphs']} glyphs")
        if e["missingSprite"]: problems.append(f"{shot}: {e['path']} shows a picture with no artwork: {e['sprite']}")
    texts = {e["path"]: e["text"] for e in report["elements"] if e["kind"] == "text"}
    expected = {"pisti": ("Table/PistiBanner/Text", "PİŞTİ!"), "loss": ("GameEnd/LoseArea/Title", "KAYBETTİN"),
                "win": ("GameEnd/WinArea/Title", "KAZANDIN!")}.get(shot)
    if expected and texts.get(expected[0]) != expected[1]:
        problems.append(f"{shot}: {expected[0]} says {texts.get(expected[0])!r}, not {expected[1]!r}")
    pieces = [e for e in report["elements"] if "/Confetti1/Piece" in e["path"] or "/Confetti2/Piece" in e["path"]]
    if shot == "win":
        # A shower: many small pieces over most of the screen.
        small = [p for p in pieces if max(p["bounds"][2], p["bounds"][3]) <= 80 * k]
        if len(small) < 100: problems.append(f"win: {len(small)} small confetti pieces drawn, not a shower")
        if small:
            xs = [p["bounds"][0] + p["bounds"][2] / 2 for p in small]
            ys = [p["bounds"][1] + p["bounds"][3] / 2 for p in small]
            if max(xs) - min(xs) < 0.6 * w or max(ys) - min(ys) < 0.5 * h:
                problems.append(f"win: the confetti covers only {max(xs) - min(xs):.0f}x{max(ys) - min(ys):.0f} pixels")
    elif pieces:
        problems.append(f"{shot}: confetti drawn on a screen that is not a win")
if problems:
    print("end_screens_window: " + "; ".join(problems[:12])); sys.exit(1)
print(f"end_screens_window: {len(shots)} screens drawn and checked ({len(sizes)} texts, the smallest {min(sizes):.0f} px in the reference)")
PY
