#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// The primitive shapes the game's objects are built from. Sizes follow the
// usual unit primitives: a 1-unit cube, a sphere of diameter 1, a cylinder and
// a capsule 2 units tall and 1 wide, a 10×10 plane facing up, a 1×1 quad facing -z.
enum class MeshKind { Cube, Sphere, Cylinder, Capsule, Plane, Quad };
ENGINE_ENUM_RANGE(MeshKind, Cube, Quad)
constexpr int MeshKindCount = 6;

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    Bounds bounds;  // local
};

// The index of a mesh kind in tables of MeshKindCount entries; a value outside
// the enumeration (set by code: content refuses it) counts as the cube.
int MeshIndex(MeshKind kind);
// Built once per kind and shared.
const MeshData& GetMesh(MeshKind kind);
// A coarser version of the round shapes, for objects that look small on screen.
const MeshData& GetMeshLod(MeshKind kind);
const char* MeshKindName(MeshKind kind);

}  // namespace engine
