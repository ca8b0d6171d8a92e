/*
 * Generates the primitive meshes in code and serves them from static tables indexed by kind. Each
 * shape function feeds vertices and faces to a Builder, which fixes the winding, and ends with
 * Finish, which computes the bounds and hands the data over. Sphere, cylinder wall and capsule are
 * all a profile swept around the y axis by Revolve. The tables follow the order of MeshKind, so a
 * new kind needs an entry at the matching position in each.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <iterator>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

constexpr float Pi = glm::pi<float>();

class Builder {
public:
    MeshData data;

    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
        data.vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(data.vertices.size() - 1);
    }
    // Every triangle is stored so that (b - a) x (c - a) points along the outward normal.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = data.vertices[a];
        // Compares the geometric face direction with the summed vertex normals and swaps two
        // corners when they disagree, so callers need not track winding. In QuadMesh the first
        // triangle's cross product is (0, 0, 1) against normals of -z, so it is swapped.
        Vector3 face = glm::cross(data.vertices[b].position - va.position, data.vertices[c].position - va.position);
        Vector3 n = va.normal + data.vertices[b].normal + data.vertices[c].normal;
        if (glm::dot(face, n) < 0) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, because a to c is used as the
    // shared diagonal.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    MeshData Finish() {
        if (!data.vertices.empty()) {
            // Starting from the first vertex rather than zero keeps the origin out of the box
            // unless the shape reaches it.
            Vector3 mn = data.vertices[0].position, mx = mn;
            for (const auto& v : data.vertices) {
                mn = glm::min(mn, v.position);
                mx = glm::max(mx, v.position);
            }
            data.bounds.SetMinMax(mn, mx);
        }
        // Moves the data out, so this must be the last call on a builder.
        return std::move(data);
    }
};

MeshData Cube() {
    Builder b;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& n : normals) {
        // Picks an axis that is not parallel to the normal, since the cross product below would
        // otherwise be zero.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = glm::cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t i0 = b.Vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = b.Vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = b.Vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = b.Vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish();
}

// A latitude-longitude surface of revolution: radius(t) and height(t) for t in [0, 1].
template <class Profile>
void Revolve(Builder& b, int rings, int segments, Profile profile) {
    // Remembers where this surface starts, so it can be appended to a builder that already holds
    // vertices.
    uint32_t base = static_cast<uint32_t>(b.data.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        auto [radius, y, nr, ny] = profile(t);
        // The last column repeats the first position with u = 1 instead of 0; sharing the vertices
        // would squeeze the whole texture backwards into the final segment.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            b.Vertex({radius * ca, y, radius * sa}, glm::normalize(Vector3(nr * ca, ny, nr * sa)),
                     {static_cast<float>(s) / static_cast<float>(segments), t});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t i = base + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // i + row is the same column one ring further on. A ring of zero radius has coinciding
            // neighbours, so its cells need one triangle, not two. The tolerance matters because
            // sin(Pi) in floats is not exactly 0. The default sphere gets 14 * (6 * 2 + 2) = 196
            // triangles.
            const auto& v0 = b.data.vertices[i];
            const auto& v1 = b.data.vertices[i + row];
            // Skip the collapsed triangles at the poles.
            if (glm::length(v0.position - b.data.vertices[i + 1].position) < 1e-6f)
                b.Triangle(i, i + row + 1, i + row);
            else if (glm::length(v1.position - b.data.vertices[i + row + 1].position) < 1e-6f)
                b.Triangle(i, i + 1, i + row);
            else
                b.Quad(i, i + 1, i + row + 1, i + row);
        }
}

// One profile point: distance from the axis and height, then the radial and vertical parts of the
// normal. Revolve unpacks the fields by position, so their order matters.
struct Ring {
    float radius, y, nr, ny;
};

MeshData Sphere(int rings = 8, int segments = 14) {
    Builder b;
    Revolve(b, rings, segments, [](float t) {
        float phi = Pi * t;  // from the bottom pole to the top
        // On a sphere the normal is the unit position itself, so r and y serve for both.
        float r = std::sin(phi), y = -std::cos(phi);
        return Ring{0.5f * r, 0.5f * y, r, y};
    });
    return b.Finish();
}

// Adds its own rim vertices, because a cap's normal differs from that of the wall it meets.
void Disc(Builder& b, float y, float radius, int segments, float ny) {
    uint32_t centre = b.Vertex({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.data.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * Pi * static_cast<float>(s) / static_cast<float>(segments);
        b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, {0, ny, 0},
                 {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        b.Triangle(centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1);
}

MeshData Cylinder(int segments = 14) {
    Builder b;
    Revolve(b, 1, segments, [](float t) { return Ring{0.5f, -1 + 2 * t, 1, 0}; });
    Disc(b, 1, 0.5f, segments, 1);
    Disc(b, -1, 0.5f, segments, -1);
    return b.Finish();
}

MeshData Capsule(int half = 4, int segments = 14) {
    Builder b;
    // Bottom hemisphere, the straight part, top hemisphere, as one profile.
    Revolve(b, half * 2, segments, [half](float t) {
        // k counts rings: with half = 4, k = 0 is the bottom pole at y = -1, k = 4 the full-radius
        // ring at y = -0.5, and k = 8 the top pole at y = 1.
        float k = t * static_cast<float>(half * 2);
        if (k <= half) {
            float phi = (Pi / 2) * k / static_cast<float>(half);  // 0 at the bottom pole
            float r = std::sin(phi), y = -std::cos(phi);
            return Ring{0.5f * r, -0.5f + 0.5f * y, r, y};
        }
        float phi = (Pi / 2) * (k - static_cast<float>(half)) / static_cast<float>(half);
        float r = std::cos(phi), y = std::sin(phi);
        return Ring{0.5f * r, 0.5f + 0.5f * y, r, y};
    });
    return b.Finish();
}

MeshData Plane() {
    Builder b;
    constexpr int n = 10;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            b.Vertex({-5 + static_cast<float>(x), 0, -5 + static_cast<float>(z)}, {0, 1, 0},
                     {static_cast<float>(x) / n, static_cast<float>(z) / n});
    for (uint32_t z = 0; z < n; ++z)
        for (uint32_t x = 0; x < n; ++x) {
            // A row holds n + 1 = 11 vertices, so cell x = 2, z = 1 starts at 13 and uses 13, 14,
            // 25 and 24.
            uint32_t i = z * (n + 1) + x;
            b.Quad(i, i + 1, i + n + 2, i + n + 1);
        }
    return b.Finish();
}

MeshData QuadMesh() {
    Builder b;
    Vector3 n{0, 0, -1};
    uint32_t i0 = b.Vertex({-0.5f, -0.5f, 0}, n, {0, 0});
    uint32_t i1 = b.Vertex({0.5f, -0.5f, 0}, n, {1, 0});
    uint32_t i2 = b.Vertex({0.5f, 0.5f, 0}, n, {1, 1});
    uint32_t i3 = b.Vertex({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Finish();
}

}  // namespace

int MeshIndex(MeshKind kind) {
    int index = static_cast<int>(kind);
    return index >= 0 && index < MeshKindCount ? index : 0;
}

const MeshData& GetMesh(MeshKind kind) {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The assertion checks the count of entries, not their order.
    static const MeshData meshes[] = {Cube(), Sphere(), Cylinder(), Capsule(), Plane(), QuadMesh()};
    static_assert(std::size(meshes) == MeshKindCount);
    return meshes[MeshIndex(kind)];
}

const MeshData& GetMeshLod(MeshKind kind) {
    // The default sphere has 9 * 15 = 135 vertices, this one 6 * 9 = 54. Shapes without curves are
    // built the same as in GetMesh.
    static const MeshData far[] = {Cube(), Sphere(5, 8), Cylinder(8), Capsule(2, 8), Plane(), QuadMesh()};
    return far[MeshIndex(kind)];
}

const char* MeshKindName(MeshKind kind) {
    static const char* names[] = {"Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Quad"};
    return names[MeshIndex(kind)];
}

}  // namespace engine
