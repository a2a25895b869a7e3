#!/usr/bin/env bash
# The window under a virtual display, with a server that is never reached: the lost-connection
# popup opens over the intro cover, and nothing of the cover (its "ZARVENTO" title) shows through
# the popup's box: the box's rows beside the popup's own title are one flat colour.
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/window.sh"
cat >"$WORK/script.txt" <<SCRIPT
waitfor 30 Popups/Layer/Popup/OkArea/Ok visible
expect Intro visible
wait 1
screenshot $WORK/popup.png
quit
SCRIPT
# Port 1: nothing listens there.
PORT=1 WINDOW_SECONDS=300 window_run c --script "$WORK/script.txt"
[ -s "$WORK/popup.png" ] || fail "no screenshot: $(tail -n 3 "$WORK/c.err")"
check_shots "$WORK" <<'PY' || exit 1
import sys
from screens import Shot
shot = Shot(sys.argv[1], "popup")
im = shot.image
w, h = shot.size
# In the 1080x1920 canvas: the popup's box spans x 90..990, y 580..1340 (top down); the intro's
# title lies behind its upper part (y about 600..760); the popup's title "UYARI" sits in the
# middle. Left of it, and below the box's edge, the box must show nothing but itself.
def px(cx, cy):
    return int(cx * w / 1080), int(cy * h / 1920)
x0, y0 = px(120, 600)
x1, y1 = px(400, 760)
colours = {im.getpixel((x, y)) for x in range(x0, x1) for y in range(y0, y1)}
if len(colours) != 1:
    print(f"popup_over_intro: {len(colours)} colours in a plain part of the popup's box: what lies under it shows through")
    sys.exit(1)
print("ok: the popup's box hides the intro behind it", colours.pop())
PY
