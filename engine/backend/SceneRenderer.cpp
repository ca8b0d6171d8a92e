#include "engine/backend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/Shaders.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PanelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UIVertex.h"

namespace engine {

namespace {

GLint Uniform(const gl::Program& p, const char* name) { return glGetUniformLocation(p.Get(), name); }

// The six planes of a view-projection matrix, for discarding objects out of sight.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        Matrix4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
    }
    bool Sees(const Bounds& b) const {
        for (const Vector4& p : planes) {
            Vector3 n(p);
            float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + r < 0) return false;
        }
        return true;
    }
};

// The scene's enabled cameras by depth. Cameras of equal depth draw in the scene's order, which
// only a walk of the scene knows; with none equal the live list spares that walk every frame.
std::vector<Camera*> CamerasInDrawingOrder(Scene& scene) {
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::Live())
        if (&c->GetScene() == &scene) cameras.push_back(c);
    auto byDepth = [](Camera* a, Camera* b) { return a->depth < b->depth; };
    std::sort(cameras.begin(), cameras.end(), byDepth);
    auto sameDepth = [](Camera* a, Camera* b) { return a->depth == b->depth; };
    if (std::adjacent_find(cameras.begin(), cameras.end(), sameDepth) == cameras.end()) return cameras;
    cameras.clear();
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), byDepth);
    return cameras;
}

// Whether the triangle from `first` on asks the pixels for the corner and outline test.
bool ShapedTriangle(const std::vector<UIVertex>& vertices, size_t first) {
    size_t end = std::min(first + 3, vertices.size());
    for (size_t i = first; i < end; ++i) {
        const Vector4& s = vertices[i].shape;
        if (s.x > 0 && (s.z > 0 || s.w > 0)) return true;
    }
    return false;
}

// How far a camera sees meshes. Past the fog's end every vertex, and so every pixel, is the fog
// colour; on a background of that very colour such an object shows nothing of its own. What it
// covers lies farther still: fully fogged too, except on a long face whose fog, worked out per
// vertex, is interpolated from a nearer corner, and panels, particles and labels, which take no
// fog. Infinite where the fog is off or something else lies behind: another colour, or the
// picture of a camera drawn before.
float FogHidesFrom(const Camera& camera, bool clearsColour) {
    const RenderSettingsData& rs = RenderSettings::Get();
    const Color& bg = camera.backgroundColor;
    const bool sameColour = bg.r == rs.fogColor.r && bg.g == rs.fogColor.g && bg.b == rs.fogColor.b;
    if (!rs.fog || !clearsColour || !sameColour) return std::numeric_limits<float>::infinity();
    // Where the mesh shader's fog reaches one, with a thousandth to spare for its rounding.
    return (rs.fogStartDistance + std::max(rs.fogEndDistance - rs.fogStartDistance, 0.001f)) * 1.001f;
}

// The distance from `eye` to the nearest point of `b`.
float NearestDistance(const Bounds& b, const Vector3& eye) {
    return glm::length(glm::max(glm::abs(eye - b.center) - b.extents, Vector3(0)));
}

void SetSpriteLayout() {
    constexpr GLsizei stride = sizeof(UIVertex);
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(UIVertex, position));
    attrib(1, 2, offsetof(UIVertex, uv));
    attrib(2, 4, offsetof(UIVertex, color));
    attrib(3, 2, offsetof(UIVertex, local));
    attrib(4, 4, offsetof(UIVertex, shape));
    attrib(5, 4, offsetof(UIVertex, outline));
}

}  // namespace

SceneRenderer::SceneRenderer() {
    for (int fog = 0; fog < 2; ++fog)
        for (int textured = 0; textured < 2; ++textured) {
            MeshProgram& m = meshPrograms[fog][textured];
            m.program = gl::MakeProgram(shaders::MeshVariant(shaders::MeshVertex, textured, fog).c_str(),
                                        shaders::MeshVariant(shaders::MeshFragment, textured, fog).c_str(), "mesh");
            m.lit = Uniform(m.program, "uLit");
        }
    particleProgram = gl::MakeProgram(shaders::ParticleVertex, shaders::ParticleFragment, "particle");
    for (int textured = 0; textured < 2; ++textured)
        for (int shaped = 0; shaped < 2; ++shaped) {
            SpriteProgram& sp = spritePrograms[textured][shaped];
            sp.program = gl::MakeProgram(shaders::SpriteVariant(shaders::SpriteVertex, textured, shaped).c_str(),
                                         shaders::SpriteVariant(shaders::SpriteFragment, textured, shaped).c_str(), "sprite");
            sp.mvp = Uniform(sp.program, "uMVP");
            sp.texture = Uniform(sp.program, "uTexture");
        }
    instanceBuffer = gl::MakeBuffer();

    for (int k = 0; k < MeshKindCount * 2; ++k) {
        auto kind = static_cast<MeshKind>(k % MeshKindCount);
        const MeshData& data = k < MeshKindCount ? GetMesh(kind) : GetMeshLod(kind);
        GpuMesh m;
        m.vao = gl::MakeVertexArray();
        m.vertices = gl::MakeBuffer();
        m.indices = gl::MakeBuffer();
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        glBindVertexArray(m.vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices.Get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        for (GLuint a = 3; a <= 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        meshes.push_back(std::move(m));
    }

    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    particleVao = gl::MakeVertexArray();
    quadBuffer = gl::MakeBuffer();
    particleBuffer = gl::MakeBuffer();
    glBindVertexArray(particleVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.Get());
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);

    spriteVao = gl::MakeVertexArray();
    spriteBuffer = gl::MakeBuffer();
    glBindVertexArray(spriteVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer.Get());
    SetSpriteLayout();
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() = default;

namespace {

// The colour of a frame without cameras.
void SetNoCameraClearColour() { glClearColor(0.08f, 0.08f, 0.1f, 1); }

// The whole of the bound surface in that colour.
void ClearToNoCamera() {
    glDisable(GL_SCISSOR_TEST);
    SetNoCameraClearColour();
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void SceneRenderer::Render(Scene& scene, int width, int height) {
    stats = {};
    ++frameCount;
    std::vector<Camera*> cameras = CamerasInDrawingOrder(scene);

    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    if (cameras.empty()) {
        SetNoCameraClearColour();
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (viewScale < 1 && !cameras.empty()) DrawCamerasScaled(cameras, scene, width, height);
    else DrawCameras(cameras, scene, width, height);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    DrawUi(scene, width, height);
    glBindVertexArray(0);
}

void SceneRenderer::SetViewScale(float share) {
    viewScale = std::isfinite(share) ? std::clamp(share, 0.1f, 1.0f) : 1.0f;
    if (viewScale >= 1) viewTarget.reset();
}

void SceneRenderer::DrawCameras(const std::vector<Camera*>& cameras, Scene& scene, int width, int height) {
    for (size_t i = 0; i < cameras.size(); ++i) DrawCamera(scene, *cameras[i], i == 0, width, height);
}

void SceneRenderer::DrawCamerasScaled(const std::vector<Camera*>& cameras, Scene& scene, int width, int height) {
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * viewScale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * viewScale)));
    // Read before a new target is made, which binds its own framebuffer.
    GLint window = 0, reading = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &window);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    const bool fresh = !viewTarget || viewTarget->Width() != w || viewTarget->Height() != h;
    if (fresh) viewTarget = std::make_unique<SampledTarget>(w, h);
    viewTarget->Bind();
    if (fresh) ClearToNoCamera();
    // Its alpha stays the one it was cleared to, so the stretch covers the window whatever the
    // meshes, particles and labels leave in theirs.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    // What no camera covers shows the colour of a frame without cameras, as it does at full size.
    const Vector4& r = cameras.front()->rect;
    if (r.x > 0 || r.y > 0 || r.x + r.z < 1 || r.y + r.w < 1) ClearToNoCamera();
    DrawCameras(cameras, scene, w, h);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(window));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    StretchView(width, height);
}

void SceneRenderer::StretchView(int width, int height) {
    // Stretched as a picture on two triangles: the software driver's own scaled blit
    // (glBlitFramebuffer) took 8-9 ms here for a 720 x 1280 window, several times as long.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, width, height);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    auto corner = [](float x, float y, float u, float v) {
        UIVertex c;
        c.position = {x, y, 0};
        c.uv = {u, v};
        c.color = {1, 1, 1, 1};
        return c;
    };
    const std::vector<UIVertex> quad = {corner(0, 0, 0, 0), corner(fw, 0, 1, 0),  corner(fw, fh, 1, 1),
                                        corner(0, 0, 0, 0), corner(fw, fh, 1, 1), corner(0, fh, 0, 1)};
    // Without blending, which the driver pays for at every pixel: the picture is opaque throughout.
    DrawSprites(quad, viewTarget->Picture(), glm::ortho(0.0f, fw, 0.0f, fh, -1.0f, 1.0f), false);
    glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawCamera(Scene& scene, const Camera& camera, bool first, int width, int height) {
    int x = static_cast<int>(camera.rect.x * static_cast<float>(width));
    int y = static_cast<int>(camera.rect.y * static_cast<float>(height));
    int w = static_cast<int>(camera.rect.z * static_cast<float>(width));
    int h = static_cast<int>(camera.rect.w * static_cast<float>(height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // Stencil goes with depth although nothing uses it: the software driver clears a depth buffer
    // that shares its words with stencil pixel by pixel, keeping the stencil bits, unless both go.
    glStencilMask(0xff);
    const GLbitfield depth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    glClear(first ? (GL_COLOR_BUFFER_BIT | depth) : depth);

    Matrix4 view = camera.DrawnViewMatrix();
    Matrix4 viewProj = camera.ProjectionMatrix() * view;
    // Pixels on screen per world unit at distance 1, to pick coarse meshes for small objects.
    float pixelsAtOne = static_cast<float>(h) / (2 * std::tan(glm::radians(camera.VerticalFieldOfView()) * 0.5f));
    DrawMeshes(scene, viewProj, camera.GetTransform().Position(), pixelsAtOne, FogHidesFrom(camera, first));
    DrawPanels(scene, viewProj);
    DrawParticles(scene, viewProj, view);
    DrawLabels(scene, viewProj, view);
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawMeshes(Scene& scene, const Matrix4& viewProj, const Vector3& eye, float pixelsAtOne,
                               float hiddenFrom) {
    for (auto& [key, batch] : batches) batch.items.clear();
    Frustum frustum(viewProj);
    for (MeshRenderer* r : LiveList<MeshRenderer>::Items()) {
        if (&r->GetScene() != &scene) continue;
        const Matrix4& model = r->GetTransform().LocalToWorldMatrix();
        const MeshData& mesh = r->Mesh();
        Bounds world = mesh.bounds.Transformed(model);
        if (!frustum.Sees(world) || NearestDistance(world, eye) > hiddenFrom) continue;
        ++stats.objects;
        float dist = glm::length(world.center - eye);
        // Round shapes under about 30 pixels across are drawn with the coarse mesh.
        int lod = glm::length(world.extents) * pixelsAtOne < 15 * std::max(dist, 0.01f) ? MeshKindCount : 0;
        static const Material fallback;
        size_t slots = std::max<size_t>(1, r->materials.size());
        for (size_t s = 0; s < slots; ++s) {
            const Material* m = s < r->materials.size() && r->materials[s] ? r->materials[s].get() : &fallback;
            BatchKey key{MeshIndex(r->mesh) + lod, textures.Get(Pictures::Load(m->mainTexture)),
                         m->shader == ShaderKind::Lit, m->IsTransparent()};
            Instance inst;
            std::memcpy(inst.model, glm::value_ptr(model), sizeof(inst.model));
            // A flash overshoots white a little, so that it still reads as one on a lit, shaded surface.
            float lift = std::clamp(r->flash, 0.0f, 1.0f);
            inst.color[0] = m->color.r + (1.6f - m->color.r) * lift;
            inst.color[1] = m->color.g + (1.6f - m->color.g) * lift;
            inst.color[2] = m->color.b + (1.6f - m->color.b) * lift;
            inst.color[3] = m->color.a;
            inst.st[0] = m->mainTextureScale.x;
            inst.st[1] = m->mainTextureScale.y;
            inst.st[2] = m->mainTextureOffset.x;
            inst.st[3] = m->mainTextureOffset.y;
            batches[key].items.emplace_back(key.transparent ? -dist : dist, inst);
        }
    }

    // Opaque batches first, nearest first; then the transparent ones, farthest first.
    std::vector<std::pair<const BatchKey*, Batch*>> order;
    for (auto& [key, batch] : batches)
        if (!batch.items.empty()) order.emplace_back(&key, &batch);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first->transparent != b.first->transparent) return !a.first->transparent;
        if (a.first->mesh != b.first->mesh) return a.first->mesh < b.first->mesh;
        return a.first->texture < b.first->texture;
    });
    upload.clear();
    std::vector<size_t> starts;
    for (auto& [key, batch] : order) {
        // Stable: a renderer's later material slot, at the very same distance, must still draw after (over) the earlier.
        std::stable_sort(batch->items.begin(), batch->items.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        starts.push_back(upload.size());
        for (const auto& item : batch->items) upload.push_back(item.second);
    }
    if (upload.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload.size() * sizeof(Instance)), upload.data(),
                 GL_STREAM_DRAW);

    const RenderSettingsData& rs = RenderSettings::Get();
    Light* sun = Light::Main();
    Vector3 toLight = sun ? -sun->GetTransform().Forward() : glm::normalize(Vector3(-0.3f, 1, -0.5f));
    Vector3 lightColor = sun ? Vector3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity : Vector3(0.8f);

    // This frame's two variants (with and without a picture) get the frame's values.
    MeshProgram* variants[2] = {&meshPrograms[rs.fog ? 1 : 0][0], &meshPrograms[rs.fog ? 1 : 0][1]};
    for (MeshProgram* v : variants) {
        const gl::Program& p = v->program;
        glUseProgram(p.Get());
        glUniformMatrix4fv(Uniform(p, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(Uniform(p, "uToLight"), 1, glm::value_ptr(toLight));
        glUniform3fv(Uniform(p, "uLightColor"), 1, glm::value_ptr(lightColor));
        glUniform3f(Uniform(p, "uAmbient"), rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
        glUniform3fv(Uniform(p, "uEye"), 1, glm::value_ptr(eye));
        glUniform2f(Uniform(p, "uFog"), rs.fogStartDistance, rs.fogEndDistance);
        glUniform3f(Uniform(p, "uFogColor"), rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
        glUniform1i(Uniform(p, "uTexture"), 0);
    }
    const MeshProgram* bound = variants[1];
    glActiveTexture(GL_TEXTURE0);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    for (size_t i = 0; i < order.size(); ++i) {
        const BatchKey& key = *order[i].first;
        if (key.transparent) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        // The flat shapes are seen from both sides.
        int kind = key.mesh % MeshKindCount;
        bool flat = kind == static_cast<int>(MeshKind::Plane) || kind == static_cast<int>(MeshKind::Quad);
        if (flat) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        const GpuMesh& mesh = meshes[static_cast<size_t>(key.mesh)];
        glBindVertexArray(mesh.vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
        size_t base = starts[i] * sizeof(Instance);
        for (GLuint a = 0; a < 4; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + offsetof(Instance, model) + a * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base + offsetof(Instance, st)));
        // The plain white picture multiplies by one: the variant without a lookup gives the same colour.
        const MeshProgram* program = variants[key.texture == textures.White() ? 0 : 1];
        if (program != bound) glUseProgram(program->program.Get());
        bound = program;
        if (program == variants[1]) glBindTexture(GL_TEXTURE_2D, key.texture);
        glUniform1f(program->lit, key.lit ? 1.0f : 0.0f);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(order[i].second->items.size()));
        ++stats.drawCalls;
        stats.triangles += mesh.indexCount / 3 * static_cast<int>(order[i].second->items.size());
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawParticles(Scene& scene, const Matrix4& viewProj, const Matrix4& view) {
    std::vector<float> data;
    for (ParticleSystem* ps : LiveList<ParticleSystem>::Items()) {
        if (&ps->GetScene() != &scene || ps->Particles().empty()) continue;
        const Matrix4& toWorld = ps->GetTransform().LocalToWorldMatrix();
        for (const Particle& p : ps->Particles()) {
            Vector3 pos = ps->worldSpace ? p.position : Vector3(toWorld * Vector4(p.position, 1));
            data.insert(data.end(), {pos.x, pos.y, pos.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    if (data.empty()) return;
    stats.particles = static_cast<int>(data.size() / 8);
    Matrix4 inv = glm::inverse(view);
    Vector3 right(inv[0]), up(inv[1]);
    glUseProgram(particleProgram.Get());
    glUniformMatrix4fv(Uniform(particleProgram, "uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(Uniform(particleProgram, "uRight"), 1, glm::value_ptr(right));
    glUniform3fv(Uniform(particleProgram, "uUp"), 1, glm::value_ptr(up));
    glBindVertexArray(particleVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(data.size() / 8));
    ++stats.drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawPanels(Scene& scene, const Matrix4& viewProj) {
    std::vector<UIVertex> vertices;
    for (PanelRenderer* p : LiveList<PanelRenderer>::Items())
        if (&p->GetScene() == &scene) p->BuildVertices(vertices);
    if (vertices.empty()) return;
    stats.objects += static_cast<int>(vertices.size() / 6);
    // Opaque where the corners are not cut away (those pixels are discarded), so they hide what lies behind.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    DrawSprites(vertices, textures.White(), viewProj);
}

void SceneRenderer::DrawLabels(Scene& scene, const Matrix4& viewProj, const Matrix4& view) {
    Matrix4 inv = glm::inverse(view);
    Vector3 camRight(inv[0]), camUp(inv[1]);
    std::unordered_map<const Font*, std::pair<std::shared_ptr<Font>, std::vector<UIVertex>>> byFont;
    for (TextMesh* label : LiveList<TextMesh>::Items()) {
        if (&label->GetScene() != &scene || label->text.empty()) continue;
        auto font = Font::Get(label->font);
        if (!font) continue;
        const Transform& t = label->GetTransform();
        float opacity = label->Opacity((view * Vector4(t.Position(), 1)).z);
        if (opacity <= 0) continue;
        Vector3 scale = t.LossyScale();
        Vector3 right = label->faceCamera ? camRight : t.Right();
        Vector3 up = label->faceCamera ? camUp : t.Up();
        right *= scale.x;
        up *= scale.y;
        Vector3 origin = t.Position();
        const LabelLayout& laidOut = LayoutOf(*label, *font);
        const TextLayout& layout = laidOut.layout;
        auto& entry = byFont[font.get()];
        entry.first = font;
        Vector2 shift{0, 0};
        Color colour = label->color;
        auto corner = [&](float x, float y, float u, float v) {
            UIVertex vx;
            vx.position = origin + right * (x + shift.x) + up * (y + shift.y);
            vx.uv = {u, v};
            vx.color = colour;
            entry.second.push_back(vx);
        };
        // The shadow: the glyphs again, darker, around the text, drawn first.
        const float e = laidOut.fontSize * 0.045f;
        const Vector2 offsets[] = {{e, -e}, {-e, -e}, {e, e}, {-e, e}, {0, 0}};
        for (const Vector2& off : offsets)
        for (const GlyphQuad& q : layout.quads) {
            bool last = off == Vector2(0, 0);
            if (!last && label->shadowColor.a <= 0) break;
            shift = off;
            colour = last ? label->color : label->shadowColor;
            colour.a *= opacity;
            corner(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y);
            corner(q.max.x, q.min.y, q.uvMax.x, q.uvMin.y);
            corner(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y);
            corner(q.min.x, q.min.y, q.uvMin.x, q.uvMin.y);
            corner(q.max.x, q.max.y, q.uvMax.x, q.uvMax.y);
            corner(q.min.x, q.max.y, q.uvMin.x, q.uvMax.y);
        }
    }
    // Forget the layouts of labels not drawn this frame (gone, hidden or out of reach).
    std::erase_if(labelLayouts, [this](const auto& e) { return e.second.frame != frameCount; });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    for (auto& [key, entry] : byFont) DrawSprites(entry.second, textures.Get(entry.first->Atlas(), false), viewProj);
    glDepthMask(GL_TRUE);
}

const SceneRenderer::LabelLayout& SceneRenderer::LayoutOf(const TextMesh& label, const Font& font) {
    LabelLayout& l = labelLayouts[&label];
    l.frame = frameCount;
    if (l.font == &font && l.text == label.text && l.size == label.size && l.maxWidth == label.maxWidth &&
        l.alignment == label.alignment)
        return l;
    l.text = label.text;
    l.font = &font;
    l.size = label.size;
    l.maxWidth = label.maxWidth;
    l.alignment = label.alignment;
    TextLayoutOptions o;
    o.fontSize = label.FittedSize(font);
    o.alignment = label.alignment;
    l.fontSize = o.fontSize;
    l.layout = font.Layout(label.text, o);
    return l;
}

void SceneRenderer::DrawSprites(const std::vector<UIVertex>& vertices, GLuint texture, const Matrix4& mvp, bool blend) {
    if (vertices.empty()) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(spriteVao.Get());
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UIVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    if (blend) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Runs of triangles with and without rounded corners or an outline, in order, each by the variant
    // that does only what its pixels need: on software GL the corner test and every value handed to
    // the pixels cost at each pixel, and a full-screen plain rectangle pays for all of them.
    const bool textured = texture != textures.White();
    for (size_t start = 0; start < vertices.size();) {
        const bool shaped = ShapedTriangle(vertices, start);
        size_t end = start + 3;
        while (end < vertices.size() && ShapedTriangle(vertices, end) == shaped) end += 3;
        end = std::min(end, vertices.size());
        const SpriteProgram& p = spritePrograms[textured ? 1 : 0][shaped ? 1 : 0];
        glUseProgram(p.program.Get());
        glUniformMatrix4fv(p.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
        if (textured) glUniform1i(p.texture, 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start), static_cast<GLsizei>(end - start));
        ++stats.drawCalls;
        start = end;
    }
    glDisable(GL_BLEND);
}

}  // namespace engine
