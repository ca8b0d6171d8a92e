#!/usr/bin/env python3
"""Writes the bomb, container, finish-zone and pickup templates and the level layouts.

Run from the repository root after make_runner_content.py (the levels use its figure, road picture, pillars,
speed pads and obstacles); it rewrites content/Materials/*, content/Templates/{Bombs,Targets,Finish,Pickups,Rig,
Track} and content/Levels/Level N.json. The game finds the levels by listing content/Levels, so a new
level(N, ...) call below is all a new level needs (numbers from 0, no gaps).
"""
import json, os, math

import random

from contentlib import ROOT, euler, v, write_file as write, write_png
from cardcontent import platform_row_cards, platform_slot

# Layouts re-place a placed object's first child; the templates they place start with this empty one.
PIVOT = {"name": "Pivot"}

def mesh(kind, mat): return {"type": "MeshRenderer", "fields": {"mesh": kind, "materials": ["Materials/" + mat]}}
CUBE, SPHERE, CYLINDER, CAPSULE, PLANE, QUAD = 0, 1, 2, 3, 4, 5
# World labels (hit points, BEST) fade from 20 units in front of the camera and are gone at 30: further off they are
# too small to read and pile up at the horizon.
LABEL_FADE = {"fadeStart": 20, "fadeEnd": 30}

colors = {
    "Bomb0": (0.15, 0.15, 0.18), "Bomb1": (0.85, 0.2, 0.15), "Bomb2": (0.95, 0.75, 0.15), "Fuse": (0.9, 0.9, 0.85),
    "Evolved": (0.55, 0.1, 0.75), "Crate": (0.72, 0.48, 0.25), "CrateDark": (0.5, 0.3, 0.15),
    "Barrel": (0.2, 0.45, 0.8), "Capsule": (0.3, 0.85, 0.95), "Base": (0.55, 0.55, 0.6), "Money": (0.2, 0.8, 0.3),
    "Ground": (0.42, 0.44, 0.48), "Side": (0.3, 0.6, 0.3), "Player": (0.2, 0.5, 1.0), "Platform": (0.92, 0.92, 0.95),
    "Tag": (1.0, 0.9, 0.2), "Marker": (1.0, 0.3, 0.5), "Finish": (1, 1, 1),
}
for name, (r, g, b) in colors.items():
    write("Materials/" + name, {"type": "Material", "fields": {"color": {"r": r, "g": g, "b": b, "a": 1}}})
# The mark a bomb leaves where it lands without a hit: a scorch that fades out to nothing well inside the picture's
# square, so that neither its corners nor its edges show, under a star of jagged cracks from its middle. Drawn with
# blending (the material's alpha is under 1), so the road shows through where the picture is clear.
def crack_picture(size=128, rays=7, seed=11):
    rng = random.Random(seed)
    lines = []  # (x0, y0, x1, y1, half width), in units of the picture's half size
    def crack(x, y, angle, length, width, branches):
        steps = 6
        for i in range(steps):
            angle += rng.uniform(-0.45, 0.45)
            step = length / steps
            nx, ny = x + step * math.cos(angle), y + step * math.sin(angle)
            lines.append((x, y, nx, ny, width * (1 - 0.7 * i / steps)))
            if branches and rng.random() < 0.35:
                crack(nx, ny, angle + rng.choice((-1, 1)) * rng.uniform(0.5, 1.0), length * 0.35, width * 0.6, False)
            x, y = nx, ny
    for k in range(rays):
        crack(0, 0, 2 * math.pi * (k + rng.uniform(-0.25, 0.25)) / rays, rng.uniform(0.55, 0.8), 0.06, True)
    def to_line(px, py, x0, y0, x1, y1):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - x0 - t * dx, py - y0 - t * dy)
    def smooth(e0, e1, x):
        t = max(0.0, min(1.0, (x - e0) / (e1 - e0)))
        return t * t * (3 - 2 * t)
    rows = []
    for j in range(size):
        row = []
        for i in range(size):
            x, y = (2 * i + 1) / size - 1, 1 - (2 * j + 1) / size
            r = math.hypot(x, y)
            scorch = 0.55 * (1 - smooth(0.25, 0.95, r)) + 0.1 * math.sin(7 * x + 5 * y) * (1 - smooth(0.2, 0.9, r))
            near = min((to_line(x, y, *l[:4]) - l[4] for l in lines), default=1)
            cracked = (1 - smooth(-0.01, 0.02, near)) * (1 - smooth(0.7, 0.98, r))
            a = max(scorch, 0.95 * cracked)
            shade = 1 - cracked  # the cracks are darker than the scorch
            row.append((int(20 + 28 * shade), int(16 + 24 * shade), int(14 + 20 * shade), int(round(255 * max(0.0, a)))))
        rows.append(row)
    return rows
write_png("Pictures/Crack.png", crack_picture())
write("Materials/Crack", {"type": "Material", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 0.95},
    "mainTexture": "Pictures/Crack.png"}})
# The runner's asphalt picture (made by make_runner_content.py) repeats every 10 units along a 40-unit ground piece.
write("Materials/Road", {"type": "Material", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 1},
    "mainTexture": "Pictures/Road.png", "mainTextureScale": {"x": 1, "y": 4}}})

# Bomb models by level: a round bomb, a red rocket, a golden twin-finned bomb.
models = [
    {"name": "Model0", "children": [
        {"name": "Body", "scale": v(0.7, 0.7, 0.7), "components": [mesh(SPHERE, "Bomb0")]},
        {"name": "Fuse", "position": v(0, 0.42, 0), "scale": v(0.12, 0.2, 0.12), "components": [mesh(CYLINDER, "Fuse")]}]},
    {"name": "Model1", "children": [
        {"name": "Body", "rotation": euler(90, 0, 0), "scale": v(0.45, 0.45, 0.45), "components": [mesh(CAPSULE, "Bomb1")]},
        {"name": "Nose", "position": v(0, 0, 0.45), "scale": v(0.3, 0.3, 0.3), "components": [mesh(SPHERE, "Fuse")]}]},
    {"name": "Model2", "children": [
        {"name": "Body", "scale": v(0.8, 0.8, 0.8), "components": [mesh(SPHERE, "Bomb2")]},
        {"name": "FinL", "position": v(-0.45, 0, -0.2), "scale": v(0.1, 0.5, 0.4), "components": [mesh(CUBE, "Bomb1")]},
        {"name": "FinR", "position": v(0.45, 0, -0.2), "scale": v(0.1, 0.5, 0.4), "components": [mesh(CUBE, "Bomb1")]}]},
]
for m in models:
    write("Templates/Bombs/" + m["name"], {"type": "Template", "root": m})
write("Templates/Bombs/Evolved", {"type": "Template", "root": {"name": "Evolved", "children": [
    {"name": "Body", "scale": v(0.85, 0.85, 0.85), "components": [mesh(SPHERE, "Evolved")]},
    {"name": "Spike", "rotation": euler(45, 45, 0), "scale": v(0.6, 0.6, 0.6), "components": [mesh(CUBE, "Evolved")]}]}})
# The crack's width and the road's, in units: the bomb keeps a crack inside the road.
CRACK_SIZE, ROAD_WIDTH = 1.4, 7
ROAD_HALF_WIDTH = ROAD_WIDTH / 2
# Bombs come down one after another in the runner's lane: a crack goes only where none lies this near, so they lie
# side by side, their soft edges just touching, instead of running together into a stripe.
CRACK_SPACING = 1.2
# A flat decal: the bomb lays it down by turning it 90 degrees about x, so it is a quad (upright, facing -z), not
# the 10-unit ground plane, which that turn would stand up as a black wall across the road.
write("Templates/Bombs/Crack", {"type": "Template", "root": {"name": "Crack", "scale": v(CRACK_SIZE, CRACK_SIZE, 1),
    "components": [mesh(QUAD, "Crack")]}})

blast = {"type": "ParticleSystem", "fields": {"duration": 0.3, "looping": False, "playOnAwake": False,
    "startLifetime": 0.6, "startSpeed": 4, "startSize": 0.35, "randomness": 0.5, "endSize": 0.2,
    "startColor": {"r": 1, "g": 0.6, "b": 0.1, "a": 1}, "endColor": {"r": 0.4, "g": 0.1, "b": 0.05, "a": 0},
    "gravityModifier": 0.2, "bursts": [{"time": 0, "count": 30}]}}
write("Templates/Bombs/Bomb", {"type": "Template", "root": {"name": "Bomb", "children": [
        dict(models[0], name="Model"),
        {"name": "Nuke", "components": [blast]}],
    "components": [
        {"type": "BombController", "fields": {"rocket": {"object": "Bomb/Model"},
            "evolvedBombs": [{"template": "Templates/Bombs/Evolved"}], "nuke": {"object": "Bomb/Nuke"},
            "crackPrefab": {"template": "Templates/Bombs/Crack"}, "roadHalfWidth": ROAD_HALF_WIDTH,
            "crackSpacing": CRACK_SPACING}},
        # A trigger: a bomb meets what it hits through trigger events and never shoves loose parts or dropped money.
        {"type": "SphereCollider", "enabled": False, "fields": {"isTrigger": True, "radius": 0.45}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}]}})

# Floating tag released by container hits: a light box that tumbles off the pile, then hides while its HUD copy (a
# yellow square of the same colour) flies into the progress bar.
write("Templates/Targets/UITag", {"type": "Template", "root": {"name": "UITag", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": {"x": 34, "y": 34}}},
    {"type": "ProceduralImage", "fields": {"color": {"r": 1.0, "g": 0.9, "b": 0.2, "a": 1}, "raycastTarget": False,
        "cornerRadius": 6, "outlineWidth": 3, "outlineColor": {"r": 0.45, "g": 0.3, "b": 0.05, "a": 1}}}]}})
write("Templates/Targets/Tag", {"type": "Template", "root": {"name": "Tag", "scale": v(0.25, 0.25, 0.25),
    "components": [mesh(CUBE, "Tag"), {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": 0.05}},
        {"type": "TagController", "fields": {"uiTagPrefab": {"template": "Templates/Targets/UITag"}}}]}})

def container(name, nx, ny, nz, size, mats, health):
    parts, refs = [], []
    w, h, d = nx * size, ny * size, nz * size
    i = 0
    for ix in range(nx):
        for iy in range(ny):
            for iz in range(nz):
                pname = "Part%d" % i
                parts.append({"name": pname, "layer": "Piece",
                    "position": v((ix - (nx - 1) / 2) * size, size / 2 + iy * size, (iz - (nz - 1) / 2) * size),
                    "scale": v(size * 0.95, size * 0.95, size * 0.95),
                    "components": [mesh(CUBE, mats[(ix + iy + iz) % len(mats)]),
                        {"type": "BoxCollider", "enabled": False},
                        {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.3}}]})
                refs.append({"object": name + "/" + pname})
                i += 1
    parts.append({"name": "Label", "position": v(0, h + 0.8, 0),
        "components": [{"type": "TextMesh", "fields": dict(LABEL_FADE, text="", size=0.9, faceCamera=True,
            color={"r": 1, "g": 1, "b": 1, "a": 1})}]})
    write("Templates/Targets/" + name, {"type": "Template", "root": {"name": name, "tag": "Container",
        "children": [PIVOT] + parts,
        "components": [
            {"type": "ContainerController", "fields": {"containerParts": refs,
                "tagPrefab": {"template": "Templates/Targets/Tag"}, "tagText": {"object": name + "/Label"},
                "Data": {"Health": health}}},
            # Tall, so that a bomb coming down over the pile meets it before it lands.
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(w + 0.6, h + 3.0, d + 1.0),
                "center": v(0, (h + 3.0) / 2, 0)}}]}})

container("SmallCrate", 2, 2, 2, 0.6, ["Crate", "CrateDark"], 3)
container("BigCrate", 3, 3, 3, 0.6, ["Crate", "CrateDark"], 8)
container("BarrelStack", 2, 3, 1, 0.7, ["Barrel", "CrateDark"], 5)

money_particles = {"type": "ParticleSystem", "fields": {"duration": 0.2, "looping": False, "playOnAwake": False,
    "startLifetime": 0.5, "startSpeed": 3, "startSize": 0.2, "randomness": 0.4,
    "startColor": {"r": 0.3, "g": 1, "b": 0.4, "a": 1}, "endColor": {"r": 1, "g": 1, "b": 0.3, "a": 0},
    "bursts": [{"time": 0, "count": 16}]}}
# Held still (kinematic) on the track and in a finish capsule; a burst capsule lets its money drop, and the solid
# box inside the pickup trigger lands it on the road, upright, where the runner's path picks it up.
write("Templates/Pickups/Money", {"type": "Template", "root": {"name": "Money", "tag": "Money",
    "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(0.8, 0.8, 0.8)}},
                   {"type": "BoxCollider", "fields": {"size": v(0.6, 0.6, 0.6)}},
                   {"type": "Rigidbody", "fields": {"isKinematic": True, "freezeRotation": True}}],
    "children": [PIVOT,
        {"name": "Coin", "rotation": euler(90, 0, 0), "scale": v(0.6, 0.06, 0.6), "components": [mesh(CYLINDER, "Money")]},
        {"name": "Sparkle", "components": [money_particles]}]}})

# One finish row: three capsules, each on a base (scale 50 like the shaken base), with a label and money.
caps = []
for i, x in enumerate([-2.0, 0.0, 2.0]):
    n = "Capsule%d" % i
    caps.append({"name": n, "tag": "FinishCapsule", "position": v(x, 0, 0),
        "components": [{"type": "FinishCapsule", "fields": {
                "platformObject": {"object": "Row/%s/Base" % n}, "money": {"object": "Row/%s/Money" % n},
                "hpText": {"object": "Row/%s/Label" % n}, "myCollider": {"object": "Row/%s" % n}}},
            # Taller than the capsule, like a container's, so that a bomb's arc over the row meets it.
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(1.6, 4.2, 1.2), "center": v(0, 2.1, 0)}}],
        "children": [
            {"name": "Base", "scale": v(50, 50, 50), "children": [
                {"name": "Disc", "scale": v(0.036, 0.003, 0.036), "components": [mesh(CYLINDER, "Base")]}]},
            {"name": "Body", "position": v(0, 1.2, 0), "scale": v(1.1, 1.0, 1.1), "components": [mesh(CAPSULE, "Capsule")]},
            {"name": "Label", "position": v(0, 2.9, 0), "components": [{"type": "TextMesh", "fields": dict(LABEL_FADE,
                size=0.8, faceCamera=True, color={"r": 1, "g": 1, "b": 1, "a": 1})}]},
            {"template": "Templates/Pickups/Money", "name": "Money", "position": v(0, 1.2, 0)}]})
write("Templates/Finish/Row", {"type": "Template", "root": {"name": "Row", "children": caps,
    "components": [{"type": "FinishSlot", "fields": {"slotList": [{"object": "Row/Capsule%d" % i} for i in range(3)]}}]}})
write("Templates/Finish/FinishZone", {"type": "Template", "root": {"name": "FinishZone",
    "components": [{"type": "FinishSlotMultiplier", "fields": {"finishSlotParentPrefab": {"template": "Templates/Finish/Row"}}}],
    "children": [PIVOT,
        {"name": "Line", "tag": "Finish", "position": v(0, 0.02, -4), "scale": v(7, 0.05, 0.6),
         "components": [mesh(CUBE, "Finish"), {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(1, 40, 1)}}]},
        {"name": "HighScore", "position": v(3.6, 0, 0), "components": [{"type": "HighScoreHandler"}], "children": [
            {"name": "Pole", "position": v(0, 1.5, 0), "scale": v(0.12, 3, 0.12), "components": [mesh(CUBE, "Marker")]},
            {"name": "Flag", "position": v(0.35, 2.7, 0), "scale": v(0.6, 0.4, 0.05), "components": [mesh(CUBE, "Marker")]},
            {"name": "Best", "position": v(0, 3.6, 0), "components": [{"type": "TextMesh", "fields": dict(LABEL_FADE,
                text="BEST", size=0.6, faceCamera=True, color={"r": 1, "g": 0.3, "b": 0.5, "a": 1})}]}]}]}})

# The runner rig: the character, the platform row with the bomb stack behind it, the camera and the light.
platforms = [{"name": "Platform%d" % i, "tag": "Untagged", "position": v(0, 0, 1.6 + 1.3 * i),
    "components": [{"type": "Animator"}],
    "children": [{"name": "Top", "position": v(0, 0.1, 0), "scale": v(1.1, 0.2, 1.1), "components": [mesh(CYLINDER, "Platform")]},
                 platform_slot("Rig", i)]}
    for i in range(3)]
# The waiting bombs queue in front of the character's feet, clear of its running legs.
slots = [{"name": "Slot%d" % i, "position": v(0, 0.45, 1.0 - 0.75 * i)} for i in range(3)]
# The rig's firing and steering bounds. A run starts at the stored "FIRE RATE" held to FIRE_RATE_CLAMP (0.9 s until
# upgrades bring it lower) and at the range 8 held to RANGE_CLAMP (16: the arcs reach the finish rows early enough to
# burst the first row's middle capsule before the runner gets there); gates and upgrades move them within these
# bounds. The steering keeps the runner on the 7-unit road.
FIRE_RATE_CLAMP = v(0.25, 0.9)
RANGE_CLAMP = v(16, 30)
SWIPE_CLAMP = 2.6
write("Templates/Rig/Rig", {"type": "Template", "root": {"name": "Rig",
    # Made when the level loads, wherever it stands: the rest of the level hooks onto the runner from the start.
    "components": [{"type": "TargetHolder"}, {"type": "TapToStart"}, {"type": "MadeWithLevel"}],
    "children": [PIVOT,
        {"name": "Player", "tag": "Player", "position": v(0, 0, -1.4), "layer": "Player", "components": [
            {"type": "PlayerMovementController", "fields": {"speed": 2.5, "swipeClamp": SWIPE_CLAMP,
                "animator": {"object": "Rig/Player/Figure"},
                "playerCollider": {"object": "Rig/Player"}, "rb": {"object": "Rig/Player"}}},
            {"type": "PlayerController", "fields": {"platformParent": {"object": "Rig/PlatformRow"},
                "platforms": [{"object": "Rig/PlatformRow/Platform%d" % i} for i in range(3)],
                "movementController": {"object": "Rig/Player"}, "gameplayCamera": {"object": "Rig/PlatformRow/Camera"},
                "fireRateClampValues": {"x": FIRE_RATE_CLAMP["x"], "y": FIRE_RATE_CLAMP["y"]},
                "fireRangeClampValues": {"x": RANGE_CLAMP["x"], "y": RANGE_CLAMP["y"]}}},
            {"type": "TouchInput"},
            {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": v(0, 0.9, 0)}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
         # The runner's figure of primitives (made by make_runner_content.py), with its run, fall and get-up clips,
         # and the stack of waiting bombs it carries, which goes where the runner steers.
         "children": [{"template": "Templates/Runner/Figure", "name": "Figure"},
            {"name": "Stack", "position": v(0, 0, 1.4), "components": [{"type": "BombStackController", "fields": {
                "bombSlots": [{"object": "Rig/Player/Stack/Slot%d" % i} for i in range(3)],
                "bombPrefab": {"template": "Templates/Bombs/Bomb"},
                "platforms": [{"object": "Rig/PlatformRow/Platform%d" % i} for i in range(3)],
                "bombs": [{"template": "Templates/Bombs/Model%d" % i} for i in range(3)]}}],
             "children": slots}]},
        {"name": "PlatformRow", "components": [platform_row_cards("Rig")], "children": platforms + [
            # 7.7 behind and 8 above the runner, looking down 28 degrees: the runner stays in view when the camera
            # turns to 20 degrees at the finish line. It follows three quarters of the runner's sideways move, so
            # the runner and its platforms stay on screen at either clamp, and it keeps the width a 9:16 phone sees
            # (36 degrees) on taller phones, up to 9:21, so a whole finish row fits at the win.
            # It is the gameplay's camera placement; the real camera (below) goes where the live placement is, and
            # eases back here in 0.6 s when a transition phase's own placement lets go.
            {"name": "Camera", "position": v(0, 8, -9.1), "rotation": euler(28, 0, 0),
             "components": [{"type": "VirtualCamera", "fields": {"follow": {"object": "Rig/Player"}, "fieldOfView": 60,
                                "followAxes": v(0.75, 0, 0), "damping": 0.3, "maxLag": 0.6, "blendInTime": 0.6}}]},
            {"name": "Sun", "rotation": euler(50, -30, 0), "components": [{"type": "Light", "fields": {"intensity": 1.1}}]}]},
        {"name": "View", "tag": "MainCamera", "position": v(0, 8, -9.1), "rotation": euler(28, 0, 0),
         # The hits' feedbacks shake its picture (never where it stands, so nothing played depends on a shake).
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "minHorizontalFieldOfView": 36, "backgroundColor": {"r": 0.53, "g": 0.75, "b": 0.93, "a": 1}}},
                        {"type": "CameraShake"}]}]}})

# The strip is stretched along the track by the layout (it is the ground's first child).
# The road is laid further ahead than what stands on it (MadeWithLevel, 400 units): a few long pieces that rest, so
# they cost nothing a step, and what lands or falls ahead of the runner always finds it. The shipped levels are 280
# long, so their road is made whole with the level.
write("Templates/Track/Ground", {"type": "Template", "root": {"name": "Ground", "components": [{"type": "MadeWithLevel", "fields": {"streamDistance": 400}}],
    "children": [{"name": "Strip", "children": [
    {"name": "Road", "position": v(0, -0.1, 0), "scale": v(ROAD_WIDTH, 0.2, 1), "components": [mesh(CUBE, "Road"),
        {"type": "BoxCollider"}, {"type": "GroundSide", "fields": {"scroll": True, "scrollSpeed": 0.4}}]},
    {"name": "GrassL", "position": v(-9, -0.15, 0), "scale": v(11, 0.2, 1), "components": [mesh(CUBE, "Side")]},
    {"name": "GrassR", "position": v(9, -0.15, 0), "scale": v(11, 0.2, 1), "components": [mesh(CUBE, "Side")]}]}]}})

# Each level's scenery theme: the colour of the ground beside the road, a tint of the road's asphalt, the colour
# of the pillars along it, and the sky (the colour the camera clears to and the fog fades into) with the ambient
# light. "Meadow" is Templates/Track/Ground and Templates/Track/Pillars; every other theme has its own
# Templates/Track/{Ground,Pillars,Pillar}<Theme> and Materials/{Road,Side,Pillar}<Theme>; every theme has its
# Templates/Track/Sky<Theme>. Every level has a theme of its own.
THEMES = {
    "Meadow": ((0.3, 0.6, 0.3), (1, 1, 1), (0.85, 0.82, 0.78), (0.53, 0.75, 0.93), (0.45, 0.48, 0.55)),
    "Autumn": ((0.8, 0.45, 0.15), (1.0, 0.95, 0.9), (0.55, 0.32, 0.18), (0.93, 0.8, 0.6), (0.5, 0.46, 0.42)),
    "Coast": ((0.2, 0.55, 0.85), (0.95, 0.97, 1.0), (0.96, 0.96, 0.92), (0.62, 0.86, 0.98), (0.45, 0.5, 0.56)),
    "Desert": ((0.86, 0.72, 0.45), (1.0, 0.92, 0.8), (0.62, 0.42, 0.25), (0.96, 0.88, 0.68), (0.52, 0.49, 0.43)),
    "Snow": ((0.93, 0.96, 1.0), (0.82, 0.88, 1.0), (0.35, 0.55, 0.8), (0.84, 0.9, 0.97), (0.52, 0.56, 0.64)),
    "Dusk": ((0.38, 0.22, 0.55), (0.8, 0.8, 0.95), (0.95, 0.7, 0.4), (0.8, 0.55, 0.72), (0.46, 0.4, 0.52)),
    "Ember": ((0.55, 0.12, 0.08), (0.78, 0.72, 0.72), (0.18, 0.16, 0.16), (0.6, 0.3, 0.22), (0.5, 0.38, 0.34)),
    "Canyon": ((0.66, 0.32, 0.2), (0.95, 0.84, 0.76), (0.42, 0.2, 0.12), (0.97, 0.7, 0.45), (0.5, 0.43, 0.38)),
    "Storm": ((0.62, 0.57, 0.44), (0.86, 0.84, 0.78), (0.35, 0.36, 0.4), (0.74, 0.7, 0.58), (0.46, 0.45, 0.42)),
    "Night": ((0.12, 0.14, 0.3), (0.62, 0.64, 0.8), (0.95, 0.85, 0.35), (0.1, 0.13, 0.3), (0.34, 0.36, 0.5)),
}
def ground_template(theme):
    return "Templates/Track/Ground" + ("" if theme == "Meadow" else theme)
def pillars_template(theme):
    return "Templates/Track/Pillars" + ("" if theme == "Meadow" else theme)
def write_pillars(theme):
    """The runner's pillar (make_runner_content.py) in the theme's colour, and the row generator that stands it."""
    colour = THEMES[theme][2]
    write("Materials/Pillar" + theme, {"type": "Material", "fields": {"color": {"r": colour[0], "g": colour[1], "b": colour[2], "a": 1}}})
    with open(os.path.join(ROOT, "Templates/Runner/Pillar.json")) as f:
        pillar = json.load(f)
    for part in pillar["root"]["children"]:
        for c in part.get("components", []):
            if c["type"] == "MeshRenderer": c["fields"]["materials"] = ["Materials/Pillar" + theme]
    write("Templates/Track/Pillar" + theme, pillar)
    write(pillars_template(theme), {"type": "Template", "root": {"name": "Pillars", "components": [
        {"type": "PillarGenerator", "fields": {"Pillar": "Templates/Track/Pillar" + theme, "treshold": 0.7, "bounds": v(1.5, 0, 360)}}]}})
def rgba(c): return {"r": c[0], "g": c[1], "b": c[2], "a": 1}
def sky_template(theme): return "Templates/Track/Sky" + theme
def write_sky(theme):
    """Made with the level wherever it stands; it sets the scene's sky while the level lasts."""
    sky, ambient = THEMES[theme][3:5]
    write(sky_template(theme), {"type": "Template", "root": {"name": "Sky", "components": [
        {"type": "MadeWithLevel"}, {"type": "Sky", "fields": {"color": rgba(sky), "ambientLight": rgba(ambient)}}]}})
def write_ground(theme):
    side, road = THEMES[theme][:2]
    suffix = "" if theme == "Meadow" else theme
    if suffix:
        write("Materials/Side" + suffix, {"type": "Material", "fields": {"color": {"r": side[0], "g": side[1], "b": side[2], "a": 1}}})
        write("Materials/Road" + suffix, {"type": "Material", "fields": {"color": {"r": road[0], "g": road[1], "b": road[2], "a": 1},
            "mainTexture": "Pictures/Road.png", "mainTextureScale": {"x": 1, "y": 4}}})
    write(ground_template(theme), {"type": "Template", "root": {"name": "Ground", "components": [{"type": "MadeWithLevel", "fields": {"streamDistance": 400}}],
        "children": [{"name": "Strip", "children": [
        {"name": "Road", "position": v(0, -0.1, 0), "scale": v(ROAD_WIDTH, 0.2, 1), "components": [mesh(CUBE, "Road" + suffix),
            {"type": "BoxCollider"}, {"type": "GroundSide", "fields": {"scroll": True, "scrollSpeed": 0.4}}]},
        {"name": "GrassL", "position": v(-9, -0.15, 0), "scale": v(11, 0.2, 1), "components": [mesh(CUBE, "Side" + suffix)]},
        {"name": "GrassR", "position": v(9, -0.15, 0), "scale": v(11, 0.2, 1), "components": [mesh(CUBE, "Side" + suffix)]}]}]}})
for theme in THEMES:
    write_sky(theme)
    if theme != "Meadow":
        write_ground(theme)
        write_pillars(theme)

write("Templates/Track/Pillars", {"type": "Template", "root": {"name": "Pillars", "components": [
    {"type": "PillarGenerator", "fields": {"Pillar": "Templates/Runner/Pillar", "treshold": 0.7, "bounds": v(1.5, 0, 360)}}]}})

def entry(template, pos, params="", child=None, scale=(1, 1, 1)):
    e = {"Object": template, "ActiveSelf": True, "ParametersJSON": params,
         "RootTransfrom": {"LocalPosition": v(*pos), "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                           "LocalScale": v(*scale)},
         "ChildTransfrom": {"LocalPosition": v(0, 0, 0), "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                            "LocalScale": v(1, 1, 1)}}
    if child: e["ChildTransfrom"] = child
    return e

def runner_entry(name, pos, params=""):
    """A piece of the runner's track (speed pad, obstacle); the loader re-places its first child, so keep the
    template's own placement of it."""
    with open(os.path.join(ROOT, "Templates/Runner/%s.json" % name)) as f:
        first = json.load(f)["root"].get("children", [{}])[0]
    q = first.get("rotation", {"x": 0, "y": 0, "z": 0, "w": 1})
    if "euler" in q: raise ValueError("give %s's first child a quaternion" % name)
    e = entry("Templates/Runner/" + name, pos, params)
    e["ChildTransfrom"] = {"LocalPosition": dict(v(), **first.get("position", {})), "LocalRotation": q,
                           "LocalScale": dict(v(1, 1, 1), **first.get("scale", {}))}
    return e

# An obstacle's root stands 6 units past its hazard (it sinks once the character is a unit past the hazard).
HAZARD_LEAD = 6
OBSTACLES = {0: "SpinningCylinder", 1: "Saw", 2: "SlidingSaw"}  # by ObstacleController type

CARD_KINDS = {0: "POWER", 1: "DISTANCE", 2: "GUIDED", 3: "DOUBLE", 4: "SIZE"}  # by CardUpgradeType
# The card stretch: the first card stands 16 units past the last crate before it, where the bombs, with nothing left
# in range, land; the cards follow 5 units apart at the height of a bomb's fall, the transition zone 14 units past the
# last card (the runner stops there with the cards in its holding slots), and the next crate 20 units past the zone,
# so that the launches have begun again when it comes into range.
CARD_LEAD, CARD_GAP, ZONE_LEAD, RESTART_LEAD = 16, 5, 14, 20

def card_stretch(containers, after, cards):
    """Opens a stretch of cards and a transition zone past container number `after` (from 0): returns the cards'
    and the zone's places and how far everything past that container moves on."""
    last, following = containers[after][2], containers[after + 1][2]
    places = [(kind, last + CARD_LEAD + CARD_GAP * i) for i, kind in enumerate(cards)]
    zone = places[-1][1] + ZONE_LEAD
    return places, zone, zone + RESTART_LEAD - following, last

# A gate pair stands across the road, one gate (made by make_gate_content.py) in each half, their middles this far off
# the centre line: the runner takes one and both sink. A pair placed at CARD_GATES stands in the card stretch,
# GATE_LEAD units past the crate before it and 7 before the first card: with no crate left in range the bombs raise
# the gates, and no crate is left unshot while the runner heads for the gate it chose.
GATE_X, GATE_LEAD, CARD_GATES = 1.75, 9, "cards"

def gate_pair(z, left, right):
    """The two gates of a pair at z: `left` and `right` are (template under Templates/Gates, number)."""
    out = []
    for x, (template, number) in ((-GATE_X, left), (GATE_X, right)):
        power = "Range" if template.startswith("Range") else "FireRate"
        out.append(entry("Templates/Gates/" + template, (x, 0, z), json.dumps({power: number}, indent=4)))
    return out

def enemy_params(health, can_move):
    return json.dumps({"Health": health, "CanMove": can_move}, indent=4)

def level(index, track_length, containers, money, pads=(), obstacles=(), cards=(), cards_after=None, gates=(),
          enemies=(), name="", theme="Meadow"):
    """A level; with `cards` (kinds), a card stretch and a transition zone open past container `cards_after`, and
    the crates, coins, pads, obstacles, gate pairs (z, left, right) and enemies beyond it move on by the stretch's
    length. `enemies` are (x, z, health, can_move): Templates/Targets/Enemy (make_enemy_content.py), running along
    its route at the runner once it is 20 units away when it can move."""
    places, zone, shift, split = [], None, 0, float("inf")
    if cards:
        places, zone, shift, split = card_stretch(containers, cards_after, cards)
    # What stood in the opened gap moves one gap further on, past the first crate after the zone, so the phase
    # looks over bare road.
    gap = containers[cards_after + 1][2] - split if cards else 0
    on = lambda z: z if z <= split else z + shift + (gap if z < split + gap else 0)
    containers = [(kind, x, on(z), health) for kind, x, z, health in containers]
    money = [(x, on(z)) for x, z in money]
    pads = [(x, on(z), multiplier) for x, z, multiplier in pads]
    obstacles = [(kind, x, on(z)) for kind, x, z in obstacles]
    enemies = [(x, on(z), health, can_move) for x, z, health, can_move in enemies]
    gates = [(split + GATE_LEAD if z == CARD_GATES else on(z), left, right) for z, left, right in gates]
    track_length += shift
    objs = [entry("Templates/Rig/Rig", (0, 0, 0))]
    # The ground in 40-unit pieces, from behind the start to past the last row of the finish zone.
    for start in range(-20, int(track_length) + 140, 40):
        g = entry(ground_template(theme), (0, 0, start + 20))
        g["ChildTransfrom"] = {"LocalPosition": v(0, 0, 0), "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                               "LocalScale": v(1, 1, 40)}
        objs.append(g)
    for kind, x, z, health in containers:
        params = json.dumps({"Health": health}, indent=4) if health else ""
        objs.append(entry("Templates/Targets/" + kind, (x, 0, z), params))
    for x, z in money:
        objs.append(entry("Templates/Pickups/Money", (x, 0.6, z)))
    for x in (-6.5, 6.5):
        objs.append(entry(pillars_template(theme), (x, 0, -10)))
    for x, z, multiplier in pads:
        objs.append(runner_entry("SpeedPad", (x, 0, z), json.dumps({"Multiplier": multiplier}, indent=4)))
    for kind, x, z in obstacles:
        objs.append(runner_entry(OBSTACLES[kind], (x, 0, z + HAZARD_LEAD)))
    for x, z, health, can_move in enemies:
        objs.append(entry("Templates/Targets/Enemy", (x, 0, z), enemy_params(health, can_move)))
    for kind, z in places:
        objs.append(entry("Templates/Cards/" + CARD_KINDS[kind], (0, 1.3, z)))
    if zone is not None:
        objs.append(entry("Templates/Cards/TransitionZone", (0, 0, zone)))
    for z, left, right in gates:
        objs += gate_pair(z, left, right)
    objs.append(entry("Templates/Finish/FinishZone", (0, 0, track_length)))
    # Last, so the entries before it keep their numbers; it is made with the level wherever it stands.
    objs.append(entry(sky_template(theme), (0, 0, -20)))
    write("Levels/Level %d" % index, {"type": "LevelData", "fields": {"levelObjects": objs, "levelName": name}})

# Crates keep to the centre lane; obstacles stand in the side lanes (a spinning drum or saw 2.1 off the centre, a
# sliding saw's rail 2.6 off, so its blade swings no closer than 1.6), and the pads lie in the gaps between crates:
# green ones (x2) in the centre lane, red ones (-2, half speed) to the side.
SYLINDIR, SAW, SAWLINE = 0, 1, 2
POWER, DISTANCE, GUIDED, DOUBLE, SIZE = 0, 1, 2, 3, 4
# A level lasts a minute to a minute and a half: about 140 units of road to the finish zone (56 s at 2.5 units a
# second, the card stretch and the transition phase included), then 4 s for every row of the finish zone the bombs
# clear before the runner runs into one (the twelfth is 44 s in).
# The rig starts with the bombs' range at 16 and a launch every 0.9 s: a container in the runner's lane takes about
# five hits between coming into range and sinking 7 units ahead of the runner, fewer when the one before it still
# stands. The first three levels keep their hit points within what that rig deals, so a player with no upgrades
# clears them; from the fourth on they outgrow it, and the upgrades (launches sooner, more income for them) make
# up the difference. The first container stands 16 to 20 units on, so that the launches have begun when it comes
# into range.
# Each level ends with enemies in the runner's lane past its last crate, one running at the runner and one
# standing beside its line: the bombs, with no crate left to hit, fell them, and a blast takes both.
# Level 0: a gentle row of small crates, with one POWER card past the fourth to bring in the transition phase.
# ~95 units and the 41.5 the card stretch adds.
level(0, 95, [("SmallCrate", 0, 16 + 8.5 * i, 2 + (i % 2)) for i in range(8)],
      [(0, 20.25), (0, 45.75), (0, 71.25)],
      pads=[(0, 28.75, 2), (1.9, 54.25, -2), (0, 62.75, 2)],
      obstacles=[(SYLINDIR, -2.1, 37.25), (SAW, 2.1, 71.25)],
      cards=[POWER], cards_after=3,
      # A first choice, between two plain gates.
      gates=[(CARD_GATES, ("FireRate", 3), ("Range", 3))],
      enemies=[(0, 83, 3, True), (0.6, 88, 3, False)], name="First Steps", theme="Meadow")
# Level 1: small and big crates; POWER, SIZE and DISTANCE cards past the fourth.  ~88 + 51 units.
level(1, 88, [(("BigCrate" if i % 3 == 2 else "SmallCrate"), (0.4 if i % 2 else -0.4), 16 + 9 * i,
                (4 if i % 3 == 2 else 3)) for i in range(7)],
      [(0, 20.5), (0, 47.5), (0, 65.5)],
      pads=[(0, 29.5, 2), (-2, 56.5, -2), (0, 74.5, 2)],
      obstacles=[(SYLINDIR, 2.1, 38.5), (SAW, -2.1, 47.5), (SAWLINE, 2.6, 65.5)],
      cards=[POWER, SIZE, DISTANCE], cards_after=3,
      # Two swaying gates.
      gates=[(CARD_GATES, ("FireRateSwaying", 3), ("RangeSwaying", 4))],
      enemies=[(0, 77, 3, True), (-0.6, 81, 3, False)], name="Autumn Lanes", theme="Autumn")
# Level 2: barrels and big crates, tougher; DOUBLE, POWER and GUIDED cards past the fourth.  ~98 + 50 units.
level(2, 98, [(("BarrelStack" if i % 2 else "BigCrate"), 0, 20 + 10 * i, (2 if i % 2 else 4)) for i in range(7)],
      [(0, 25), (0, 55), (0, 75)],
      pads=[(0, 35, 2), (-2, 65, -2), (2, 85, -2)],
      obstacles=[(SAW, -2.1, 45), (SYLINDIR, 2.1, 55), (SAWLINE, -2.6, 75)],
      cards=[DOUBLE, POWER, GUIDED], cards_after=3,
      # A locked fire-rate gate beside a range gate that travels a bend.
      gates=[(CARD_GATES, ("FireRateLocked", 4), ("RangePath", 3))],
      enemies=[(0, 87, 3, True), (0.6, 91, 3, False)], name="Harbour Run", theme="Coast")

# From level 3 on each level is one course(...) call: its own containers (kind, place across the road, hit points)
# and the distances between them, which set its pace, where its card stretch and transition phase open, where its
# gate pairs, obstacles, pads and coins stand (each in the middle of a gap between two containers, counted from 0),
# and its enemies past the last container. The hit points grow level by level (4 to 8) and the obstacles get
# thicker, so that the containers outlast a rig with no upgrades; few coins keep the money on offer lean, so that
# the built-in player is still buying upgrades at the tenth level.
CONTAINER_KINDS = {"B": "BigCrate", "S": "SmallCrate", "R": "BarrelStack"}
# A gate pair among the containers draws the runner off their line while it heads for its gate, so the containers
# around it take fewer hits: the later levels stand theirs in the card stretch or past the last container.
PAST = "past"

def course(index, name, theme, crates, gaps, cards, phase_after, gates, hazards=(), pads=(), coins=(), foes=()):
    """`crates`: (kind letter of CONTAINER_KINDS, x, hit points), the first 16 units on; `gaps`: the distance from
    each container to the next (one number for all); the card stretch opens past container `phase_after`. `gates`:
    (CARD_GATES or a gap, left, right); `hazards`: (gap, obstacle kind, x); `pads`: (gap, x, multiplier); `coins`:
    (gap, x); `foes`: (x, units past the last container, hit points, can move). A gate pair's place may also be
    (PAST, units past the last container), before the enemies."""
    if not isinstance(gaps, (list, tuple)): gaps = [gaps] * (len(crates) - 1)
    assert len(gaps) == len(crates) - 1, name
    zs = [16.0]
    for g in gaps: zs.append(zs[-1] + g)
    mid = lambda gap: zs[gap] + gaps[gap] / 2
    # Whatever stood in the gap the stretch opens would be moved past the next container: keep it bare.
    used = [g for g, *_ in hazards] + [g for g, *_ in pads] + [g for g, _ in coins] + \
           [g for g, *_ in gates if isinstance(g, int)]
    assert phase_after not in used, "%s: gap %d opens the card stretch" % (name, phase_after)
    containers = [(CONTAINER_KINDS[k], x, z, health) for (k, x, health), z in zip(crates, zs)]
    last = zs[-1]
    level(index, int(last + max(dz for _, dz, _, _ in foes) + 7), containers, [(x, mid(g)) for g, x in coins],
          pads=[(x, mid(g), m) for g, x, m in pads], obstacles=[(kind, x, mid(g)) for g, kind, x in hazards],
          cards=cards, cards_after=phase_after,
          gates=[(g if g == CARD_GATES else last + g[1] if isinstance(g, tuple) else mid(g), left, right)
                 for g, left, right in gates],
          enemies=[(x, last + dz, health, can_move) for x, dz, health, can_move in foes], name=name, theme=theme)

# Level 3: open dunes. Six containers 10 apart, two speed pads to dash over the sand, the phase early (past the
# second container), and a column of three enemies straight down the road.
course(3, "Dune Dash", "Desert",
       [("B", 0, 4), ("S", -0.6, 4), ("R", 0.6, 5), ("B", 0, 4), ("S", 0.6, 4), ("B", -0.6, 5)], 10,
       [POWER, SIZE, POWER], 1, [(CARD_GATES, ("FireRate", 4), ("Range", 4))],
       hazards=[(2, SYLINDIR, -2.1), (4, SYLINDIR, 2.1)], pads=[(0, 0, 2), (3, 0, 2)], coins=[(2, 0.8)],
       foes=[(0, 7, 4, True), (0, 10, 4, False), (0, 13, 4, True)])
# Level 4: a slalom on the ice. Eight containers 7.5 apart, left and right of the line in turn, three saws on the
# side the runner leaves, the phase late (past the fifth), swaying gates past the last container and
# three enemies in a wedge behind them.
course(4, "Frost Lane", "Snow",
       [("R", -0.6, 5), ("B", 0.6, 5), ("R", -0.6, 5), ("B", 0.6, 5), ("R", -0.6, 5), ("B", 0.6, 5), ("R", -0.6, 5),
        ("B", 0.6, 5)], 7.5,
       [DISTANCE, DOUBLE, POWER], 4, [((PAST, 5), ("FireRateSwaying", 4), ("RangeSwaying", 5))],
       hazards=[(1, SAW, 2.1), (3, SAW, -2.1), (6, SAW, 2.1)], pads=[(2, 0, 2)], coins=[(0, 0)],
       foes=[(-1.6, 12, 5, True), (1.6, 12, 5, True), (0, 16, 5, False)])
# Level 5: pairs in the dusk. Containers two by two, 5 apart within a pair and 11 between pairs, both sides of the
# long gaps guarded, the phase in the middle (past the fourth) with locked gates in the card stretch, and four
# enemies staggered across the road.
course(5, "Violet Dusk", "Dusk",
       [("S", -0.4, 5), ("B", 0.4, 5), ("B", -0.4, 5), ("S", 0.4, 5), ("B", -0.4, 5), ("B", 0.4, 5), ("S", -0.4, 5),
        ("B", 0.4, 5)], [5, 11, 5, 11, 5, 11, 5],
       [GUIDED, POWER, SIZE], 3, [(CARD_GATES, ("FireRateLocked", 5), ("RangeLocked", 5))],
       hazards=[(1, SAW, -2.1), (1, SAW, 2.1), (5, SAWLINE, 2.6), (5, SYLINDIR, -2.1)], pads=[(4, -2, -2)],
       coins=[(0, 0)],
       foes=[(-1.6, 8, 6, True), (0.6, 10, 6, False), (1.6, 12, 6, True), (-0.6, 14, 6, False)])
# Level 6: the ember gauntlet. Six containers 7 apart with an obstacle in every gap but the one the phase opens
# (past the third), gates on a path in the card stretch and a plain pair past the last container;
# four enemies, two by two.
course(6, "Ember Trail", "Ember",
       [("R", 0, 5), ("B", -0.4, 5), ("S", 0.4, 6), ("R", 0, 6), ("B", -0.4, 6), ("S", 0.4, 7)], 7,
       [POWER, DOUBLE, DISTANCE], 2,
       [(CARD_GATES, ("FireRatePath", 5), ("RangePath", 5)), ((PAST, 4), ("FireRate", 3), ("Range", 3))],
       hazards=[(0, SYLINDIR, 2.1), (1, SAWLINE, -2.6), (3, SAW, 2.1), (4, SYLINDIR, -2.1)],
       foes=[(-0.6, 10, 7, True), (0.6, 10, 7, True), (-0.6, 14, 7, False), (0.6, 14, 7, False)])
# Level 7: a rush down the canyon. Eight containers only 7 apart, a green pad in the lane, sliding saws along
# the walls, the phase late (past the sixth) and the gates in its card stretch; four enemies come running in a row.
course(7, "Canyon Rush", "Canyon",
       [("B", 0, 6), ("R", 0.3, 6), ("B", -0.3, 6), ("R", 0, 5), ("B", 0.3, 5), ("R", -0.3, 6), ("B", 0, 6),
        ("R", 0.3, 6)], 7,
       [SIZE, POWER, GUIDED], 5, [(CARD_GATES, ("FireRateLocked", 6), ("RangeSwaying", 6))],
       hazards=[(1, SAWLINE, 2.6), (3, SAWLINE, -2.6), (6, SAWLINE, 2.6)], pads=[(2, 0, 2)],
       coins=[(0, 0)],
       foes=[(-1.6, 8, 8, True), (-0.6, 8, 8, True), (0.6, 8, 8, True), (1.6, 8, 8, True)])
# Level 8: through the sand storm. Seven containers 8 apart swinging wide across the road, the phase past the third,
# two enemies standing guard beside the road half-way, and three more at the end.
course(8, "Sand Storm", "Storm",
       [("R", -1.2, 6), ("B", 1.2, 7), ("B", -1.2, 6), ("R", 1.2, 6), ("B", -1.2, 7), ("B", 1.2, 6), ("R", 0, 7)], 8,
       [DOUBLE, POWER, POWER], 2, [(CARD_GATES, ("FireRateSwaying", 6), ("RangePath", 6))],
       hazards=[(0, SYLINDIR, 2.3), (3, SAW, -2.3), (5, SAWLINE, 2.6)], pads=[(4, 2, -2)], coins=[(1, 0)],
       foes=[(0, 7, 9, True), (-1.6, 10, 9, False), (1.6, 13, 9, True)])
# Level 9: the last stand at night. Seven heavy containers with the gaps closing in (11 down to 6), the phase early
# (past the second) and its gates, an obstacle in every second gap, and five enemies in two ranks.
course(9, "Last Stand", "Night",
       [("B", 0, 7), ("B", -0.4, 7), ("R", 0.4, 8), ("B", 0, 7), ("B", -0.4, 8), ("R", 0.4, 7), ("B", 0, 8)],
       [11, 10, 9, 8, 7, 6],
       [POWER, DOUBLE, GUIDED], 1, [(CARD_GATES, ("FireRatePath", 7), ("RangeLocked", 7))],
       hazards=[(0, SAW, 2.1), (2, SYLINDIR, -2.1), (4, SAWLINE, 2.6)], pads=[(3, 0, 2)], coins=[(5, 0)],
       foes=[(-1.6, 7, 10, True), (0, 7, 10, True), (1.6, 7, 10, True), (-0.6, 11, 10, False), (0.6, 11, 10, False)])
