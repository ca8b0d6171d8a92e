#!/usr/bin/env python3
"""Writes the enemy: content/Materials/Enemy.json and content/Templates/Targets/Enemy.json.

Run from the repository root. The enemy is a figure of boxes, a sphere and capsules (all colliding as boxes) facing the runner (-z): it
stands, runs along its route once the runner is near (the animator's "Running" trigger), flashes when hit, and
falls as a ragdoll of seven bodies tied by joints when it dies. The levels place it (make_track_content.py).
"""
from contentlib import v, write_file as write

CUBE, SPHERE, CYLINDER, CAPSULE = 0, 1, 2, 3
STILL, RUN = 0, 1

write("Materials/Enemy", {"type": "Material", "fields": {"color": {"r": 0.86, "g": 0.22, "b": 0.3, "a": 1}}})

# Seconds the enemy takes per unit of its route, and the route: straight at the runner, long enough to reach it
# from where it starts running (20 units ahead: the gap closes at the runner's 2.5 and the enemy's 3 a second).
RUN_SPEED = 3
ROUTE_LENGTH = 14

# The limbs lie side by side under the figure, not inside each other: each ragdoll body writes its own world pose.
# name: (mesh, position, scale, mass, collider, joint to, anchor in the limb's own space, swing, twist)
LIMBS = {
    "Hips": (CUBE, v(0, 0.95, 0), v(0.46, 0.28, 0.3), 8, "box", None, None, 0, 0),
    "Chest": (CUBE, v(0, 1.4, 0), v(0.6, 0.56, 0.34), 10, "box", "Hips", v(0, -0.5, 0), 25, 15),
    "Head": (SPHERE, v(0, 1.94, 0), v(0.4, 0.4, 0.4), 3, "box", "Chest", v(0, -0.5, 0), 35, 25),
    "ArmL": (CAPSULE, v(-0.4, 1.36, 0), v(0.15, 0.32, 0.15), 2, "limb", "Chest", v(0, 0.9, 0), 70, 20),
    "ArmR": (CAPSULE, v(0.4, 1.36, 0), v(0.15, 0.32, 0.15), 2, "limb", "Chest", v(0, 0.9, 0), 70, 20),
    "LegL": (CAPSULE, v(-0.13, 0.4, 0), v(0.19, 0.4, 0.19), 4, "limb", "Hips", v(0, 0.95, 0), 45, 15),
    "LegR": (CAPSULE, v(0.13, 0.4, 0), v(0.19, 0.4, 0.19), 4, "limb", "Hips", v(0, 0.95, 0), 45, 15),
}
# A capsule limb collides as the box around it (as long as the capsule mesh, two units), and the head as the cube
# around its ball: boxes meet the track's boxes through the cheap box-box test, where capsules and balls need the
# general convex one, and twenty fallen figures tumbling at once would spend most of a step there. A head that
# lies on the road rests as high as its ball would; it only rolls less.
COLLIDERS = {"box": ("BoxCollider", None), "sphere": ("SphereCollider", None),
             "limb": ("BoxCollider", {"size": v(1, 2, 1)})}


# A fallen figure's limbs pass through each other and through other fallen figures' limbs: the joints keep a figure
# together and its limits keep the limbs apart, and each figure settles on its own (one figure lying on another
# would keep both awake). Once every limb has been nearly still for a quarter of a second the figure sleeps where it
# lies, well inside the 2.5 s it lasts, instead of after the world's two seconds. A figure's contacts with the road
# take six of the solver's ten rounds a step, as its joints do (a fallen figure is solved apart from the rest of the
# world): a limb sinks a hair further into the road while it lands, which does not show, and twenty figures landing
# at once cost a twentieth less a step. With five the figures take longer to lie still.
BODY_ITERATIONS = 6
RAGDOLL_BODY = {"collisionGroup": 1, "sleepVelocity": 0.8, "sleepAngularVelocity": 1.0, "sleepDelay": 0.25,
                "solverIterations": BODY_ITERATIONS}


# The joints take six of the solver's ten rounds a step: the limbs give a little at the joints while the figure
# tumbles, which does not show, and the joints' rows are most of the solver's work for twenty fallen figures. With
# four the figure keeps twitching on the road and is not at rest 2.2 s after it fell.
JOINT_ITERATIONS = 6


def limb(name):
    kind, pos, scale, mass, collider, parent, anchor, swing, twist = LIMBS[name]
    components = [
        {"type": "MeshRenderer", "fields": {"mesh": kind, "materials": ["Materials/Enemy"]}},
        # Off while the enemy stands and runs: the limbs are moved by the figure until it falls.
        dict({"type": COLLIDERS[collider][0], "enabled": False},
             **({"fields": COLLIDERS[collider][1]} if COLLIDERS[collider][1] else {})),
        {"type": "Rigidbody", "fields": dict({"isKinematic": True, "mass": mass, "drag": 0.2, "angularDrag": 1.5},
                                             **RAGDOLL_BODY)},
    ]
    if parent:
        components.append({"type": "Joint", "fields": {"connectedBody": {"object": "Enemy/Figure/" + parent},
            "anchor": anchor, "axis": v(0, 1, 0), "swingLimit": swing, "twistLimit": twist,
            "solverIterations": JOINT_ITERATIONS}})
    return {"name": name, "layer": "Enemy", "position": pos, "scale": scale, "components": components}


figure = {"name": "Figure", "components": [{"type": "Animator", "fields": {
    "states": [{"name": "Stand", "motion": STILL},
               {"name": "Run", "motion": RUN, "duration": 0.36, "amplitude": 1.2, "loop": True}],
    "transitions": [{"from": "", "to": "Run", "trigger": "Running"}],
    "defaultState": "Stand"}}],
    "children": [limb(n) for n in LIMBS]}

route = {"name": "Route", "components": [{"type": "Path", "fields": {"kind": 3, "points": [
    {"position": v(0, 0, 0)}, {"position": v(0, 0, -ROUTE_LENGTH)}]}}]}

write("Templates/Targets/Enemy", {"type": "Template", "root": {"name": "Enemy", "tag": "Enemy", "layer": "Enemy",
    # The route comes first: a layout's child placement may turn or stretch it.
    "children": [route, figure],
    "components": [
        {"type": "EnemyController", "fields": {"follower": {"object": "Enemy"}, "anim": {"object": "Enemy/Figure"},
            "mr": {"object": "Enemy/Figure/Chest"}, "Data": {"Health": 3, "CanMove": True}}},
        # It keeps the height the sinking gives it, and faces the runner whichever way the route bends.
        {"type": "PathFollower", "enabled": False, "fields": {"path": {"object": "Enemy/Route"},
            "followSpeed": RUN_SPEED, "applyRotation": False, "keepHeight": True}},
        # Tall, like a container's, so that a bomb's arc over the enemy meets it.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(1.0, 4.0, 0.9), "center": v(0, 2.0, 0)}}]}})
