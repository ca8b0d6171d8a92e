"""The card pieces that other generators place: a platform's card slot and the platform row's bought-card maker.
make_track_content.py puts them into the rig; make_card_content.py writes the templates they refer to."""
from contentlib import v

CUBE, QUAD = 0, 5


GLOW_RIM = 0.07


def glow(width, depth, y):
    """The bright rim a drop area shows while a held card would land on it: four bars around a width x depth
    opening, so that a card lying on the area stays in sight inside it."""
    def bar(name, x, z, sx, sz):
        return {"name": name, "position": v(x, 0, z), "scale": v(sx, 0.02, sz),
                "components": [{"type": "MeshRenderer", "fields": {"mesh": CUBE, "materials": ["Materials/Cards/Glow"]}}]}
    w, d, r = width / 2 + GLOW_RIM / 2, depth / 2 + GLOW_RIM / 2, GLOW_RIM
    return {"name": "Glow", "active": False, "position": v(0, y, 0), "children": [
        bar("Left", -w, 0, r, depth + 2 * r), bar("Right", w, 0, r, depth + 2 * r),
        bar("Near", 0, -d, width, r), bar("Far", 0, d, width, r)]}


def platform_slot(rig, i):
    """Platform i's card slot: a trigger tagged "Platform" that upgrades every bomb hopping over it."""
    path = "%s/PlatformRow/Platform%d/CardSlot" % (rig, i)
    # On the platform's top face (0.3 up), where a bought card comes to rest.
    # On the layer "Ignore Raycast": a bought card rests low on the slot, inside the slot's trigger, and the pointer
    # must reach that card through it.
    return {"name": "CardSlot", "tag": "Platform", "layer": "Ignore Raycast", "position": v(0, 0.3, 0), "components": [
        {"type": "CardController", "fields": {"myType": 5, "tierNo": 0, "myPower": 0,
                                               "cardParent": {"object": path}}},
        {"type": "SnapArea", "fields": {"highlight": {"object": path + "/Glow"}}},
        # Low, so that the pointer finds a card lying on the slot before the slot itself.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(1.0, 0.5, 1.0), "center": v(0, 0.15, 0)}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
        "children": [
            # A flat frame on the platform's top, the shape of a card lying there, that shows where it goes; a bought
            # card rests just above it (at 0.05).
            {"name": "Frame", "position": v(0, 0.01, 0), "scale": v(1.16, 0.02, 0.86),
             "components": [{"type": "MeshRenderer", "fields": {"mesh": CUBE, "materials": ["Materials/Cards/Slot"]}}]},
            # Around a card lying there: a bought one (0.05 towards the far side) or one dropped (0.05 to the left).
            glow(1.3, 0.99, 0.03),
            {"name": "Sparkle", "components": [{"type": "ParticleSystem", "fields": {
                "duration": 0.2, "looping": False, "playOnAwake": False, "startLifetime": 0.5, "startSpeed": 2.5,
                "startSize": 0.15, "randomness": 0.4, "startColor": {"r": 0.6, "g": 0.8, "b": 1, "a": 1},
                "endColor": {"r": 1, "g": 1, "b": 1, "a": 0}, "bursts": [{"time": 0, "count": 12}]}}]}]}


def platform_row_cards(rig, count=3):
    """The platform row's component that rebuilds the bought cards on the slots."""
    slot = "%s/PlatformRow/Platform%d/CardSlot"
    return {"type": "PlatformController", "fields": {"cardPrefab": {"template": "Templates/Cards/Card"},
        "cardSlots": [{"object": slot % (rig, i)} for i in range(count)],
        "particles": [{"object": (slot + "/Sparkle") % (rig, i)} for i in range(count)]}}
