#!/usr/bin/env python3
"""Writes the screens at the end of a level: Templates/LevelEnd/LevelEnd.json.

The win screen shows the level's number and name, the money earned in it and the reward
wheel; the loss screen a retry button. Both sit on a canvas of their own above
the HUD, laid out for 720x1280 (a 360x640 phone shows them at half size). Run
from the repository root; the game scene (Scenes/Game.json) places the template.
"""
import math

from contentlib import write_file

WHITE = {"r": 1, "g": 1, "b": 1, "a": 1}
INK = {"r": 0.12, "g": 0.12, "b": 0.2, "a": 1}
GOLD = {"r": 1, "g": 0.8, "b": 0.2, "a": 1}
BOLD = "DejaVuSans-Bold"
MIDDLE = 4  # TextAnchor.MiddleCenter
EXPAND = 1  # ScreenMatchMode.Expand

# The wheel: slices clockwise from the top, each named after its multiplier.
WHEEL_RADIUS = 220
SLICES = [  # name, slice colour, label colour
    ("x2", (0.9, 0.25, 0.3), WHITE),
    ("x3", (0.98, 0.6, 0.12), INK),
    ("x1.5", (0.25, 0.55, 0.95), WHITE),
    ("x5", (0.98, 0.84, 0.2), INK),
    ("x2", (0.3, 0.72, 0.35), WHITE),
    ("x4", (0.62, 0.38, 0.88), WHITE),
    ("x1.5", (0.15, 0.7, 0.75), WHITE),
    ("x3", (0.92, 0.4, 0.66), WHITE),
]
WHEEL_Y = 15
# The pointer reads the slice under this point, just inside the rim at the top.
POINTER_REACH = 205


def rgba(c, a=1.0):
    return {"r": c[0], "g": c[1], "b": c[2], "a": a}


def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    lo, hi = ((0, 0), (1, 1)) if stretch else (anchor, anchor)
    return {"type": "RectTransform", "fields": {
        "anchorMin": {"x": lo[0], "y": lo[1]}, "anchorMax": {"x": hi[0], "y": hi[1]},
        "anchoredPosition": {"x": x, "y": y}, "sizeDelta": {"x": 0 if stretch else w, "y": 0 if stretch else h},
        "pivot": {"x": pivot[0], "y": pivot[1]}}}


def text(name, words, size, x=0, y=0, w=600, h=80, color=WHITE, bold=True):
    fields = {"text": words, "fontSize": size, "alignment": MIDDLE, "wrap": False, "color": color}
    if bold:
        fields["font"] = BOLD
    return {"name": name, "components": [rect(x, y, w, h), {"type": "Text", "fields": fields}]}


def panel(color, radius, outline=0, outline_color=WHITE, raycast=False):
    fields = {"color": color, "cornerRadius": radius, "raycastTarget": raycast}
    if outline:
        fields["outlineWidth"] = outline
        fields["outlineColor"] = outline_color
    return {"type": "ProceduralImage", "fields": fields}


def disc(color, start=0, sweep=360, inner=0):
    return {"type": "Sector", "fields": {"color": color, "startAngle": start, "sweepAngle": sweep,
                                          "innerRadius": inner, "raycastTarget": False}}


def button(name, words, size, y, w, h, color, font_size):
    """A large rounded button with its label; the label lets the press reach the button."""
    return {"name": name, "components": [rect(0, y, w, h), panel(color, h / 2, 4, WHITE, True), {"type": "Button"}],
            "children": [text("Label", words, font_size, w=w, h=h)]}


def slice_node(i, name, color, label_color):
    """Slice i, turned so its middle points up; its collider covers the slice where the pointer passes."""
    half = 180 / len(SLICES)
    width = 2 * POINTER_REACH * math.sin(math.radians(half))
    inner = POINTER_REACH * math.cos(math.radians(half))
    outer = POINTER_REACH + 10
    size = 2 * WHEEL_RADIUS
    return {"name": name, "rotation": {"euler": {"x": 0, "y": 0, "z": -i * 2 * half}},
            "components": [rect(w=size, h=size), disc(rgba(color), 90 - half, 2 * half),
                           {"type": "BoxCollider2D", "fields": {
                               "offset": {"x": 0, "y": round((inner + outer) / 2, 3)},
                               "size": {"x": round(width, 3), "y": round(outer - inner, 3)}}}],
            "children": [text("Label", name, 46, 0, WHEEL_RADIUS * 0.66, 150, 60, label_color)]}


def separator(i):
    half = 180 / len(SLICES)
    return {"name": f"Line{i}", "rotation": {"euler": {"x": 0, "y": 0, "z": -(2 * i + 1) * half}},
            "components": [rect(0, 0, 5, WHEEL_RADIUS, pivot=(0.5, 0)),
                           {"type": "Image", "fields": {"color": rgba((1, 1, 1), 0.85), "raycastTarget": False}}]}


def wheel():
    size = 2 * WHEEL_RADIUS
    slices = [slice_node(i, *s) for i, s in enumerate(SLICES)]
    lines = [separator(i) for i in range(len(SLICES))]
    return [
        {"name": "Rim", "components": [rect(0, WHEEL_Y, size + 36, size + 36), disc(rgba((0.45, 0.28, 0.08)))],
         "children": [{"name": "Gold", "components": [rect(w=size + 24, h=size + 24), disc(GOLD)]}]},
        {"name": "Wheel", "components": [rect(0, WHEEL_Y, size, size)], "children": slices + lines},
        {"name": "Hub", "components": [rect(0, WHEEL_Y, 84, 84), disc(WHITE)],
         "children": [{"name": "Cap", "components": [rect(w=54, h=54), disc(GOLD)]}]},
        # The pointer: a wedge whose tip dips into the wheel at the top.
        {"name": "Pointer", "components": [
            rect(0, WHEEL_Y + POINTER_REACH, 170, 170), disc(rgba((0.98, 0.98, 0.98)), 66, 48),
            {"type": "Handle"}, {"type": "CircleCollider2D", "fields": {"radius": 1}}],
         "children": [{"name": "Red", "components": [rect(0, 8, 130, 130), disc(rgba((0.85, 0.15, 0.2)), 70, 40)]}]},
    ]


def win_screen():
    path = "LevelEnd/WinScreen"
    return {"name": "WinScreen", "active": False,
            "components": [rect(stretch=True),
                           {"type": "Image", "fields": {"color": rgba((0.04, 0.06, 0.14), 0.88)}},
                           {"type": "SpinWheel", "fields": {
                               "wheel": {"object": path + "/Wheel", "component": "RectTransform"},
                               "handle": {"object": path + "/Pointer"},
                               "infoText": {"object": path + "/ClaimButton/Label", "component": "Text"},
                               "moneyText": {"object": path + "/Bonus", "component": "Text"},
                               "claimButton": {"object": path + "/ClaimButton", "component": "Button"},
                               "refuseButton": {"object": path + "/RefuseButton", "component": "Button"},
                               "reloadDelay": 0.6}}],
            "children": [
                text("Title", "Level 1 complete", 64, 0, 530, 680, 90),
                text("Name", "", 44, 0, 448, 680, 60, GOLD),
                {"name": "Earned", "components": [rect(0, 360, 340, 88), panel(rgba((1, 1, 1), 0.12), 46)],
                 "children": [
                     {"name": "Coin", "components": [rect(-120, 0, 60, 60), panel(GOLD, 30, 4, rgba((0.75, 0.5, 0.05)))],
                      "children": [text("Sign", "$", 34, w=60, h=60, color=rgba((0.45, 0.3, 0.02)))]},
                     text("Amount", "0", 56, 30, 0, 220, 80, GOLD)]},
                *wheel(),
                text("Bonus", "+0", 56, 0, -268, 400, 70, GOLD),
                button("ClaimButton", "Claim 1x", 54, -375, 460, 124, rgba((0.2, 0.72, 0.3)), 54),
                button("RefuseButton", "No, thanks", 40, -515, 360, 92, rgba((0.3, 0.34, 0.45), 0.9), 40),
            ]}


def lose_screen():
    return {"name": "LoseScreen", "active": False,
            "components": [rect(stretch=True), {"type": "Image", "fields": {"color": rgba((0.16, 0.04, 0.06), 0.88)}}],
            "children": [
                {"name": "Panel", "components": [rect(0, 125, 620, 230), panel(rgba((0.08, 0.03, 0.05), 0.75), 40)]},
                text("Title", "Level 1 failed", 64, 0, 160, 680, 90),
                text("Hint", "The level starts again", 36, 0, 80, 680, 60, rgba((1, 1, 1), 0.8), bold=False),
                button("RetryButton", "Retry", 60, -120, 420, 124, rgba((0.95, 0.5, 0.15)), 60),
            ]}


def main():
    write_file("Templates/LevelEnd/LevelEnd", {"type": "Template", "root": {
        "name": "LevelEnd",
        "components": [
            # Above the HUD, which it covers while shown; the whole 720x1280 layout stays on a landscape screen.
            {"type": "Canvas", "fields": {"sortingOrder": 10, "screenMatchMode": EXPAND}},
            {"type": "LevelEndScreen", "fields": {
                "winScreen": {"object": "LevelEnd/WinScreen"},
                "winTitle": {"object": "LevelEnd/WinScreen/Title", "component": "Text"},
                "winName": {"object": "LevelEnd/WinScreen/Name", "component": "Text"},
                "earnedText": {"object": "LevelEnd/WinScreen/Earned/Amount", "component": "Text"},
                "countSeconds": 0.8,
                "loseScreen": {"object": "LevelEnd/LoseScreen"},
                "loseTitle": {"object": "LevelEnd/LoseScreen/Title", "component": "Text"},
                "retryButton": {"object": "LevelEnd/LoseScreen/RetryButton", "component": "Button"}}}],
        "children": [win_screen(), lose_screen()]}})


if __name__ == "__main__":
    main()
