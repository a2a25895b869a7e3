#!/bin/bash
# The administrators' message sender in the window under a virtual display: the server names the
# windowed player an administrator, whose settings panel shows the sender's button; the sender is
# filled in and shot, then sent. The checks: each shot is a 9:16 picture; the named elements are
# drawn where their rectangles say; no text under 24 reference pixels, none with a missing glyph;
# the server sent the one message; the books balance for every account.
# Usage: admin_notification_window.sh BIN_DIR [KEEP_DIR]   (KEEP_DIR: where to copy the screenshots)
# ZARVENTO_WINDOW_WIDTH=1080 opens the window at the reference size (the copies get "-1080").
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
KEEP=${2:-}
LIB="$(cd "$(dirname "$0")/lib" && pwd)"
ws() { /usr/bin/python3 "$LIB/wsclient.py" "$PORT" "$KEY" "$@"; }
start_server s
ADMIN=$(ws device-window-admin --whoami) && B=$(ws device-window-b02 --whoami) || fail "device sign-in failed"
kill "$SERVER_PID"; wait "$SERVER_PID" 2>/dev/null
start_server s --admin "$ADMIN"

cat >"$WORK/a.txt" <<EOF2
waitfor 120 Intro hidden
wait 1
tap Menu/SettingsButton
waitfor 10 Settings/Area/AdminArea/SendNotification visible
wait 1
screenshot $WORK/settings.png
dump
tap Settings/Area/AdminArea/SendNotification
waitfor 10 Popups/SendNotif visible
tap Popups/SendNotif/UserId
type $B
tap Popups/SendNotif/NotifTitle
type Yeni turnuva
tap Popups/SendNotif/Message
type Bu akşam 21:00'de büyük masalar açılıyor!
tap Popups/SendNotif/Ok
wait 1
tap Settings/Area/AdminArea/SendNotification
waitfor 10 Popups/SendNotif visible
tap Popups/SendNotif/UserId
type $B
tap Popups/SendNotif/NotifTitle
type Yeni turnuva
wait 1
screenshot $WORK/sender.png
dump
tap Popups/SendNotif/Cancel
waitfor 10 Popups/SendNotif hidden
quit
EOF2
ZARVENTO_FRAME_REPORT=1 window_run a --device-id device-window-admin --time-scale 6 --script "$WORK/a.txt"
pushes=$(grep '^push ' "$WORK/s/err")
[ "$pushes" = "push admin from $ADMIN to $B" ] || fail "the pushes sent were not the one message to $B: '$pushes'"
check_books

keep_shots "$KEEP" settings:settings-administrator sender:admin-notification

/usr/bin/python3 - "$WORK" <<'PY' || exit 1
import json, sys
from PIL import Image
d = sys.argv[1]
shots = ["settings", "sender"]
named = {
    "settings": ["Settings/Area/AdminArea/SendNotification", "Settings/Area/Close", "Settings/Area/Sound/On"],
    "sender": ["Popups/SendNotif/UserId", "Popups/SendNotif/NotifTitle", "Popups/SendNotif/Message",
               "Popups/SendNotif/Ok", "Popups/SendNotif/Cancel"],
}
dumps = [json.loads(l) for l in open(f"{d}/a.out", encoding="utf-8") if l.startswith("[")]
if len(dumps) != len(shots): print(f"admin_notification_window: {len(dumps)} scene dumps for {len(shots)} screenshots"); sys.exit(1)
def flatten(nodes, out):
    for n in nodes:
        out[n["path"]] = n
        flatten(n.get("children", []), out)
    return out
problems, sizes = [], []
for shot, dump in zip(shots, dumps):
    scene = flatten(dump, {})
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
    if shot == "sender":
        shown = {p: scene.get(p, {}).get("input") for p in ("Popups/SendNotif/UserId", "Popups/SendNotif/NotifTitle")}
        if not shown["Popups/SendNotif/UserId"] or shown["Popups/SendNotif/NotifTitle"] != "Yeni turnuva":
            problems.append(f"sender: the fields show {shown}")
    for e in report["elements"]:
        if e["kind"] == "text" and e["text"]:
            px = e["pixelSize"] * 1920.0 / h
            sizes.append(px)
            if px < 23.5: problems.append(f"{shot}: {e['path']} '{e['text']}' is {px:.0f} px in the reference, under 24")
            if e["missingGlyphs"]: problems.append(f"{shot}: {e['path']} '{e['text']}' lacks {e['missingGlyphs']} glyphs")
        if e.get("missingSprite"): problems.append(f"{shot}: {e['path']} shows a picture with no artwork: {e['sprite']}")
if not sizes: problems.append("no text was drawn")
if problems: print("admin_notification_window: " + "; ".join(problems[:12])); sys.exit(1)
print(f"admin_notification_window: {len(shots)} screens drawn and checked ({len(sizes)} texts, the smallest {min(sizes):.0f} px)")
PY
echo "ok: the administrator's settings panel and sender drawn; one message sent (${WIDTH} wide)"
