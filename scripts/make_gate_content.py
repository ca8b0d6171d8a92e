#!/usr/bin/env python3
"""Writes the multiplier gates' templates and materials, and gives the game scene's GameData the gates' divisors.

Run from the repository root, before make_runner_content.py (which copies the game scene into the runner scene) and
make_track_content.py (whose levels place these gates); it rewrites content/Templates/Gates/*,
content/Materials/Gates/* and the gate entries of the GameData in content/Scenes/Game.json.
"""
import json, os

from contentlib import ROOT, euler, v, write_file as write

CUBE, SPHERE = 0, 1
PIVOT = {"name": "Pivot"}
FIRERATE, RANGE = 0, 1

# A runner passing a gate gets its number divided by these: a fire-rate gate showing 10 takes half a second off the
# pause between launches, a range gate showing 10 adds 10 units to the throw.
FIRE_RATE_DIVIDE, FIRE_RANGE_DIVIDE = 20, 1


def rgba(r, g, b, a=1.0): return {"r": r, "g": g, "b": b, "a": a}
def mesh(kind, mat): return {"type": "MeshRenderer", "fields": {"mesh": kind, "materials": ["Materials/Gates/" + mat]}}


for name, (r, g, b) in {"Post": (0.85, 0.86, 0.9), "Wood": (0.62, 0.4, 0.2), "WoodDark": (0.45, 0.28, 0.13),
                        "Track": (0.2, 0.2, 0.22)}.items():
    write("Materials/Gates/" + name, {"type": "Material", "fields": {"color": rgba(r, g, b)}})

# The panel: 3 wide and 2.5 high, its middle 2.6 above the road, on two posts; a gate stands in one half of the
# 7-unit road. The trigger reaches 6 up, above the highest arc of a thrown bomb (3 over the platforms).
WIDTH, HEIGHT, MIDDLE = 3.0, 2.5, 2.6
TRIGGER = {"size": v(3.3, 6, 0.6), "center": v(0, 3, 0)}
# Numbers large enough to read on a small phone from 20 units off: a line 1.6 high, the power under it.
NUMBER_SIZE, POWER_SIZE = 1.6, 0.52
GREEN, RED, GRAY = rgba(0.2, 0.72, 0.35), rgba(0.86, 0.24, 0.22), rgba(0.55, 0.56, 0.6)
LOCK_TRACK = 2.4  # units the lock's pointer travels, from shut to open


def planks(path, count):
    """Boards barred across the panel, tilted one way and the other; held still until a hit knocks one loose."""
    out = []
    for i in range(count):
        y = MIDDLE - HEIGHT * 0.32 + HEIGHT * 0.64 * i / max(count - 1, 1)
        out.append({"name": "Plank%d" % i, "position": v(0, y, -0.25), "rotation": euler(0, 0, 9 if i % 2 else -9),
                    "scale": v(WIDTH + 0.5, 0.3, 0.12),
                    "components": [mesh(CUBE, "Wood" if i % 2 else "WoodDark"), {"type": "BoxCollider"},
                                   {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.5}}]})
    return {"name": "Planks", "active": False, "children": out}, [{"object": path + "/Mover/Planks/Plank%d" % i}
                                                                  for i in range(count)]


def gate(name, params, locked_planks=0, path_points=None, follow_speed=1.2):
    root = name
    mover = root + "/Mover"
    children = [
        # The frame: a larger panel just behind the face, in the outline colour.
        {"name": "Frame", "position": v(0, MIDDLE, 0.03), "components": [{"type": "PanelRenderer", "fields": {
            "size": {"x": WIDTH + 0.3, "y": HEIGHT + 0.3}, "cornerRadius": 0.4, "color": GREEN}}]},
        {"name": "Face", "position": v(0, MIDDLE, 0), "components": [{"type": "PanelRenderer", "fields": {
            "size": {"x": WIDTH, "y": HEIGHT}, "cornerRadius": 0.3, "outlineWidth": 0.06,
            "outlineColor": rgba(1, 1, 1, 0.85), "color": GREEN}}]},
        {"name": "Number", "position": v(0, MIDDLE + 0.32, -0.05), "components": [{"type": "TextMesh", "fields": {
            "text": "0", "size": NUMBER_SIZE, "faceCamera": False, "color": rgba(1, 1, 1)}}]},
        {"name": "Power", "position": v(0, MIDDLE - 0.8, -0.05), "components": [{"type": "TextMesh", "fields": {
            "text": "", "size": POWER_SIZE, "faceCamera": False, "color": rgba(1, 1, 1)}}]},
        {"name": "PostL", "position": v(-WIDTH / 2 + 0.2, (MIDDLE - HEIGHT / 2) / 2, 0.05),
         "scale": v(0.16, MIDDLE - HEIGHT / 2, 0.16), "components": [mesh(CUBE, "Post")]},
        {"name": "PostR", "position": v(WIDTH / 2 - 0.2, (MIDDLE - HEIGHT / 2) / 2, 0.05),
         "scale": v(0.16, MIDDLE - HEIGHT / 2, 0.16), "components": [mesh(CUBE, "Post")]},
        {"name": "Sparkle", "position": v(0, MIDDLE, -0.2), "components": [{"type": "ParticleSystem", "fields": {
            "duration": 0.2, "looping": False, "playOnAwake": False, "startLifetime": 0.5, "startSpeed": 3,
            "startSize": 0.25, "randomness": 0.5, "startColor": rgba(0.6, 1, 0.6), "endColor": rgba(1, 1, 1, 0),
            "bursts": [{"time": 0, "count": 14}]}}]},
    ]
    fields = {"T_Level": {"object": mover + "/Number"}, "T_Power": {"object": mover + "/Power"},
              "gateCollider": {"object": mover, "component": "BoxCollider"},
              "gateImage": {"object": mover + "/Face"}, "outline": {"object": mover + "/Frame"},
              "layer": ["Gate"], "colorGreen": GREEN, "colorRed": RED, "colorGray": GRAY,
              "outlineGreen": rgba(0.1, 0.42, 0.2), "outlineRed": rgba(0.5, 0.1, 0.1), "outlineGray": GRAY,
              "outlineFullGray": rgba(0.32, 0.32, 0.35), "fullGray": GRAY,
              "healParticle": {"object": mover + "/Sparkle"}, "gateTransform": {"object": mover},
              "splineComputer": {"object": root}, "splineFollower": {"object": mover},
              # It stands 5 units tall: it sinks until all of that is under the road.
              "sinkHeight": 5, "Data": params}
    if locked_planks:
        wood, refs = planks(root, locked_planks)
        children.append(wood)
        fields["woodenParent"] = {"object": mover + "/Planks"}
        fields["woodens"] = refs
        # The lock's progress track under the panel: 672 of the track's own units from shut to open.
        children.append({"name": "LockTrack", "position": v(-LOCK_TRACK / 2, MIDDLE - HEIGHT / 2 - 0.2, -0.05),
                         "scale": v(LOCK_TRACK / 672, 1, 1), "children": [
            {"name": "Rail", "position": v(336, 0, 0.01), "components": [{"type": "PanelRenderer", "fields": {
                "size": {"x": 672, "y": 0.1}, "cornerRadius": 0, "color": rgba(0.2, 0.2, 0.22)}}]},
            {"name": "Pointer", "components": [{"type": "PanelRenderer", "fields": {
                "size": {"x": 0.25 * 672 / LOCK_TRACK, "y": 0.25}, "cornerRadius": 0, "color": rgba(1, 0.85, 0.2)}}]}]})
        fields["pointer"] = {"object": mover + "/LockTrack/Pointer"}
    points = path_points or []
    write("Templates/Gates/" + name, {"type": "Template", "root": {"name": name,
        "components": [{"type": "MultiplierGate", "fields": fields},
                       # Lets the trigger on the moving part report to the gate.
                       {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                       {"type": "Path", "fields": {"kind": params.get("SplineType", 0),
                                                   "points": [{"position": p} for p in points]}}],
        "children": [PIVOT, {"name": "Mover", "layer": "Gate", "components": [
            {"type": "BoxCollider", "fields": dict(TRIGGER, isTrigger=True)},
            {"type": "PathFollower", "enabled": False, "fields": {"path": {"object": root}, "followSpeed": follow_speed,
                                                                   "applyRotation": False}}],
            "children": children}]}})


def data(kind, number, **more):
    d = {"Type": kind, "FireRate": number if kind == FIRERATE else 0, "Range": number if kind == RANGE else 0}
    d.update(more)
    return d


# Swaying and travelling gates start when the runner is 30 units from them, so they move while it chooses.
NEAR = 30
SWAY = {"isRightMove": True, "MoveAmount": 0.6, "MoveTime": 0.5, "moveDistance": NEAR}
# Forward and back again along a bend, from the gate's own place.
BEND = [v(0, 0, 0), v(0.5, 0, 1.5), v(0, 0, 3)]
TRAVEL = {"isBezierMove": True, "isPingPong": True, "SplineType": 0, "moveDistance": NEAR,
          "splinePoints": [{"type": 0, "position": p, "color": rgba(1, 1, 1), "normal": v(0, 1, 0), "size": 1,
                            "tangent": p, "tangent2": p} for p in BEND]}
# Locked: six hits open it, a plank falling every second hit.
LOCK = {"IsWoodenLocked": True, "RequiredHitCount": 6}

for kind, title, number in ((FIRERATE, "FireRate", 4), (RANGE, "Range", 4)):
    gate(title, data(kind, number))
    gate(title + "Locked", data(kind, number, **LOCK), locked_planks=3)
    gate(title + "Swaying", data(kind, number, **SWAY))
    gate(title + "Path", data(kind, number, **TRAVEL), path_points=BEND)

scene_path = os.path.join(ROOT, "Scenes/Game.json")
with open(scene_path) as f:
    scene = json.load(f)
for o in scene["objects"]:
    for c in o.get("components", []):
        if c["type"] == "GameData":
            fields = c.setdefault("fields", {})
            fields["GateFireRateDivideValue"] = FIRE_RATE_DIVIDE
            fields["GateFireRangeDivideValue"] = FIRE_RANGE_DIVIDE
with open(scene_path, "w") as f:
    json.dump(scene, f, indent=2)
    f.write("\n")
