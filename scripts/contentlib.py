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


def write_png(path, pixels):
    """Writes content/<path> as an RGBA PNG; pixels: rows of (r, g, b, a) tuples, top row first."""
    import struct, zlib
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    body = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(body)
