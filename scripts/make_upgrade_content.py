#!/usr/bin/env python3
"""Writes the upgrades bought between levels: their data, icons and backgrounds, the upgrade button template,
and the game scene's upgrade panel.

Run from the repository root, before make_runner_content.py (which copies the game scene into the runner scene);
it rewrites content/Upgrades/*, content/Pictures/Upgrades/*, content/Templates/Meta/UpgradeButton.json and the
HUD's upgrade panel in content/Scenes/Game.json.
"""
import json, math, os

from contentlib import ROOT, write_file as write, write_png

# Each upgrade: its file, the name on the button (also its settings key), the remote keys of its price and value
# lists, the built-in table and the background colour. A level pays 1400 to 2500 money before the spin wheel
# multiplies it (up to five times), so the first step is within reach after the first level even with no luck on
# the wheel, and the last ones take many levels.
# INCOME multiplies every money drop and the level reward. FIRE RATE is the starting interval between bombs: the
# rig holds it to 0.25..0.9 s (a fresh player starts at 0.9), so every step lies inside and below the last, and
# the gates still have room to go lower. PLATFORM buys the platform cards: three DISTANCE cards on the slots in
# turn, then a star for each card in turn (its value is the number bought, for the record).
UPGRADES = [
    ("Income", "INCOME", "IncomePrices", "IncomeValues",
     [(1200, 1.1), (1800, 1.2), (2600, 1.3), (3600, 1.45), (4800, 1.6), (6200, 1.75), (7800, 1.9), (9600, 2.1)],
     (0.2, 0.68, 0.3)),
    ("FireRate", "FIRE RATE", "FireRatePrices", "FireRateValues",
     [(1000, 0.82), (1600, 0.75), (2400, 0.68), (3400, 0.62), (4600, 0.56), (6000, 0.5), (7600, 0.45), (9400, 0.4)],
     (0.9, 0.38, 0.18)),
    ("Platform", "PLATFORM", "PlatformPrices", "PlatformValues",
     [(2000, 1), (3600, 2), (5600, 3), (8000, 4), (11000, 5), (14000, 6)],
     (0.2, 0.48, 0.9)),
]
GREY = (0.42, 0.44, 0.5)


# Each icon is a sign on a clear ground, drawn by a test of the point (x, y) in -1..1, y up.
def coins(x, y):  # a stack of three coins: more money
    for cy in (-0.5, -0.05, 0.4):
        if ((x / 0.75) ** 2 + ((y - cy) / 0.3) ** 2 < 1) and not ((x / 0.55) ** 2 + ((y - cy) / 0.17) ** 2 < 1 and cy == 0.4):
            return True
    return False
def stopwatch(x, y):  # a stopwatch: bombs sooner
    r = math.hypot(x, y + 0.1)
    ring = 0.55 < r < 0.75
    hand = (abs(x) < 0.07 and -0.1 < y < 0.4) or (abs(y + 0.1) < 0.07 and 0 < x < 0.35)
    crown = abs(x) < 0.13 and 0.68 < y < 0.92
    return ring or hand or crown
def card_on_platform(x, y):  # a card standing on a platform: a bought card
    card = abs(x) < 0.42 and -0.25 < y < 0.85 and not (abs(x) < 0.28 and -0.1 < y < 0.7)
    star = math.hypot(x, y - 0.3) < 0.14
    platform = (x / 0.9) ** 2 + ((y + 0.55) / 0.2) ** 2 < 1
    return card or star or platform
SIGNS = {"Income": coins, "FireRate": stopwatch, "Platform": card_on_platform}
SIZE = 64


png = write_png  # rows of (r, g, b, a), top row first


def picture(test, colour):
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            # Four samples a pixel for soft edges.
            hits = sum(test((2 * (i + dx) + 1) / SIZE - 1, 1 - (2 * (j + dy) + 1) / SIZE)
                       for dx in (-0.25, 0.25) for dy in (-0.25, 0.25))
            row.append(colour + (hits * 255 // 4,))
        rows.append(row)
    return rows


def gradient(rgb):
    """A button's ground: its colour, lighter at the top."""
    rows = []
    for j in range(SIZE):
        t = 1.25 - 0.4 * j / (SIZE - 1)
        rows.append([tuple(min(255, int(c * t * 255)) for c in rgb) + (255,)] * SIZE)
    return rows


for key, name, prices, values, table, colour in UPGRADES:
    png("Pictures/Upgrades/%s.png" % key, picture(SIGNS[key], (255, 255, 255)))
    png("Pictures/Upgrades/%sGray.png" % key, picture(SIGNS[key], (200, 202, 210)))
    png("Pictures/Upgrades/%sBackground.png" % key, gradient(colour))
    write("Upgrades/" + key, {"type": "UpgradeData", "fields": {
        "Icon": "Pictures/Upgrades/%s.png" % key, "UpgradeName": name,
        "pricesRemoteKey": prices, "valuesRemoteKey": values,
        "defaultUpgradeData": [{"Price": p, "Value": val} for p, val in table]}})
png("Pictures/Upgrades/GrayBackground.png", gradient(GREY))


# ---- The button: 200 x 250 canvas units (100 x 125 pixels on a 360 x 640 phone), its name on top, the icon, the
# level, and at the bottom the price on a coin pill or, once every step is bought, MAX.
def rect(x, y, w, h, ax=0.5, ay=0.5):
    return {"type": "RectTransform", "fields": {"anchorMin": {"x": ax, "y": ay}, "anchorMax": {"x": ax, "y": ay},
        "anchoredPosition": {"x": x, "y": y}, "sizeDelta": {"x": w, "y": h}, "pivot": {"x": 0.5, "y": 0.5}}}
def text(value, size, font="DejaVuSans-Bold", colour=(1, 1, 1, 1), alignment=4):
    r, g, b, a = colour
    return {"type": "Text", "fields": {"text": value, "font": font, "fontSize": size, "alignment": alignment,
        "wrap": False, "raycastTarget": False, "color": {"r": r, "g": g, "b": b, "a": a}}}
def panel(colour, radius, outline=0, outline_colour=(1, 1, 1, 1)):
    r, g, b, a = colour
    fields = {"color": {"r": r, "g": g, "b": b, "a": a}, "cornerRadius": radius, "raycastTarget": False}
    if outline:
        orr, og, ob, oa = outline_colour
        fields.update({"outlineWidth": outline, "outlineColor": {"r": orr, "g": og, "b": ob, "a": oa}})
    return {"type": "ProceduralImage", "fields": fields}


# Every label reads at least 12 pixels tall on a 360x640 phone: its capitals 24 units here, a font size of 38.
BUTTON_W, BUTTON_H = 216, 256
B = "UpgradeButton"
write("Templates/Meta/UpgradeButton", {"type": "Template", "root": {"name": B, "components": [
        rect(0, 0, BUTTON_W, BUTTON_H),
        {"type": "ProceduralImage", "fields": {"color": {"r": 1, "g": 1, "b": 1, "a": 1}, "cornerRadius": 30,
            "outlineWidth": 4, "outlineColor": {"r": 1, "g": 1, "b": 1, "a": 0.95}}},
        {"type": "Button"},
        {"type": "UpgradeButton", "fields": {
            "Icon": {"object": B + "/Icon", "component": "Image"},
            "LevelText": {"object": B + "/LevelLabel", "component": "Text"},
            "NameOfUpgradeText": {"object": B + "/Name", "component": "Text"},
            "moneyText": {"object": B + "/Price/Amount", "component": "Text"},
            "button": {"object": B, "component": "Button"},
            "priceArea": {"object": B + "/Price"},
            "maxArea": {"object": B + "/Max"},
            "GrayBackgroundIcon": "Pictures/Upgrades/GrayBackground.png",
            "BackgroundImage": {"object": B, "component": "ProceduralImage"}}}],
    "children": [
        {"name": "Name", "components": [rect(0, 94, 214, 46), text("NAME", 38, "DejaVuSansCondensed-Bold")]},
        {"name": "Icon", "components": [rect(0, 32, 80, 80),
            {"type": "Image", "fields": {"raycastTarget": False}}]},
        {"name": "LevelLabel", "components": [rect(0, -32, 206, 46),
            text("LVL 1", 38, "DejaVuSansCondensed-Bold", colour=(1, 1, 1, 0.95))]},
        {"name": "Price", "components": [rect(0, -90, 196, 62), panel((0.08, 0.1, 0.16, 0.6), 31)], "children": [
            {"name": "Coin", "components": [rect(-66, 0, 48, 48), panel((1, 0.8, 0.2, 1), 24, 3, (0.75, 0.5, 0.05, 1))],
             "children": [{"name": "Sign", "components": [rect(0, 0, 48, 48),
                 text("$", 30, colour=(0.45, 0.3, 0.02, 1))]}]},
            {"name": "Amount", "components": [rect(22, 0, 136, 58), text("0", 38)]}]},
        {"name": "Max", "active": False, "components": [rect(0, -90, 196, 62), panel((0.08, 0.1, 0.16, 0.6), 31)],
         "children": [{"name": "Label", "components": [rect(0, 0, 196, 58), text("MAX", 38, colour=(1, 0.85, 0.3, 1))]}]},
    ]}})

# ---- The panel: the three buttons in a row above the "tap to play" pill, 672 units wide so they fit the
# narrowest canvas (720 units across: it only grows past the reference). It is the last child of the HUD's TapToPlay control, so it draws over the control's
# full-screen catcher, takes the taps that land on a button (a tap beside them still starts the level) and hides
# with the control when the level starts.
PANEL_Y = 330  # the buttons' middle, above the bottom edge; the pill reaches 188
GAP = 12
scene_path = os.path.join(ROOT, "Scenes/Game.json")
with open(scene_path) as f:
    scene = json.load(f)
hud = next(o for o in scene["objects"] if o["name"] == "HUD")
hud["children"] = [c for c in hud["children"] if c["name"] != "UpgradeButtons"]
tap = next(c for c in hud["children"] if c["name"] == "TapToPlay")
tap["children"] = [c for c in tap.get("children", []) if c["name"] != "UpgradeButtons"]
buttons = []
for i, (key, name, _, _, _, _) in enumerate(UPGRADES):
    fields = {"UpgradeData": "Upgrades/" + key, "BackgroundIcon": "Pictures/Upgrades/%sBackground.png" % key,
              "GrayIcons": "Pictures/Upgrades/%sGray.png" % key, "NormalIcons": "Pictures/Upgrades/%s.png" % key}
    node = {"template": "Templates/Meta/UpgradeButton", "name": key,
            "components": [rect((i - 1) * (BUTTON_W + GAP), 0, BUTTON_W, BUTTON_H),
                           {"type": "UpgradeButton", "fields": fields}]}
    if key == "Platform":
        node["components"].append({"type": "PlatformCardUpgrade"})
    buttons.append(node)
tap["children"].append({"name": "UpgradeButtons", "components": [
    rect(0, PANEL_Y, 3 * BUTTON_W + 2 * GAP, BUTTON_H, 0.5, 0)], "children": buttons})
for c in hud["components"]:
    if c["type"] == "UIManager":
        c["fields"]["upgradeButtonParent"] = {"object": "HUD/TapToPlay/UpgradeButtons"}
write("Scenes/Game", scene)
