#!/usr/bin/env python3
"""Writes the runner's content: the character, the platform row, the road and its
scenery, speed pads, obstacles, the runner track layout and its scene.

Run from the repository root; it rewrites content/Materials/Runner/*,
content/Pictures/Road.png, content/Templates/Runner/* (the figure too, which the bomb rig's
character wears), content/Layouts/Runner.json
and content/Scenes/Runner.json.
"""
import json, os, struct, zlib

from contentlib import ROOT, euler, v, write_file
CUBE, SPHERE, CYLINDER, CAPSULE, PLANE = 0, 1, 2, 3, 4
STILL, RUN, FALL, RISE, SQUASH = 0, 1, 2, 3, 4


FIRST_CHILD = {}  # template path -> placement of its first child, for the layout entries


def write(path, obj):
    root = obj.get("root")
    if root is not None:
        kids = root.get("children", [])
        FIRST_CHILD[path] = kids[0] if kids else {}
    write_file(path, obj)


def rgba(r, g, b, a=1): return {"r": r, "g": g, "b": b, "a": a}
def mat(name): return "Materials/Runner/" + name
def mesh(kind, name): return {"type": "MeshRenderer", "fields": {"mesh": kind, "materials": [mat(name)]}}
def part(name, kind, material, pos, scale, rot=None):
    n = {"name": name, "position": pos, "scale": scale, "components": [mesh(kind, material)]}
    if rot: n["rotation"] = rot
    return n


def png(path, w, h, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


# Asphalt with a dashed centre line and solid edge lines; it repeats along the road.
def road(x, y):
    if x < 3 or x > 60: return (235, 235, 235)
    if 31 <= x <= 32 and (y % 32) < 18: return (250, 220, 70)
    n = ((x * 7 + y * 13) % 11) - 5
    return (88 + n, 92 + n, 100 + n)
png("Pictures/Road.png", 64, 64, road)

materials = {
    "Skin": {"color": rgba(1.0, 0.8, 0.65)},
    "Shirt": {"color": rgba(0.15, 0.45, 0.95)},
    "Pants": {"color": rgba(0.15, 0.17, 0.25)},
    "Shoe": {"color": rgba(0.95, 0.95, 0.95)},
    "Platform": {"color": rgba(0.95, 0.6, 0.15)},
    "PlatformRim": {"color": rgba(0.35, 0.2, 0.1)},
    "Road": {"color": rgba(1, 1, 1), "mainTexture": "Pictures/Road.png", "mainTextureScale": {"x": 1, "y": 12}},
    "Grass": {"color": rgba(0.35, 0.7, 0.35)},
    "Pillar": {"color": rgba(0.85, 0.82, 0.78)},
    # The pad shows "_Negative_Color" when it speeds the runner up and "_Positive_Color" when it slows it down.
    "Pad": {"color": rgba(1, 1, 1, 1), "colors": {"_Negative_Color": rgba(0.1, 0.95, 0.55), "_Positive_Color": rgba(0.95, 0.25, 0.3)}},
    "Arrow": {"color": rgba(1, 1, 1), "shader": 1},
    "Steel": {"color": rgba(0.75, 0.78, 0.82)},
    "Hazard": {"color": rgba(0.95, 0.2, 0.15)},
    "Post": {"color": rgba(0.25, 0.25, 0.3)},
}
for name, fields in materials.items():
    write(mat(name), {"type": "Material", "fields": fields})

# ---- The character: a figure of primitives that runs, falls over and gets up again.
figure = {"name": "Figure", "components": [{"type": "Animator", "fields": {
    "states": [
        {"name": "Run", "motion": RUN, "duration": 0.45, "amplitude": 1, "loop": True},
        {"name": "Die", "motion": FALL, "duration": 0.8, "loop": False},
        {"name": "Recover", "motion": RISE, "duration": 0.7, "loop": False, "exitTo": "Run"},
    ],
    "transitions": [
        {"from": "", "to": "Die", "trigger": "Die"},
        {"from": "Die", "to": "Recover", "trigger": "Recover"},
    ],
    "defaultState": "Run"}}],
    "children": [
        part("Torso", CAPSULE, "Shirt", v(0, 1.05, 0), v(0.55, 0.45, 0.35)),
        part("Head", SPHERE, "Skin", v(0, 1.65, 0), v(0.38, 0.38, 0.38)),
        part("ArmL", CAPSULE, "Skin", v(-0.38, 1.05, 0.05), v(0.16, 0.32, 0.16), euler(-25, 0, 8)),
        part("ArmR", CAPSULE, "Skin", v(0.38, 1.05, -0.05), v(0.16, 0.32, 0.16), euler(25, 0, -8)),
        part("LegL", CAPSULE, "Pants", v(-0.15, 0.42, -0.08), v(0.2, 0.4, 0.2), euler(20, 0, 0)),
        part("LegR", CAPSULE, "Pants", v(0.15, 0.42, 0.08), v(0.2, 0.4, 0.2), euler(-20, 0, 0)),
        part("ShoeL", CUBE, "Shoe", v(-0.15, 0.06, -0.18), v(0.18, 0.1, 0.3)),
        part("ShoeR", CUBE, "Shoe", v(0.15, 0.06, 0.2), v(0.18, 0.1, 0.3)),
    ]}


# The figure on its own, for other characters (the bomb rig's runner) to wear.
write("Templates/Runner/Figure", {"type": "Template", "root": figure})


def platform(i, z):
    return {"name": "Platform%d" % i, "position": v(0, 0, z),
            "components": [{"type": "Animator", "fields": {
                "states": [{"name": "Idle", "motion": STILL}, {"name": "Bounce", "motion": SQUASH, "duration": 0.3,
                                                                "amplitude": 1, "loop": False, "exitTo": "Idle"}],
                "transitions": [{"from": "", "to": "Bounce", "trigger": "Bounce"}], "defaultState": "Idle"}}],
            "children": [part("Base", CYLINDER, "PlatformRim", v(0, 0.05, 0), v(1.3, 0.1, 1.3)),
                         part("Top", CYLINDER, "Platform", v(0, 0.16, 0), v(1.1, 0.12, 1.1))]}


write("Templates/Runner/Runner", {"type": "Template", "root": {"name": "Runner", "children": [
    {"name": "Player", "tag": "Player", "components": [
        {"type": "PlayerMovementController", "fields": {"moveType": 0, "speed": 2.5, "swipeClamp": 2.6,
                                                        "animator": {"object": "Runner/Player/Figure"},
                                                        "playerCollider": {"object": "Runner/Player"},
                                                        "rb": {"object": "Runner/Player"}}},
        {"type": "PlayerController", "fields": {
            "platformParent": {"object": "Runner/PlatformRow"},
            "platforms": [{"object": "Runner/PlatformRow/Platform%d" % i} for i in range(3)],
            "movementController": {"object": "Runner/Player"},
            "fireRateClampValues": {"x": 0.25, "y": 2.5},
            "fireRangeClampValues": {"x": 5, "y": 25},
            "gameplayCamera": {"object": "Runner/PlatformRow/Camera"}}},
        {"type": "TouchInput"},
        {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.35, "height": 1.8, "center": v(0, 0.9, 0)}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
     "children": [figure]},
    {"name": "PlatformRow", "children": [
        platform(0, -1.5), platform(1, -2.9), platform(2, -4.3),
        # It follows three quarters of the runner's sideways move, so the runner and its platforms stay in view.
        {"name": "Camera", "position": v(0, 7.5, -9.5), "rotation": euler(28, 0, 0),
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "minHorizontalFieldOfView": 36, "backgroundColor": rgba(0.55, 0.78, 0.97)}},
                        {"type": "VirtualCamera", "fields": {"follow": {"object": "Runner/Player"}, "fieldOfView": 60,
                            "followAxes": v(0.75, 0, 0), "damping": 0.3, "maxLag": 0.6}}]},
        {"name": "Sun", "rotation": euler(50, -30, 0), "components": [{"type": "Light", "fields": {"intensity": 1.1}}]}]},
]}})

# ---- Track pieces.
write("Templates/Runner/Road", {"type": "Template", "root": {"name": "Road", "children": [
    {"name": "Surface", "position": v(0, -0.1, 0), "scale": v(6.4, 0.2, 130),
     "components": [mesh(CUBE, "Road"), {"type": "GroundSide", "fields": {"scroll": True, "scrollSpeed": 0.4}}]},
    part("GrassL", CUBE, "Grass", v(-18.2, -0.15, 0), v(30, 0.2, 130)),
    part("GrassR", CUBE, "Grass", v(18.2, -0.15, 0), v(30, 0.2, 130)),
]}})
write("Templates/Runner/Pillar", {"type": "Template", "root": {"name": "Pillar", "children": [
    part("Shaft", CYLINDER, "Pillar", v(0, 3, 0), v(0.18, 3, 0.18)),
    part("Cap", CUBE, "Pillar", v(0, 6.1, 0), v(0.3, 0.2, 0.3))]}})
write("Templates/Runner/Pillars", {"type": "Template", "root": {"name": "Pillars", "components": [
    {"type": "PillarGenerator", "fields": {"Pillar": "Templates/Runner/Pillar", "treshold": 0.7, "bounds": v(1.5, 0, 120)}}]}})

arrow = lambda z: part("Arrow", CUBE, "Arrow", v(0, 0.03, z), v(0.5, 0.02, 0.18), euler(0, 45, 0))
write("Templates/Runner/SpeedPad", {"type": "Template", "root": {"name": "SpeedPad", "components": [
    {"type": "SpeedModifier", "fields": {"ModifierRenderer": {"object": "SpeedPad/Surface"}, "Data": {"Multiplier": 2}}},
    {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(2, 1, 4), "center": v(0, 0.5, 0)}}],
    "children": [{"name": "Surface", "position": v(0, 0.02, 0), "scale": v(2, 0.04, 4), "components": [mesh(CUBE, "Pad")]}]}})

# An obstacle's root stands 6 units past its hazard: it sinks away once the runner is a unit beyond it.
HAZARD = -6
def obstacle(name, kind, hazard, extra=(), moving="Hazard"):
    return {"type": "Template", "root": {"name": name, "components": [
        {"type": "ObstacleController", "fields": {
            "sawTR": {"object": name + "/" + moving} if kind else None,
            "cylindirTR": {"object": name + "/" + moving} if not kind else None,
            "Data": {"Type": kind}}}],
        "children": [hazard] + list(extra)}}

cyl = {"name": "Hazard", "tag": "Obstacle", "position": v(0, 0, HAZARD), "components": [
    {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.55, "height": 2.4, "center": v(0, 1.2, 0)}}],
    "children": [part("Drum", CYLINDER, "Hazard", v(0, 1.2, 0), v(1.1, 1.2, 1.1)),
                 part("Stripe", CUBE, "Steel", v(0, 1.2, 0), v(1.6, 0.25, 0.25))]}
write("Templates/Runner/SpinningCylinder", obstacle("SpinningCylinder", 0, cyl))


def blade(x):
    return {"name": "Hazard", "tag": "Obstacle", "position": v(x, 1.0, HAZARD), "components": [
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.9}}],
        "children": [part("Disc", CYLINDER, "Steel", v(0, 0, 0), v(1.8, 0.06, 1.8), euler(90, 0, 0)),
                     part("Hub", CYLINDER, "Hazard", v(0, 0, 0), v(0.5, 0.1, 0.5), euler(90, 0, 0)),
                     part("ToothA", CUBE, "Steel", v(0, 0, 0), v(2.1, 0.22, 0.05)),
                     part("ToothB", CUBE, "Steel", v(0, 0, 0), v(0.22, 2.1, 0.05))]}
post = lambda x: part("Post", CUBE, "Post", v(x, 0.55, HAZARD), v(0.15, 1.1, 0.15))
write("Templates/Runner/Saw", obstacle("Saw", 1, blade(0), [post(0)]))
# The sliding blade is a child of its rail, which stands at the blade's height: the blade slides from local x -1
# to 1 along the rail, so its 0.9 radius sweeps 1.9 units either side of the rail's centre.
slider = {"name": "Rail", "position": v(0, 1.0, HAZARD), "children": [
    dict(blade(0), position=v(0, 0, 0)),
    part("Bar", CUBE, "Post", v(0, -0.9, 0), v(4.3, 0.2, 0.2)),
    part("PostL", CUBE, "Post", v(-2.15, -0.45, 0), v(0.15, 1.1, 0.15)),
    part("PostR", CUBE, "Post", v(2.15, -0.45, 0), v(0.15, 1.1, 0.15))]}
write("Templates/Runner/SlidingSaw", obstacle("SlidingSaw", 2, slider, moving="Rail/Hazard"))

# ---- The runner layout: pads and obstacles to steer between, pillars along both sides.
def placement(pos=None, rot=None, scale=None):
    q = {"x": 0, "y": 0, "z": 0, "w": 1} if rot is None else rot
    return {"LocalPosition": dict(v(), **(pos or {})), "LocalRotation": q, "LocalScale": dict(v(1, 1, 1), **(scale or {}))}


def entry(template, pos, params=""):
    path = "Templates/Runner/" + template
    child = FIRST_CHILD[path]
    return {"Object": path, "ActiveSelf": True, "ParametersJSON": params,
            "RootTransfrom": placement(pos),
            # The loader re-places the first child: keep the template's own placement.
            "ChildTransfrom": placement(child.get("position"), child.get("rotation"), child.get("scale"))}

def pad(x, z, m): return entry("SpeedPad", v(x, 0, z), json.dumps({"Multiplier": m}, indent=4))
def hazard(t, x, z): return entry(t, v(x, 0, z - HAZARD))

objects = [
    entry("Runner", v(0, 0, 0)),
    entry("Road", v(0, 0, 55)),
    entry("Pillars", v(-6.5, 0, -5)),
    entry("Pillars", v(6.5, 0, -5)),
    pad(-1.4, 9, 2), pad(1.4, 9, -2),
    hazard("SpinningCylinder", 1.2, 17),
    hazard("Saw", -1.2, 24),
    pad(0, 31, 2),
    hazard("SlidingSaw", 0, 40),
    pad(1.4, 48, -2), pad(-1.4, 48, 2),
    hazard("SpinningCylinder", -1.2, 56),
    hazard("Saw", 1.2, 62),
    hazard("SlidingSaw", 0, 70),
    pad(0, 78, 2),
    hazard("SpinningCylinder", 0, 88),
]
write("Layouts/Runner", {"type": "LevelData", "fields": {"levelObjects": objects}})

# ---- The runner scene: the game scene's managers, loading the runner layout, started by a tap.
with open(os.path.join(ROOT, "Scenes/Game.json")) as f:
    scene = json.load(f)
for o in scene["objects"]:
    for c in o.get("components", []):
        if c["type"] == "LevelManager":
            c["fields"] = {"LevelListType": 2, "levelAssets": ["Layouts/Runner"]}
scene["objects"].append({"name": "Start", "components": [{"type": "TapToStart"}]})
write("Scenes/Runner", scene)
