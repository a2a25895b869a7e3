#!/bin/bash
# The window under a virtual display: the client logs in to a real server, shows the menu, a quit
# popup (the back key), a search, a bot match played by autoplay and its end screen; a script
# takes a screenshot of each with a report of what was drawn where. The checks: every screenshot
# is a real 9:16 picture; the named elements are drawn where their rectangles say and are in front
# at their centres (a hit test of the rendered frame); every text on screen rendered with no
# missing glyph, Turkish letters included; the popup's box is opaque; a rebound popup button's
# tap is logged; the create-table dialog's stake slider shows its handle.
# Every text is at least 24 pixels tall in the 1080×1920 reference.
# Usage: window_flow.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}

D=$WORK
start_server s --bot-wait 1 --bot-delay 0.05

# Each screenshot is followed by a dump of the scene: the rectangles the checks compare with. The
# script holds autoplay on the menu, the quit popup and the end screen while it takes them.
cat >"$D/script.txt" <<EOF
autoplay off
waitfor 120 Intro hidden
wait 3
screenshot $D/menu.png
dump
tap Menu/TablesButton
waitfor 30 Lobby visible
wait 2
screenshot $D/tables.png
dump
tap Lobby/BackButton
wait 1
tap Menu/CreateTableButton
wait 1
screenshot $D/create.png
dump
tap Menu/CreateTable/Close
wait 1
key back
wait 0.5
screenshot $D/popup.png
dump
tap Popups/Layer/Popup/OkCancelArea/Cancel
wait 0.5
expect Popups/Layer/Popup hidden
tap Menu/CreateTableButton
wait 0.5
expect Menu/CreateTable/BetSlider/Handle visible
tap Menu/CreateTable/Close
wait 0.5
autoplay on
waitfor 120 Matchmaking visible
# The opponent's picture runs through the stock faces while the search lasts.
wait 0.5
screenshot $D/search.png
dump
waitfor 120 Table/MyPlate visible
wait 8
waitfor 60 Table/FirstClosedCards hidden
# On the player's turn (the ring runs round the own plate) the hand holds cards.
waitfor 120 Table/MyPlate/TurnRing visible
screenshot $D/table.png
dump
waitfor 1500 GameEnd visible
autoplay off
wait 3
screenshot $D/end.png
dump
quit
EOF

ZARVENTO_FRAME_REPORT=1 window_run client --time-scale 6 --script "$D/script.txt" --autoplay --matches 1
# A popup's buttons are rebound for every popup: their taps still log and sound.
for line in "Cancel Clicked" "CreateTableButton Clicked" "Close Clicked"; do
  grep -rqF "$line" "$D/client/Logs" || fail "no '$line' line in the client's log after its tap"
done
check_books
keep_shots "$KEEP" menu:menu tables:open-tables create:create-table popup:popup search:matchmaking table:table-mid-match end:end-screen

/usr/bin/python3 - "$D" <<'PY' || exit 1
import json, sys
from PIL import Image

d = sys.argv[1]
shots = ["menu", "tables", "create", "popup", "search", "table", "end"]
# Elements each screen must show in front of everything at their centres.
named = {
    "menu": ["Menu/PlayButton", "Menu/TablesButton", "Menu/CreateTableButton", "Menu/TopBar/MyPicture"],
    "tables": ["Lobby/PlayNow", "Lobby/BackButton"],
    "create": ["Menu/CreateTable/Create", "Menu/CreateTable/Close"],
    "popup": [],  # the popup's own buttons, found below
    "search": ["Matchmaking/MyPicture", "Matchmaking/OpponentPicture"],
    "table": ["Table/MyPlate", "Table/OpponentPlate"],
    "end": ["GameEnd/ReturnHolder/ReturnLobby"],
}
dumps = [json.loads(l) for l in open(f"{d}/client.out", encoding="utf-8") if l.startswith("[")]
if len(dumps) != len(shots):
    print(f"window_flow: {len(dumps)} scene dumps for {len(shots)} screenshots"); sys.exit(1)

def flatten(nodes, out):
    for n in nodes:
        out[n["path"]] = n
        flatten(n.get("children", []), out)
    return out

problems = []
sizes = []
turkish = set("ğüşıöçĞÜŞİÖÇ")
turkish_texts = 0
for shot, dump in zip(shots, dumps):
    scene = flatten(dump, {})
    im = Image.open(f"{d}/{shot}.png").convert("RGB")
    w, h = im.size
    if abs(w * 16 - h * 9) > 16: problems.append(f"{shot}: {w}x{h} is not 9:16")
    colours = len(set(im.resize((135, 240)).getdata()))
    if colours < 20: problems.append(f"{shot}: only {colours} colours, nothing much is drawn")
    report = json.load(open(f"{d}/{shot}.png.json", encoding="utf-8"))
    drawn = {}
    for e in report["elements"]: drawn.setdefault(e["path"], e)
    k = w / 1080.0
    def pixel_rect(r):  # canvas [x, y, w, h], y up -> frame pixels, y down
        return (r[0] * k, (1920 - r[1] - r[3]) * k, r[2] * k, r[3] * k)
    wanted = list(named[shot])
    if shot == "popup":
        wanted = [p for p, n in scene.items() if p.startswith("Popups/") and n.get("interactable") and not n.get("scaledAway")]
        if not wanted: problems.append("popup: no popup button on screen after the back key")
    for path in wanted:
        node = scene.get(path)
        if not node or node.get("scaledAway") or "rect" not in node:
            problems.append(f"{shot}: {path} is not on screen"); continue
        x, y, rw, rh = pixel_rect(node["rect"])
        e = drawn.get(path)
        if not e: problems.append(f"{shot}: {path} was not drawn"); continue
        bx, by, bw, bh = e["bounds"]
        if max(abs(bx - x), abs(by - y), abs(bw - rw), abs(bh - rh)) > 1.5:
            problems.append(f"{shot}: {path} drawn at {[round(v) for v in e['bounds']]}, its rectangle says {[round(v) for v in (x, y, rw, rh)]}")
        cx, cy = int(x + rw / 2), int(y + rh / 2)
        # The pick buffer at the element's centre, as the report gives it for every element.
        at = e["frontAtCentre"]
        if not (at == path or at.startswith(path + "/")):
            problems.append(f"{shot}: at the centre of {path} the frame shows {at or 'nothing'}")
        inside, outside = im.getpixel((cx, cy)), im.getpixel((min(w - 1, int(x + rw + 3)), cy))
        if shot != "table" and inside == outside and e["kind"] == "image":
            problems.append(f"{shot}: {path} looks no different from what surrounds it")
    for e in report["elements"]:
        if e["kind"] == "text" and e["text"]: sizes.append(e["pixelSize"] * 1920.0 / h)
        if e["kind"] == "text" and e["text"] and e["pixelSize"] * 1920.0 / h < 23.5:
            problems.append(f"{shot}: {e['path']} '{e['text']}' is {e['pixelSize'] * 1920.0 / h:.0f} pixels tall in the 1080x1920 reference, under 24")
        if e["kind"] in ("text", "strip") and e["text"]:
            if e["missingGlyphs"]: problems.append(f"{shot}: {e['path']} '{e['text']}' lacks {e['missingGlyphs']} glyphs")
            if turkish & set(e["text"]): turkish_texts += 1
        if e["missingSprite"]: problems.append(f"{shot}: {e['path']} shows a picture with no artwork: {e['sprite']}")
    if shot == "popup":
        # The popup's box is opaque: where nothing of the popup itself is drawn over it, the box
        # shows one colour, and nothing of the menu behind reads through.
        boxes = [i for i, e in enumerate(report["elements"]) if e["path"].startswith("Popups/") and e["path"].endswith("/Box")]
        if not boxes: problems.append("popup: no popup box was drawn")
        for i in boxes:
            bx, by, bw, bh = report["elements"][i]["bounds"]
            later = [e["bounds"] for e in report["elements"][i + 1:]]
            seen = {}
            for py in range(int(by) + 2, int(by + bh) - 2, 2):
                for px in range(int(bx) + 2, int(bx + bw) - 2, 2):
                    if any(l[0] - 2 <= px <= l[0] + l[2] + 2 and l[1] - 2 <= py <= l[1] + l[3] + 2 for l in later): continue
                    c = im.getpixel((px, py))
                    seen[c] = seen.get(c, 0) + 1
            if len(seen) > 1:
                problems.append(f"popup: {report['elements'][i]['path']} lets the screen behind show through ({len(seen)} colours in its bare parts)")
    if shot == "table":
        cards = [e for e in report["elements"] if e["path"].startswith("Table/MyHand/") and e["kind"] == "sprite"]
        if not cards: problems.append("table: no card of the hand was drawn")
        for c in cards:
            if not c["sprite"].startswith("Cards/"): problems.append(f"table: {c['path']} shows {c['sprite']}")
if not sizes: problems.append("no text was drawn: the size check saw nothing to check")
if turkish_texts == 0: problems.append("no Turkish letter was on screen: the glyph check saw nothing to check")
if problems:
    print("window_flow: " + "; ".join(problems[:12])); sys.exit(1)
print(f"window_flow: {len(shots)} screens drawn and checked ({len(sizes)} texts, the smallest {min(sizes or [0]):.0f} px in the reference), {turkish_texts} Turkish texts with every glyph")
PY

