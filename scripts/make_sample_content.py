#!/usr/bin/env python3
"""Writes the two sample scenes and what they use: the crowd sample (a crowd of
runners steered between two posts, with buttons that add and remove runners)
and the state-machine sample (a cube with four motions and a button for each).

Run from the repository root; it rewrites content/Materials/Samples/*,
content/Templates/Samples/*, content/Scenes/Crowd.json and content/Scenes/StateDemo.json.
"""
from contentlib import euler, v, write_file

CUBE, SPHERE, CYLINDER, CAPSULE, PLANE = 0, 1, 2, 3, 4
MIDDLE_CENTER = 4


def rgba(r, g, b, a=1): return {"r": r, "g": g, "b": b, "a": a}
def mat(name): return "Materials/Samples/" + name
def mesh(kind, name): return {"type": "MeshRenderer", "fields": {"mesh": kind, "materials": [mat(name)]}}
def part(name, kind, material, pos, scale, rot=None, extra=()):
    n = {"name": name, "position": pos, "scale": scale, "components": [mesh(kind, material)] + list(extra)}
    if rot: n["rotation"] = rot
    return n
def box(size, center=None): return {"type": "BoxCollider", "fields": {"size": size, "center": center or v()}}


materials = {
    "Shirt": rgba(0.2, 0.5, 0.98),
    "Skin": rgba(1.0, 0.8, 0.65),
    "Deck": rgba(0.93, 0.6, 0.2),
    "Kerb": rgba(0.35, 0.2, 0.1),
    "Grass": rgba(0.35, 0.7, 0.35),
    "Post": rgba(1.0, 0.85, 0.2),
    "Marker": rgba(1, 1, 1),
    "Floor": rgba(0.4, 0.44, 0.52),
    "Cube": rgba(0.25, 0.55, 1),
    "Home": rgba(0.25, 0.28, 0.35),
}
for name, color in materials.items():
    write_file(mat(name), {"type": "Material", "fields": {"color": color}})


def sky(): return rgba(0.55, 0.78, 0.97)
def camera(pos, rot, min_horizontal):
    return {"name": "Camera", "tag": "MainCamera", "position": pos, "rotation": rot, "components": [
        {"type": "Camera", "fields": {"fieldOfView": 60, "minHorizontalFieldOfView": min_horizontal,
                                      "backgroundColor": sky()}}]}
def sun(): return {"name": "Sun", "rotation": euler(50, -30, 0), "components": [{"type": "Light", "fields": {"intensity": 1.1}}]}


# ---- The user interface: a canvas at 720x1280, labels and pill buttons.
def rect(anchor, pos, size):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
                                                "sizeDelta": size, "pivot": {"x": 0.5, "y": 0.5}}}
def label(name, text, anchor, pos, size, font_size, color=None):
    return {"name": name, "components": [rect(anchor, pos, size), {"type": "Text", "fields": {
        "text": text, "font": "DejaVuSans-Bold", "fontSize": font_size, "alignment": MIDDLE_CENTER, "wrap": False,
        "color": color or rgba(1, 1, 1)}}]}
def pill(name, anchor, pos, size, color):
    return {"name": name, "components": [rect(anchor, pos, size), {"type": "ProceduralImage", "fields": {
        "color": color, "cornerRadius": size["y"] / 2, "raycastTarget": False}}]}
def button(name, text, anchor, pos, size, color):
    return {"name": name, "components": [
        rect(anchor, pos, size),
        {"type": "ProceduralImage", "fields": {"color": color, "cornerRadius": size["y"] / 2, "outlineWidth": 4,
                                               "outlineColor": rgba(1, 1, 1, 0.9)}},
        {"type": "Button"}],
        "children": [label("Label", text, {"x": 0.5, "y": 0.5}, {"x": 0, "y": 0}, size, 48)]}
def canvas(children, components=()):
    # Expand (1): the whole 720x1280 layout stays on any screen shape.
    return {"name": "Canvas", "components": [{"type": "Canvas", "fields": {"screenMatchMode": 1}}] + list(components),
            "children": children}

TOP, BOTTOM = {"x": 0.5, "y": 1}, {"x": 0.5, "y": 0}
SHADE = rgba(0.1, 0.12, 0.2, 0.55)

# ---- The crowd sample.
# One runner: a body and a head on a capsule collider that physics pushes about; it
# stays upright (the crowd turns it to face forward every frame).
write_file("Templates/Samples/CrowdMember", {"type": "Template", "root": {"name": "Member", "components": [
    {"type": "Rigidbody", "fields": {"mass": 1, "freezeRotation": True}},
    {"type": "CapsuleCollider", "fields": {"radius": 0.18, "height": 0.9, "center": v(0, 0.45, 0)}}],
    # A cylinder body, not a capsule: a quarter of the triangles, for a hundred of them in software GL.
    "children": [part("Body", CYLINDER, "Shirt", v(0, 0.31, 0), v(0.32, 0.3, 0.28)),
                 part("Head", SPHERE, "Skin", v(0, 0.74, 0), v(0.24, 0.24, 0.24))]}})

PLATFORM_WIDTH, PLATFORM_LENGTH = 7, 16
POSTS_Z = 3.8  # the posts stand ahead of the crowd, clear of it; the centre's
# marker just in front of them, so at either end it meets a post's foot
post = lambda: [part("Post", CYLINDER, "Post", v(0, 0.45, 0), v(0.22, 0.45, 0.22)),
                part("Cap", SPHERE, "Post", v(0, 0.95, 0), v(0.3, 0.3, 0.3))]
kerb = lambda name, x: {"name": name, "position": v(x, 0.2, 0), "components": [
    box(v(1, 1, 1)), mesh(CUBE, "Kerb")], "scale": v(0.3, 0.4, PLATFORM_LENGTH)}

crowd = {"name": "Crowd", "components": [
    {"type": "CrowdController", "fields": {
        "crowdPlayer": {"template": "Templates/Samples/CrowdMember"},
        "clamp": 2, "sensitivity": 1, "solidity": 3, "autoClampWithCrowd": True, "platformWidth": PLATFORM_WIDTH,
        "center": {"object": "Crowd/Center"}, "leftWall": {"object": "Crowd/LeftWall"},
        "rightWall": {"object": "Crowd/RightWall"}, "players": {"object": "Crowd/Players"}}},
    {"type": "TouchInput"}],
    "children": [
        {"name": "Center", "children": [part("Marker", CYLINDER, "Marker", v(0, 0.03, POSTS_Z - 0.5), v(0.45, 0.03, 0.45))]},
        {"name": "LeftWall", "position": v(-2, 0, POSTS_Z), "children": post()},
        {"name": "RightWall", "position": v(2, 0, POSTS_Z), "children": post()},
        {"name": "Players"}]}

crowd_ui = canvas([
    pill("CountPill", TOP, {"x": 0, "y": -90}, {"x": 320, "y": 80}, SHADE),
    label("Count", "0 runners", TOP, {"x": 0, "y": -90}, {"x": 320, "y": 80}, 44),
    label("Hint", "drag to steer", TOP, {"x": 0, "y": -172}, {"x": 460, "y": 56}, 38, rgba(0.1, 0.12, 0.2)),
    # High enough above the bottom edge to stay clear of the debug console's button in the bottom left corner.
    button("Remove", "- 10", BOTTOM, {"x": -170, "y": 170}, {"x": 270, "y": 110}, rgba(0.9, 0.3, 0.3)),
    button("Add", "+ 10", BOTTOM, {"x": 170, "y": 170}, {"x": 270, "y": 110}, rgba(0.2, 0.7, 0.35)),
], [{"type": "CrowdControls", "fields": {
    "crowd": {"object": "Crowd"}, "addButton": {"object": "Canvas/Add"}, "removeButton": {"object": "Canvas/Remove"},
    "countText": {"object": "Canvas/Count"}, "startMembers": 100, "membersPerPress": 10, "spawnsPerFrame": 5,
    "maxMembers": 300}}])

write_file("Scenes/Crowd", {"type": "Scene", "objects": [
    camera(v(0, 10, -7.5), euler(50, 0, 0), 40), sun(),
    {"name": "Platform", "position": v(0, -0.25, 1), "components": [box(v(1, 1, 1)), mesh(CUBE, "Deck")],
     "scale": v(PLATFORM_WIDTH, 0.5, PLATFORM_LENGTH)},
    {"name": "Kerbs", "position": v(0, 0, 1), "children": [
        kerb("Left", -(PLATFORM_WIDTH + 0.3) / 2), kerb("Right", (PLATFORM_WIDTH + 0.3) / 2)]},
    # Grass beside the platform, not under it: a software renderer pays for every hidden pixel too.
    part("GrassL", CUBE, "Grass", v(-13.8, -0.6, 1), v(20, 0.2, 60)),
    part("GrassR", CUBE, "Grass", v(13.8, -0.6, 1), v(20, 0.2, 60)),
    part("GrassFar", CUBE, "Grass", v(0, -0.6, 20), v(7.6, 0.2, 22)),
    crowd, crowd_ui]})

# ---- The state-machine sample.
cube = {"name": "Demo", "components": [{"type": "CubeStateMachine", "fields": {
    "cube": {"object": "Demo/Cube"}, "cubeRenderer": {"object": "Demo/Cube"},
    "rotateButton": {"object": "Canvas/Rotate"}, "scaleButton": {"object": "Canvas/Scale"},
    "moveButton": {"object": "Canvas/Move"}, "frenzyButton": {"object": "Canvas/Frenzy"},
    "stateText": {"object": "Canvas/State"},
    "degreesPerSecond": 90, "pulseAmount": 0.35, "pulsePeriod": 1.2, "moveDistance": 1.2, "movePeriod": 2.4,
    "frenzyPace": 3, "frenzyShake": 0.12,
    "rotateColor": rgba(0.25, 0.55, 1), "scaleColor": rgba(0.3, 0.85, 0.4), "moveColor": rgba(1, 0.65, 0.15),
    "frenzyColor": rgba(0.95, 0.2, 0.3), "idleButtonColor": rgba(0.2, 0.22, 0.3, 0.85)}}],
    "children": [part("Cube", CUBE, "Cube", v(0, 1.3, 0), v(1.4, 1.4, 1.4), euler(0, 25, 0)),
                 # The cube's home on the floor: where every state starts and ends.
                 part("Home", CYLINDER, "Home", v(0, 0.01, 0), v(1.8, 0.01, 1.8))]}

state_ui = canvas([
    pill("StatePill", TOP, {"x": 0, "y": -90}, {"x": 380, "y": 80}, SHADE),
    label("State", "", TOP, {"x": 0, "y": -90}, {"x": 380, "y": 80}, 40),
    button("Rotate", "rotate", BOTTOM, {"x": -165, "y": 290}, {"x": 290, "y": 110}, rgba(0.2, 0.22, 0.3, 0.85)),
    button("Scale", "scale", BOTTOM, {"x": 165, "y": 290}, {"x": 290, "y": 110}, rgba(0.2, 0.22, 0.3, 0.85)),
    button("Move", "move", BOTTOM, {"x": -165, "y": 150}, {"x": 290, "y": 110}, rgba(0.2, 0.22, 0.3, 0.85)),
    button("Frenzy", "frenzy", BOTTOM, {"x": 165, "y": 150}, {"x": 290, "y": 110}, rgba(0.2, 0.22, 0.3, 0.85)),
])

write_file("Scenes/StateDemo", {"type": "Scene", "objects": [
    camera(v(0, 2.8, -8), euler(14, 0, 0), 40), sun(),
    part("Floor", CUBE, "Floor", v(0, -0.1, 10), v(40, 0.2, 40)),
    cube, state_ui]})
