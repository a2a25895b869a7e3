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

check_shots "$D" <<'PY' || exit 1
import sys
from screens import Checks, Shot

d = sys.argv[1]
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
checks = Checks("window_flow")
turkish = set("ğüşıöçĞÜŞİÖÇ")
turkish_texts = 0
for name, dump in zip(named, checks.dumps(f"{d}/client.out", len(named))):
    shot = Shot(d, name, dump)
    im, (w, h) = shot.image, shot.size
    checks.shape(shot)
    checks.not_flat(shot)
    wanted = list(named[name])
    if name == "popup":
        wanted = [p for p, n in shot.scene.items() if p.startswith("Popups/") and n.get("interactable") and not n.get("scaledAway")]
        if not wanted: checks.add("popup: no popup button on screen after the back key")
    for path, (x, y, rw, rh), e in checks.placed(shot, wanted):
        cx, cy = int(x + rw / 2), int(y + rh / 2)
        inside, outside = im.getpixel((cx, cy)), im.getpixel((min(w - 1, int(x + rw + 3)), cy))
        if name != "table" and inside == outside and e["kind"] == "image":
            checks.add(f"{name}: {path} looks no different from what surrounds it")
    checks.texts(shot)
    turkish_texts += sum(1 for e in shot.elements if e["kind"] in ("text", "strip") and e["text"] and turkish & set(e["text"]))
    if name == "popup":
        # The popup's box is opaque: where nothing of the popup itself is drawn over it, the box
        # shows one colour, and nothing of the menu behind reads through.
        elements = shot.elements
        boxes = [i for i, e in enumerate(elements) if e["path"].startswith("Popups/") and e["path"].endswith("/Box")]
        if not boxes: checks.add("popup: no popup box was drawn")
        for i in boxes:
            bx, by, bw, bh = elements[i]["bounds"]
            later = [e["bounds"] for e in elements[i + 1:]]
            seen = {}
            for py in range(int(by) + 2, int(by + bh) - 2, 2):
                for px in range(int(bx) + 2, int(bx + bw) - 2, 2):
                    if any(l[0] - 2 <= px <= l[0] + l[2] + 2 and l[1] - 2 <= py <= l[1] + l[3] + 2 for l in later): continue
                    c = im.getpixel((px, py))
                    seen[c] = seen.get(c, 0) + 1
            if len(seen) > 1:
                checks.add(f"popup: {elements[i]['path']} lets the screen behind show through ({len(seen)} colours in its bare parts)")
    if name == "table":
        cards = [e for e in shot.elements if e["path"].startswith("Table/MyHand/") and e["kind"] == "sprite"]
        if not cards: checks.add("table: no card of the hand was drawn")
        for c in cards:
            if not c["sprite"].startswith("Cards/"): checks.add(f"table: {c['path']} shows {c['sprite']}")
if turkish_texts == 0: checks.add("no Turkish letter was on screen: the glyph check saw nothing to check")
checks.done(f"{len(named)} screens drawn and checked, {turkish_texts} Turkish texts with every glyph")
PY

