"""Small helpers shared by the content generators: writing content files and
the JSON shapes the engine reads (vectors, Euler rotations)."""
import json, os

ROOT = "content"


def write_file(path, obj):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")


def v(x=0, y=0, z=0): return {"x": x, "y": y, "z": z}
def euler(x=0, y=0, z=0): return {"euler": v(x, y, z)}
