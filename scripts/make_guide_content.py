#!/usr/bin/env python3
"""Writes the HUD's guides for a player in content/Scenes/Game.json: the level's title at the start ("Level 1" and
the level's name) and, on the first level, the swipe hint that shows until the player first steers.

Laid out at the reference 720 x 1280 (a 360 x 640 phone shows them at half size, so a 40-unit text is 20 pixels).
Run from the repository root, after make_card_content.py (which lays out the rest of the HUD).
"""
import json, os

from contentlib import ROOT, write_file

WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
GOLD = {"r": 1, "g": 0.84, "b": 0.25, "a": 1}
SHADE = {"r": 0.06, "g": 0.08, "b": 0.16, "a": 0.72}
BOLD = "DejaVuSans-Bold"
MIDDLE = 4  # TextAnchor.MiddleCenter


def rect(x, y, w, h, ax=0.5, ay=0.5):
    return {"type": "RectTransform", "fields": {"anchorMin": {"x": ax, "y": ay}, "anchorMax": {"x": ax, "y": ay},
        "anchoredPosition": {"x": x, "y": y}, "sizeDelta": {"x": w, "y": h}, "pivot": {"x": 0.5, "y": 0.5}}}


def text(name, words, size, x, y, w, h, color, ax=0.5, ay=0.5):
    return {"name": name, "components": [rect(x, y, w, h, ax, ay), {"type": "Text", "fields": {"text": words,
        "font": BOLD, "fontSize": size, "alignment": MIDDLE, "wrap": False, "raycastTarget": False, "color": color}}]}


def pill(x, y, w, h, ax=0.5, ay=0.5):
    return {"name": "Panel", "components": [rect(x, y, w, h, ax, ay), {"type": "ProceduralImage", "fields": {
        "color": SHADE, "cornerRadius": h / 2, "raycastTarget": False}}]}


# Below the progress bar, over the road ahead, where nothing stands yet at the start.
TITLE_Y = -330
title = {"name": "LevelTitle", "components": [rect(0, 0, 0, 0, 0.5, 1),
        {"type": "LevelTitle", "fields": {"numberText": {"object": "HUD/LevelTitle/Number", "component": "Text"},
                                          "nameText": {"object": "HUD/LevelTitle/Name", "component": "Text"},
                                          "holdSeconds": 2, "fadeSeconds": 0.5}}],
    "children": [pill(0, TITLE_Y, 560, 170),
                 text("Number", "Level 1", 60, 0, TITLE_Y + 34, 540, 72, WHITE),
                 text("Name", "", 44, 0, TITLE_Y - 40, 540, 56, GOLD)]}

# Low on the screen, under the runner's feet: the hand swings over the words.
HINT_Y = 110
hint = {"name": "SwipeHint", "active": False, "components": [rect(0, 0, 0, 0, 0.5, 0)],
    "children": [pill(0, HINT_Y, 470, 84),
                 text("Label", "Swipe to steer", 42, 0, HINT_Y, 450, 60, WHITE),
                 {"name": "Hand", "components": [rect(0, HINT_Y + 120, 120, 120),
                     {"type": "Image", "fields": {"sprite": "Pictures/Finger.png", "raycastTarget": False}}]}]}

scene_path = os.path.join(ROOT, "Scenes/Game.json")
with open(scene_path) as f:
    scene = json.load(f)
hud = next(o for o in scene["objects"] if o.get("name") == "HUD")
kids = [c for c in hud["children"] if c.get("name") not in ("LevelTitle", "SwipeHint")]
# The title goes before the settings toggles, which fan out over it; the hint before the tutorial's hand.
at = next(i for i, c in enumerate(kids) if c.get("name") == "Sound")
kids = kids[:at] + [title] + kids[at:]
at = next(i for i, c in enumerate(kids) if c.get("name") == "TutorialFinger")
hud["children"] = kids[:at] + [hint] + kids[at:]
hud["components"] = [c for c in hud["components"] if c["type"] != "SwipeHint"] + [
    {"type": "SwipeHint", "fields": {"hint": {"object": "HUD/SwipeHint"},
                                     "hand": {"object": "HUD/SwipeHint/Hand", "component": "RectTransform"}}}]
for c in hud["components"]:
    if c["type"] == "UIManager":
        c.setdefault("fields", {})["levelTitle"] = {"object": "HUD/LevelTitle", "component": "LevelTitle"}
write_file("Scenes/Game", scene)
