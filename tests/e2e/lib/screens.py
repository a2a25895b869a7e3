"""The screenshot checks of the windowed end-to-end tests (imported by their Python blocks, which
window.sh's check_shots runs with this folder on the import path).

A screenshot SHOT is FOLDER/SHOT.png. With ZARVENTO_FRAME_REPORT=1 the client writes its frame
report beside it, FOLDER/SHOT.png.json: every element drawn (path, kind, bounds in frame pixels
with y down, text, pixelSize, missingGlyphs, sprite, missingSprite, frontAtCentre: the path the
rendered frame shows at the element's centre). A script's `dump` prints the scene as one JSON line
that starts with "[": nodes with path, rect ([x, y, w, h] on the 1080x1920 canvas, y up),
scaledAway, text, input and children.

    from screens import Checks, Shot
    checks = Checks("my_window")
    for shot, dump in zip(names, checks.dumps(f"{d}/client.out", len(names))):
        s = Shot(d, shot, dump)
        checks.shape(s); checks.not_flat(s); checks.placed(s, named[shot]); checks.texts(s)
        ...  # the script's own checks, appending to checks.problems
    checks.done("N screens drawn and checked")
"""
import json
import sys
from functools import cached_property

from PIL import Image

REFERENCE_WIDTH, REFERENCE_HEIGHT = 1080, 1920


def scene_dumps(out_path):
    """Every scene dump a client printed, in order."""
    with open(out_path, encoding="utf-8") as out:
        return [json.loads(line) for line in out if line.startswith("[")]


def flatten(dump):
    """A scene dump as {path: node}, every node of every depth."""
    out = {}

    def walk(nodes):
        for n in nodes:
            out[n["path"]] = n
            walk(n.get("children", []))

    walk(dump)
    return out


class Shot:
    """One screenshot: its picture, the frame report beside it and the scene dumped with it."""

    def __init__(self, folder, name, dump=None):
        self.folder, self.name = folder, name
        self.scene = flatten(dump) if dump is not None else {}

    @cached_property
    def image(self):
        return Image.open(f"{self.folder}/{self.name}.png").convert("RGB")

    @property
    def size(self):
        return self.image.size

    @cached_property
    def elements(self):
        """The frame report's elements, in drawing order."""
        with open(f"{self.folder}/{self.name}.png.json", encoding="utf-8") as report:
            return json.load(report)["elements"]

    @cached_property
    def drawn(self):
        """{path: the first element drawn for it}."""
        first = {}
        for e in self.elements:
            first.setdefault(e["path"], e)
        return first

    def texts(self):
        """{path: text} of the text elements drawn."""
        return {e["path"]: e["text"] for e in self.elements if e["kind"] == "text"}

    def pixel_rect(self, rect):
        """A canvas rectangle [x, y, w, h] (y up) in this frame's pixels (x, y, w, h; y down)."""
        k = self.size[0] / REFERENCE_WIDTH
        return rect[0] * k, (REFERENCE_HEIGHT - rect[1] - rect[3]) * k, rect[2] * k, rect[3] * k


class Checks:
    """The problems found in a test's screenshots; done() prints them and ends the check."""

    def __init__(self, test):
        self.test = test
        self.problems = []
        self.sizes = []  # every text's height in reference pixels, of the shots texts() saw
        self._sized = False

    def add(self, problem):
        self.problems.append(problem)

    def dumps(self, out_path, count):
        """The scene dumps of a client's output; ends the check unless there are `count`."""
        dumps = scene_dumps(out_path)
        if len(dumps) != count:
            print(f"{self.test}: {len(dumps)} scene dumps for {count} screenshots")
            sys.exit(1)
        return dumps

    def shape(self, shot, slack=16):
        """A 9:16 picture (|16w - 9h| within the slack)."""
        w, h = shot.size
        if abs(w * 16 - h * 9) > slack:
            self.add(f"{shot.name}: {w}x{h} is not 9:16")

    def not_flat(self, shot, least=20, sample=(135, 240)):
        """At least `least` colours in the picture scaled down to `sample`: something is drawn."""
        colours = len(set(shot.image.resize(sample).getdata()))
        if colours < least:
            self.add(f"{shot.name}: only {colours} colours, nothing much is drawn")

    def drawn(self, shot, paths):
        """Each path was drawn (the frame report holds it)."""
        for path in paths:
            if path not in shot.drawn:
                self.add(f"{shot.name}: {path} was not drawn")

    def placed(self, shot, paths, where=True, front=True):
        """Each path is on screen in the scene dump (a rectangle, not scaled to nothing) and was
        drawn; with `where`, within 1.5 pixels of its rectangle; with `front`, in front at its
        centre (the frame shows it or a child of it there). Returns (path, pixel rectangle,
        drawn element) of those on screen and drawn, for the script's own checks."""
        found = []
        for path in paths:
            node = shot.scene.get(path)
            if not node or node.get("scaledAway") or "rect" not in node:
                self.add(f"{shot.name}: {path} is not on screen")
                continue
            e = shot.drawn.get(path)
            if not e:
                self.add(f"{shot.name}: {path} was not drawn")
                continue
            x, y, rw, rh = shot.pixel_rect(node["rect"])
            found.append((path, (x, y, rw, rh), e))
            if where:
                bx, by, bw, bh = e["bounds"]
                if max(abs(bx - x), abs(by - y), abs(bw - rw), abs(bh - rh)) > 1.5:
                    self.add(f"{shot.name}: {path} drawn at {[round(v) for v in e['bounds']]}, "
                             f"its rectangle says {[round(v) for v in (x, y, rw, rh)]}")
            if front:
                at = e["frontAtCentre"]
                if not (at == path or at.startswith(path + "/")):
                    self.add(f"{shot.name}: at the centre of {path} the frame shows {at or 'nothing'}")
        return found

    def texts(self, shot, sizes=True):
        """No text or strip lacks a glyph, no picture lacks its artwork; with `sizes`, every text
        is at least 24 pixels tall in the 1080x1920 reference (and done() fails if these shots
        held no text at all: the size check would have seen nothing)."""
        h = shot.size[1] if sizes else None
        self._sized = self._sized or sizes
        for e in shot.elements:
            if sizes and e["kind"] == "text" and e["text"]:
                px = e["pixelSize"] * REFERENCE_HEIGHT / h
                self.sizes.append(px)
                if px < 23.5:
                    self.add(f"{shot.name}: {e['path']} '{e['text']}' is {px:.0f} px in the reference, under 24")
            if e.get("missingGlyphs"):
                self.add(f"{shot.name}: {e['path']} '{e.get('text')}' lacks {e['missingGlyphs']} glyphs")
            if e.get("missingSprite"):
                self.add(f"{shot.name}: {e['path']} shows a picture with no artwork: {e.get('sprite')}")

    def done(self, summary):
        """Prints the problems and exits 1, or prints the summary and returns."""
        if self._sized and not self.sizes:
            self.add("no text was drawn: the size check saw nothing to check")
        if self.problems:
            print(f"{self.test}: " + "; ".join(self.problems[:12]))
            sys.exit(1)
        if self.sizes:
            summary += f" ({len(self.sizes)} texts, the smallest {min(self.sizes):.0f} px in the reference)"
        print(f"{self.test}: {summary}")
