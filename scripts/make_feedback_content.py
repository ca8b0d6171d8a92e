#!/usr/bin/env python3
"""Writes the game's named feedbacks: the FXManager object of content/Scenes/Game.json and its players.

Each player is a child of the FXManager named after its feedback, with its sound, its haptic pulse and, for the
hits, a camera shake, a burst of particles (the player is moved to the hit before it plays, so they burst there)
and, for a hit the runner takes, a flash of the runner. Run from the repository root.
"""
import json, os

from contentlib import ROOT, write_file

PLAY, HAPTICS, SHAKE, FLASH = 0, 1, 2, 3  # engine FeedbackKind


def sound(name, clip):
    return {"type": "AudioSource", "fields": {"clip": "Sounds/" + clip, "playOnAwake": False}}


def burst(count, size, speed, lifetime, start, end, gravity):
    return {"type": "ParticleSystem", "fields": {"duration": 0.2, "looping": False, "playOnAwake": False,
        "startLifetime": lifetime, "startSpeed": speed, "startSize": size, "randomness": 0.5, "endSize": 0.1,
        "startColor": start, "endColor": end, "gravityModifier": gravity, "drag": 1.5, "shapeRadius": 0.3,
        "bursts": [{"time": 0, "count": count}]}}


def rgba(r, g, b, a=1.0): return {"r": r, "g": g, "b": b, "a": a}


def feedback(name, clip, pulse, shake=None, particles=None, flash=None, lift=0):
    """A named player: its sound and haptic pulse (amplitude, seconds), a camera shake (units, seconds) of the main
    camera, a particle burst of its own `lift` units above where it plays, and a flash (0 to 1, seconds) of what it
    is played on."""
    me = "FXManager/" + name
    steps = [{"kind": PLAY, "target": {"object": me, "component": "AudioSource"}},
             {"kind": HAPTICS, "amplitude": pulse[0], "duration": pulse[1]}]
    children = []
    if shake:
        steps.append({"kind": SHAKE, "amplitude": shake[0], "duration": shake[1]})
    if particles:
        children.append({"name": "Particles", "position": {"x": 0, "y": lift, "z": 0}, "components": [particles]})
        steps.append({"kind": PLAY, "target": {"object": me + "/Particles", "component": "ParticleSystem"}})
    if flash:
        steps.append({"kind": FLASH, "amplitude": flash[0], "duration": flash[1]})
    node = {"name": name, "components": [sound(name, clip), {"type": "FeedbackPlayer", "fields": {"steps": steps}}]}
    if children:
        node["children"] = children
    return node


# A single bomb's blast comes every second or so: a nudge of the camera and a few sparks where it struck. A doubled
# bomb's blast, and the runner running into something, shake harder and throw more; the runner flashes white.
SPARKS = burst(12, 0.18, 5, 0.35, rgba(1, 0.95, 0.6), rgba(1, 0.5, 0.1, 0), 0.5)
DEBRIS = burst(30, 0.4, 6, 0.55, rgba(1, 0.75, 0.2), rgba(0.9, 0.3, 0.1, 0), 0.8)
PLAYERS = [
    feedback("OnStart", "Upgrade", (0.3, 0.1)),
    feedback("OnWin", "Win", (0.8, 0.1)),
    feedback("OnLose", "Hit", (0.8, 0.1)),
    feedback("OnHit", "Hit", (0.4, 0.1), shake=(0.05, 0.15), particles=SPARKS),
    feedback("OnHitHard", "Explosion", (1.0, 0.15), shake=(0.18, 0.3), particles=DEBRIS, flash=(0.85, 0.3),
             lift=1),  # about the runner's middle; a doubled bomb's blast throws it a little higher
    feedback("Light", "Light", (0.15, 0.1)),
]

scene_path = os.path.join(ROOT, "Scenes/Game.json")
with open(scene_path) as f:
    scene = json.load(f)
fx = next(o for o in scene["objects"] if o.get("name") == "FXManager")
fx["children"] = PLAYERS
write_file("Scenes/Game", scene)
