#!/usr/bin/env bash
# The windowed tests' screenshot checks (lib/screens.py) against a made-up screenshot: a clean
# one passes, and each planted fault (a picture not 9:16 or of one colour, an element off its
# rectangle, hidden behind another, scaled away or not drawn, a text under 24 reference pixels,
# a missing glyph or artwork, no text at all, a scene dump too few) is reported.
. "$(dirname "$0")/lib/common.sh"
/usr/bin/python3 -c "import PIL" 2>/dev/null || fail "python3-pil is not installed (scripts/deps.sh installs it)"
PYTHONPATH="$(cd "$(dirname "$0")/lib" && pwd)" /usr/bin/python3 - "$WORK" <<'PY' || exit 1
import copy, json, sys
from PIL import Image, ImageDraw
from screens import Checks, Shot

d = sys.argv[1]
W, H = 540, 960
# On the 1080x1920 canvas (y up) a button at x 100, y 1500, 400x200: frame pixels 50, 110, 200x100.
BUTTON = "Menu/Button"
dump = [{"path": "Menu", "rect": [0, 0, 1080, 1920], "children": [
    {"path": BUTTON, "rect": [100, 1500, 400, 200], "children": [
        {"path": BUTTON + "/Label", "rect": [120, 1550, 360, 100], "text": "OYNA"}]}]}]
report = {"elements": [
    {"path": "Menu", "kind": "image", "bounds": [0, 0, W, H], "text": "", "pixelSize": 0,
     "missingGlyphs": 0, "sprite": "Back", "missingSprite": False, "frontAtCentre": "Menu"},
    {"path": BUTTON, "kind": "image", "bounds": [50, 110, 200, 100], "text": "", "pixelSize": 0,
     "missingGlyphs": 0, "sprite": "Button", "missingSprite": False, "frontAtCentre": BUTTON + "/Label"},
    {"path": BUTTON + "/Label", "kind": "text", "bounds": [60, 135, 180, 50], "text": "OYNA", "pixelSize": 20,
     "missingGlyphs": 0, "sprite": "", "missingSprite": False, "frontAtCentre": BUTTON + "/Label"}]}


def picture(size=(W, H), flat=False):
    im = Image.new("RGB", size, (30, 90, 60))
    if not flat:
        draw = ImageDraw.Draw(im)
        for y in range(size[1]):
            draw.line([(0, y), (size[0], y)], fill=(y % 256, (3 * y) % 256, 120))
        draw.rectangle([50, 110, 250, 210], fill=(240, 200, 40))
    return im


def run(name, im=None, rep=None, scene=None, dumps=1):
    """The problems the shared checks find in this screenshot (and the exit of a dump count)."""
    (im or picture()).save(f"{d}/{name}.png")
    with open(f"{d}/{name}.png.json", "w", encoding="utf-8") as f:
        json.dump(rep or report, f)
    with open(f"{d}/{name}.out", "w", encoding="utf-8") as f:
        for _ in range(dumps):
            f.write("automation: dump\n" + json.dumps(scene or dump) + "\n")
    checks = Checks(name)
    try:
        shot = Shot(d, name, checks.dumps(f"{d}/{name}.out", 1)[0])
    except SystemExit:
        return ["scene dumps for"]
    checks.shape(shot)
    checks.not_flat(shot)
    checks.placed(shot, [BUTTON])
    checks.texts(shot)
    try:
        checks.done("checked")
    except SystemExit:
        pass
    return checks.problems


def changed(change):
    r = copy.deepcopy(report)
    change(r["elements"])
    return r


def scene_with(change):
    s = copy.deepcopy(dump)
    change(s[0]["children"][0])
    return s


failures = []
clean = run("clean")
if clean: failures.append(f"the clean screenshot was faulted: {clean}")
cases = [
    ("not 9:16", dict(im=picture((540, 900))), "is not 9:16"),
    ("one colour", dict(im=picture(flat=True)), "nothing much is drawn"),
    ("off its rectangle", dict(rep=changed(lambda e: e[1].update(bounds=[60, 110, 200, 100]))), "its rectangle says"),
    ("hidden behind another", dict(rep=changed(lambda e: e[1].update(frontAtCentre="Popups/Cover"))), "at the centre of"),
    ("a sibling's name", dict(rep=changed(lambda e: e[1].update(frontAtCentre=BUTTON + "Two"))), "at the centre of"),
    ("scaled away", dict(scene=scene_with(lambda n: n.update(scaledAway=True))), "is not on screen"),
    ("no rectangle", dict(scene=scene_with(lambda n: n.pop("rect"))), "is not on screen"),
    ("not drawn", dict(rep=changed(lambda e: e.pop(1))), "was not drawn"),
    ("text too small", dict(rep=changed(lambda e: e[2].update(pixelSize=11))), "under 24"),
    ("missing glyph", dict(rep=changed(lambda e: e[2].update(missingGlyphs=1))), "lacks 1 glyphs"),
    ("missing artwork", dict(rep=changed(lambda e: e[1].update(missingSprite=True))), "no artwork"),
    ("no text at all", dict(rep=changed(lambda e: e.pop(2))), "no text was drawn"),
    ("two dumps for one shot", dict(dumps=2), "scene dumps for"),
]
for i, (fault, planted, said) in enumerate(cases):
    found = run(f"fault{i}", **planted)
    if not any(said in p for p in found):
        failures.append(f"{fault}: not reported ('{said}' expected, found {found})")
for f in failures: print("FAIL:", f)
if failures: sys.exit(1)
print(f"ok: a clean screenshot passes, {len(cases)} planted faults reported")
PY
