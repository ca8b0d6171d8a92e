#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/Gl.h"
#include "engine/backend/SampledTarget.h"
#include "engine/backend/TextureCache.h"
#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

class Scene;
class Camera;
class TextMesh;
struct UIVertex;

// Statistics of the last frame, for the frame-time overlay and the bench.
struct RenderStats {
    int drawCalls = 0;
    int objects = 0;
    int particles = 0;
    int triangles = 0;  // of the meshes, as submitted
};

// Draws a scene's cameras: lit meshes instanced by mesh and texture, particles,
// 3D labels; then the UI canvases on top. Needs a current GL 3.3 context.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    // Draws into the bound framebuffer of `width` × `height` pixels.
    void Render(Scene& scene, int width, int height);
    const RenderStats& Stats() const { return stats; }
    // The share of the width and height (0.1 to 1) the cameras draw at, into a smaller picture
    // stretched over the framebuffer before the UI, which keeps its full size. 1 by default.
    void SetViewScale(float share);
    float ViewScale() const { return viewScale; }
    TextureCache& Textures() { return textures; }

private:
    struct Instance {
        float model[16];
        float color[4];
        float st[4];
    };
    struct BatchKey {
        int mesh;
        GLuint texture;
        bool lit;
        bool transparent;
        bool operator==(const BatchKey&) const = default;
    };
    struct KeyHash {
        size_t operator()(const BatchKey& k) const {
            return (static_cast<size_t>(k.texture) * 31 + static_cast<size_t>(k.mesh)) * 4 + (k.lit ? 2 : 0) +
                   (k.transparent ? 1 : 0);
        }
    };
    struct Batch {
        std::vector<std::pair<float, Instance>> items;  // distance, instance
    };
    // A label's glyphs as last laid out, kept while its text, font and size stay the same.
    struct LabelLayout {
        std::string text;
        const Font* font = nullptr;
        float size = 0, maxWidth = 0;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        float fontSize = 0;  // as fitted
        TextLayout layout;
        unsigned frame = 0;  // last frame it was drawn
    };
    struct GpuMesh {
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        GLsizei indexCount = 0;
    };

    void DrawCameras(const std::vector<Camera*>& cameras, Scene& scene, int width, int height);
    // The cameras into the smaller picture, then that stretched over the bound framebuffer.
    void DrawCamerasScaled(const std::vector<Camera*>& cameras, Scene& scene, int width, int height);
    // The smaller picture over the whole bound framebuffer of `width` × `height`.
    void StretchView(int width, int height);
    void DrawCamera(Scene& scene, const Camera& camera, bool first, int width, int height);
    // Meshes whose nearest point lies farther than `hiddenFrom` are left out.
    void DrawMeshes(Scene& scene, const Matrix4& viewProj, const Vector3& eye, float pixelsAtOne, float hiddenFrom);
    void DrawParticles(Scene& scene, const Matrix4& viewProj, const Matrix4& view);
    void DrawPanels(Scene& scene, const Matrix4& viewProj);
    void DrawLabels(Scene& scene, const Matrix4& viewProj, const Matrix4& view);
    const LabelLayout& LayoutOf(const TextMesh& label, const Font& font);
    void DrawSprites(const std::vector<UIVertex>& vertices, GLuint texture, const Matrix4& mvp, bool blend = true);
    // The screen-overlay canvases, in UiDraw.cpp.
    void DrawUi(Scene& scene, int width, int height);

    RenderStats stats;
    TextureCache textures;
    struct MeshProgram {
        gl::Program program;
        GLint lit = -1;
    };
    MeshProgram meshPrograms[2][2];  // [fog][textured]
    struct SpriteProgram {
        gl::Program program;
        GLint mvp = -1, texture = -1;
    };
    SpriteProgram spritePrograms[2][2];  // [textured][shaped]
    gl::Program particleProgram;
    std::vector<GpuMesh> meshes;
    gl::Buffer instanceBuffer;
    gl::VertexArray particleVao;
    gl::Buffer quadBuffer, particleBuffer;
    gl::VertexArray spriteVao;
    gl::Buffer spriteBuffer;
    PicturePtr dot;
    std::unordered_map<BatchKey, Batch, KeyHash> batches;
    std::vector<Instance> upload;
    std::unordered_map<const TextMesh*, LabelLayout> labelLayouts;
    unsigned frameCount = 0;
    float viewScale = 1.0f;
    std::unique_ptr<SampledTarget> viewTarget;  // the smaller picture, while the share is under 1
};

}  // namespace engine
