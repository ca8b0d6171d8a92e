#!/usr/bin/env python3
"""Writes the card kinds' data, pictures and background materials, and gives the game scene's GameData its
by-kind lists.

Run from the repository root, before make_runner_content.py (which copies the game scene into the runner scene);
it rewrites content/Cards/*, content/Pictures/Cards/*, content/Materials/Cards/* and the GameData entry of
content/Scenes/Game.json.
"""
import json, math, os

from contentlib import ROOT, v, write_file as write, write_png

# In the order of CardUpgradeType: every by-kind list follows it.
KINDS = ["POWER", "DISTANCE", "GUIDED", "DOUBLE", "SIZE"]
# POWER: damage added per card level; DISTANCE: units of throw added per slot tier; SIZE: the bomb's scale per
# slot tier. GUIDED and DOUBLE neither grow nor read a value.
STATS = {"POWER": [2, 3, 4, 6, 8, 10], "DISTANCE": [2, 3, 4, 5, 6], "GUIDED": [0], "DOUBLE": [0],
         "SIZE": [1.25, 1.5, 1.75, 2, 2.25]}
BACKGROUNDS = {"POWER": (0.9, 0.25, 0.2), "DISTANCE": (0.2, 0.55, 0.95), "GUIDED": (0.95, 0.6, 0.1),
               "DOUBLE": (0.6, 0.3, 0.85), "SIZE": (0.25, 0.75, 0.35)}
SIZE = 64


png = write_png  # rows of (r, g, b, a), top row first


# Each picture is a white sign on a clear ground, drawn by a test of the point (x, y) in -1..1, y up.
def bolt(x, y):  # a lightning bolt: more damage
    return abs(x + 0.45 * y - (0.18 if y > 0 else -0.18)) < 0.2 and abs(y) < 0.85
def arrow(x, y):  # an arrow ahead: further throws
    return (abs(y) < 0.16 and -0.8 < x < 0.2) or (x >= 0.2 and abs(y) < 0.75 - (x - 0.2) * 1.25 and x < 0.8)
def crosshair(x, y):  # a sight: guided flight
    r = math.hypot(x, y)
    return abs(r - 0.6) < 0.1 or (r < 0.85 and (abs(x) < 0.07 or abs(y) < 0.07) and r > 0.25)
def pair(x, y):  # two bombs: doubled
    return math.hypot(x + 0.38, y + 0.1) < 0.34 or math.hypot(x - 0.38, y - 0.1) < 0.34
def grow(x, y):  # corners pushed outward: a larger bomb
    corner = abs(x) > 0.45 and abs(y) > 0.45 and (abs(x) > 0.72 or abs(y) > 0.72) and max(abs(x), abs(y)) < 0.9
    return corner or math.hypot(x, y) < 0.3
SIGNS = {"POWER": bolt, "DISTANCE": arrow, "GUIDED": crosshair, "DOUBLE": pair, "SIZE": grow}


def picture(kind):
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            # Four samples a pixel for soft edges.
            hits = sum(SIGNS[kind]((2 * (i + dx) + 1) / SIZE - 1, 1 - (2 * (j + dy) + 1) / SIZE)
                       for dx in (-0.25, 0.25) for dy in (-0.25, 0.25))
            row.append((255, 255, 255, hits * 255 // 4))
        rows.append(row)
    return rows


for kind in KINDS:
    png("Pictures/Cards/%s.png" % kind, picture(kind))
    write("Cards/" + kind, {"type": "CardData", "fields": {"CardType": KINDS.index(kind), "Stats": STATS[kind],
                                                         "CardTexTure": "Pictures/Cards/%s.png" % kind}})
    r, g, b = BACKGROUNDS[kind]
    write("Materials/Cards/" + kind, {"type": "Material", "fields": {"color": {"r": r, "g": g, "b": b, "a": 1}}})

scene_path = os.path.join(ROOT, "Scenes/Game.json")
with open(scene_path) as f:
    scene = json.load(f)
for o in scene["objects"]:
    for c in o.get("components", []):
        if c["type"] == "GameData":
            fields = c.setdefault("fields", {})
            fields["CardDatas"] = ["Cards/" + k for k in KINDS]
            fields["CardBgMaterials"] = ["Materials/Cards/" + k for k in KINDS]
# The HUD's apply area (shown a second into the phase) gets its button: a green pill reading APPLY.
def rect(x, y, w, h, ax=0.5, ay=0.5):
    return {"type": "RectTransform", "fields": {"anchorMin": {"x": ax, "y": ay}, "anchorMax": {"x": ax, "y": ay},
        "anchoredPosition": {"x": x, "y": y}, "sizeDelta": {"x": w, "y": h}, "pivot": {"x": 0.5, "y": 0.5}}}
def find(node, name):
    if node.get("name") == name: return node
    for c in node.get("children", []):
        found = find(c, name)
        if found: return found
    return None
for o in scene["objects"]:
    area = find(o, "ApplyArea")
    if not area: continue
    for c in area["components"]:
        if c["type"] == "Image":  # the area itself is only a frame for the button
            c["fields"]["color"] = {"r": 0, "g": 0, "b": 0, "a": 0}
            c["fields"]["raycastTarget"] = False
    area["children"] = [{"name": "ApplyButton", "components": [rect(0, 0, 420, 110),
            {"type": "ProceduralImage", "fields": {"color": {"r": 0.2, "g": 0.75, "b": 0.3, "a": 1}, "cornerRadius": 55,
                                                   "outlineWidth": 4, "outlineColor": {"r": 1, "g": 1, "b": 1, "a": 1}}},
            {"type": "Button"},
            {"type": "ApplyCardsButton", "fields": {"area": {"object": "HUD/ApplyArea"}}}],
        "children": [{"name": "Label", "components": [rect(0, 0, 420, 110),
            {"type": "Text", "fields": {"text": "APPLY", "font": "DejaVuSans-Bold", "fontSize": 56, "alignment": 4,
                "wrap": False, "raycastTarget": False, "color": {"r": 1, "g": 1, "b": 1, "a": 1}}}]}]}]
# The tutorials' teacher on the HUD: the pointing hand it slides from the first holding slot to the first platform
# (its fingertip is the element's pivot), and the run tutorial's machine.
def hand(x, y):
    finger = (abs(x) < 0.16 and -0.2 < y < 0.78) or math.hypot(x, y - 0.78) < 0.16
    palm = -0.42 < x < 0.58 and -0.9 < y < 0.1 and not (x > 0.33 and y < -0.65 and math.hypot(x - 0.33, y + 0.65) > 0.25)
    knuckles = any(math.hypot(x - kx, y - 0.08) < 0.15 for kx in (0.3, 0.46))
    thumb = math.hypot((x + 0.5) * 0.8, y + 0.25) < 0.2
    return finger or palm or knuckles or thumb
def hand_picture(size=96):
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = (2 * i + 1) / size - 1, 1 - (2 * j + 1) / size
            inside = hand(x * 1.05, y * 1.05)
            edge = not inside and any(hand(x * 1.05 + dx, y * 1.05 + dy)
                                      for dx, dy in ((0.07, 0), (-0.07, 0), (0, 0.07), (0, -0.07)))
            row.append((255, 255, 255, 255) if inside else (30, 30, 45, 255) if edge else (0, 0, 0, 0))
        rows.append(row)
    return rows
png("Pictures/Finger.png", hand_picture())
for o in scene["objects"]:
    if o.get("name") != "HUD": continue
    o["components"] = [c for c in o["components"] if c["type"] not in ("TutorialManager", "TutorialSM")] + [
        {"type": "TutorialManager", "fields": {"finger": {"object": "HUD/TutorialFinger"}}}, {"type": "TutorialSM"}]
    o["children"] = [c for c in o["children"] if c.get("name") != "TutorialFinger"] + [
        {"name": "TutorialFinger", "active": False, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 0, "y": 0},
                "anchoredPosition": {"x": 0, "y": 0}, "sizeDelta": {"x": 130, "y": 130}, "pivot": {"x": 0.5, "y": 0.97}}},
            {"type": "Image", "fields": {"sprite": "Pictures/Finger.png", "raycastTarget": False}}]}]

# ---- The progress bar under the level and money badges: the tags fly into it; its ends show the bombs of the
# current level (left) and of the next (right), one picture per bomb model. Laid out at the reference 720 x 1280:
# it ends 164 units below the top, above the horizon where the far gates' numbers first show, and its pictures
# stay right of the settings toggles, which fan out to x 230 below it.
BOMB_COLORS = [(38, 38, 46), (217, 51, 38), (242, 191, 38)]
def bomb_round(x, y): return math.hypot(x + 0.05, y + 0.1) < 0.58
def bomb_fuse(x, y): return 0.25 < x < 0.45 and 0.35 < y < 0.72 and abs(x - 0.35 - (y - 0.5) * 0.4) < 0.08
def rocket_body(x, y): return (abs(x) < 0.3 and -0.6 < y < 0.3) or math.hypot(x, y - 0.3) < 0.3
def rocket_fins(x, y): return -0.75 < y < -0.3 and 0.3 <= abs(x) < 0.3 + (-0.3 - y) * 0.9
def gold_fins(x, y): return abs(y + 0.1) < 0.22 and 0.5 < abs(x) < 0.85
BOMB_SHAPES = [[(bomb_round, 0), (bomb_fuse, None)], [(rocket_body, 1), (rocket_fins, 0)],
               [(gold_fins, 1), (bomb_round, 2), (bomb_fuse, None)]]
def bomb_picture(level):
    layers = BOMB_SHAPES[level]
    def inside(x, y): return any(test(x, y) for test, _ in layers)
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            x, y = (2 * i + 1) / SIZE - 1, 1 - (2 * j + 1) / SIZE
            px = (0, 0, 0, 0)
            for test, c in layers:
                if test(x, y): px = BOMB_COLORS[c] + (255,) if c is not None else (235, 225, 200, 255)
            # A white rim around the whole sign keeps it readable over the road.
            if px[3] == 0 and any(inside(x + 0.09 * math.cos(a * math.pi / 4), y + 0.09 * math.sin(a * math.pi / 4))
                                  for a in range(8)):
                px = (255, 255, 255, 255)
            row.append(px)
        rows.append(row)
    return rows
for level in range(len(BOMB_SHAPES)):
    png("Pictures/Bombs/Bomb%d.png" % level, bomb_picture(level))
def image(color, **fields):
    return {"type": "ProceduralImage", "fields": dict({"color": color, "raycastTarget": False}, **fields)}
WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
bar = {"name": "ProgressBar", "components": [rect(0, -136, 240, 28, 0.5, 1),
        {"type": "ProgressBarController", "fields": {
            "fillImage": {"object": "HUD/ProgressBar/Fill", "component": "ProceduralImage"},
            "bottomImage": {"object": "HUD/ProgressBar/Bottom", "component": "Image"},
            "topImage": {"object": "HUD/ProgressBar/Top", "component": "Image"},
            "bgSprites": ["Pictures/Bombs/Bomb%d.png" % level for level in range(len(BOMB_SHAPES))]}}],
    "children": [
        {"name": "Back", "components": [rect(0, 0, 240, 28), image({"r": 0.1, "g": 0.1, "b": 0.16, "a": 0.8},
            cornerRadius=14, outlineWidth=4, outlineColor=WHITE)]},
        {"name": "Fill", "components": [rect(0, 0, 228, 16), image({"r": 1.0, "g": 0.85, "b": 0.15, "a": 1},
            type=1, fillMethod=0, fillOrigin=0, fillAmount=0, cornerRadius=8)]},
        {"name": "Bottom", "components": [rect(-124, 0, 52, 52),
            {"type": "Image", "fields": {"sprite": "Pictures/Bombs/Bomb0.png", "raycastTarget": False}}]},
        {"name": "Top", "components": [rect(124, 0, 52, 52),
            {"type": "Image", "fields": {"sprite": "Pictures/Bombs/Bomb1.png", "raycastTarget": False}}]}]}
for o in scene["objects"]:
    if o.get("name") != "HUD": continue
    kids = [c for c in o["children"] if c.get("name") != "ProgressBar"]
    # Before the settings toggles, which fan out over it when opened.
    at = next(i for i, c in enumerate(kids) if c.get("name") == "Sound")
    o["children"] = kids[:at] + [bar] + kids[at:]
write("Scenes/Game", scene)

# ---- The card: a standing board facing the runner (-z), its caption on top, the kind's picture, its value and
# a row of three stars. Every face element sits just in front of the body.
from cardcontent import CUBE, QUAD, glow

write("Materials/Cards/Base", {"type": "Material", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 1}}})
write("Materials/Cards/Glow", {"type": "Material", "fields": {"color": {"r": 1, "g": 0.95, "b": 0.4, "a": 1},
                                                             "shader": 1}})
write("Materials/Cards/Frame", {"type": "Material", "fields": {"color": {"r": 0.25, "g": 0.8, "b": 1, "a": 1},
                                                              "shader": 1}})
# See-through where the picture is clear (the sign is white on a clear ground).
write("Materials/Cards/Picture", {"type": "Material", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 0.99},
                                                                "shader": 1}})
# The ground of a drop area, dark, so that a card of any kind stands out on it.
write("Materials/Cards/Slot", {"type": "Material", "fields": {"color": {"r": 0.13, "g": 0.24, "b": 0.38, "a": 1},
                                                             "shader": 1}})
write("Materials/Cards/StarBack", {"type": "Material", "fields": {"color": {"r": 0.15, "g": 0.15, "b": 0.2, "a": 1},
                                                                 "shader": 1}})
write("Materials/Cards/StarFill", {"type": "Material", "fields": {"color": {"r": 1, "g": 0.85, "b": 0.1, "a": 1},
                                                                 "shader": 1}})
FRONT = -0.07
# A landscape board, 2.9 by 1.9, as wide as its collider: collected, it lies 1.16 by 0.86 on a holding slot or a
# platform (scaled 0.4 by 0.45), as large as fits between a platform and the holding column beside it, so that its
# caption reads on a phone.
BODY = v(2.9, 1.9, 0.12)
CAPTION_FONT, VALUE_FONT = "DejaVuSansCondensed-Bold", "DejaVuSans-Bold"
def quad(name, mat, pos, scale):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": QUAD, "materials": [mat]}}]}
def label(name, x, y, size, text, width, font, squeeze=1):
    """squeeze narrows the letters, keeping their height; width is the room across the board."""
    return {"name": name, "position": v(x, y, FRONT - 0.01), "scale": v(squeeze, 1, 1),
            "components": [{"type": "TextMesh", "fields": {
        "text": text, "size": size, "maxWidth": width / squeeze, "font": font, "faceCamera": False,
        "color": {"r": 1, "g": 1, "b": 1, "a": 1}, "shadowColor": {"r": 0, "g": 0, "b": 0, "a": 0.8}}}]}
def star(i):
    return {"name": "Star%d" % i, "position": v(-0.72 + 0.72 * i, 0, 0), "scale": v(0.6, 0.2, 1),
            "components": [{"type": "StarFill", "fields": {"fill": {"object": "Card/Stars/Star%d/Fill" % i}}}],
            "children": [quad("Back", "Materials/Cards/StarBack", v(0, 0, FRONT), v(1, 1, 1)),
                         quad("Fill", "Materials/Cards/StarFill", v(0, 0, FRONT - 0.005), v(1, 0.8, 1))]}
card = {"name": "Card", "tag": "InGameCard", "layer": "Card",
    "components": [
        {"type": "PickableCard", "fields": {
            "typeImage": {"object": "Card/Picture"}, "bgRenderer": {"object": "Card/Body"},
            "starFills": [{"object": "Card/Stars/Star%d" % i} for i in range(3)],
            "typeText": {"object": "Card/Caption"}, "amountText": {"object": "Card/Value"},
            "stars": {"object": "Card/Stars"}}},
        # A little larger than the board, so a bomb coming down just short of it still meets it; no larger, since
        # a card lying on a platform slot must not reach over the next one (the platforms are 1.3 apart).
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(2.9, 2.3, 1.0)}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        # Switched on by the transition phase for the cards it lays out.
        {"type": "Draggable", "enabled": False, "fields": {"VisibleChild": {"object": "Card/Body"}}}],
    "children": [{"name": "Pivot"},
        {"name": "Body", "scale": BODY, "components": [{"type": "MeshRenderer", "fields": {
            "mesh": CUBE, "materials": ["Materials/Cards/Base", "Materials/Cards/POWER"]}}]},
        # The caption across the top, the kind's sign and the value side by side, the stars along the bottom. The
        # caption takes the top half: a card lying in the phase is seen about 90 px wide on a 360 x 640 phone, and
        # its caption's capitals must stand at least 12 px there; its letters are narrowed so that DISTANCE keeps
        # that height across the board.
        label("Caption", 0, 0.53, 0.82, "CARD", 2.8, CAPTION_FONT, squeeze=0.78),
        quad("Picture", "Materials/Cards/Picture", v(-0.95, -0.18, FRONT), v(0.62, 0.62, 1)),
        label("Value", 0.42, -0.18, 0.78, "", 1.95, VALUE_FONT),
        {"name": "Stars", "position": v(0, -0.72, 0), "children": [star(i) for i in range(3)]}]}
write("Templates/Cards/Card", {"type": "Template", "root": card})
# GUIDED and DOUBLE cards keep the template's value text: DOUBLE's says what it does to a bomb.
VALUE_TEXT = {"DOUBLE": "x2"}
for i, kind in enumerate(KINDS):
    root = {"template": "Templates/Cards/Card", "name": kind,
            "components": [{"type": "PickableCard", "fields": {"Data": {"UpgradeType": i, "FillRate": 0.25}}}]}
    if kind in VALUE_TEXT:
        root["overrides"] = {"Value": {"components": [{"type": "TextMesh", "fields": {"text": VALUE_TEXT[kind]}}]}}
    write("Templates/Cards/" + kind, {"type": "Template", "root": root})

# ---- The transition zone: a trigger across the track that stops the run, with an arch over the road that shows
# where. The platforms come to rest 7 units past the stopped character (which stops about 0.7 short of the zone),
# so the holding slots lie in two columns, one each side of the three platforms, row by row with them; the first
# three (filled first) on the left, where the cards arrive along the track's edge.
STOP = -0.7 + 7 + 1.6
HOLDING_X = 1.33
holding = [{"name": "Slot%d" % i, "position": v(HOLDING_X * (-1 if i < 3 else 1), 0.3, STOP + 1.3 * (i % 3)),
            "components": [{"type": "SnapArea", "fields": {
                               "highlight": {"object": "TransitionZone/HoldingSlots/Slot%d/Glow" % i}}},
                           {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(1.0, 0.3, 0.9)}}],
            "children": [{"name": "Frame", "scale": v(1.2, 0.02, 0.9), "components": [
                {"type": "MeshRenderer", "fields": {"mesh": CUBE, "materials": ["Materials/Cards/Slot"]}}]},
                glow(1.22, 0.92, 0.02)]}
           for i in range(6)]
def part(name, pos, scale):
    return {"name": name, "position": pos, "scale": scale,
            "components": [{"type": "MeshRenderer", "fields": {"mesh": CUBE, "materials": ["Materials/Cards/Frame"]}}]}
# The phase's camera placement: 72 degrees down (the cards' faces seen nearly square on) onto the platforms and both
# holding columns, 7.1 up and 0.5 past the platform row (7 past the stopped character), which it follows along the
# track only. On a 9:16 phone the two columns just fill the width, the three rows sit between the HUD's top badges
# and its APPLY button, and the character with its bombs stays below the screen's edge. The real camera eases over in 0.6 s, and back to the gameplay's when the phase ends.
PHASE_VIEW = {"position": v(0, 7.1, 0), "pitch": 72, "offset": v(0, 0, 0.5)}
# The zone's trigger wall stands between the zone's camera and the cards: the pointer's ray passes through it.
write("Templates/Cards/TransitionZone", {"type": "Template", "root": {"name": "TransitionZone", "tag": "TransitionPhase",
    "layer": "Ignore Raycast",
    "components": [
        {"type": "TransitionPhaseController", "fields": {
            "transitionCamera": {"object": "TransitionZone/Camera"}, "bg": {"object": "TransitionZone/Arch"},
            "cardSlots": [{"object": "TransitionZone/HoldingSlots/Slot%d" % i} for i in range(6)]}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(14, 6, 0.6), "center": v(0, 3, 0)}},
        # Made when the level loads, however far down the track: the cards collected before it travel to it.
        {"type": "MadeWithLevel"}],
    "children": [{"name": "Pivot"},
        {"name": "Arch", "children": [part("PostL", v(-3.7, 1.5, 0), v(0.3, 3, 0.3)),
                                      part("PostR", v(3.7, 1.5, 0), v(0.3, 3, 0.3)),
                                      part("Top", v(0, 3.1, 0), v(7.7, 0.3, 0.3))]},
        {"name": "HoldingSlots", "children": holding},
        {"name": "DragPlane", "position": v(0, 0.6, 0), "components": [{"type": "SnapPlane"}]},
        {"name": "Camera", "active": False, "position": PHASE_VIEW["position"],
         "rotation": {"euler": v(PHASE_VIEW["pitch"], 0, 0)},
         "components": [{"type": "VirtualCamera", "fields": {"priority": 20, "fieldOfView": 60,
             "followOffset": PHASE_VIEW["offset"], "followAxes": v(0, 0, 1), "blendInTime": 0.6}}]}]}})
