#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/render/Picture.h"
#include "engine/ui/UIVertex.h"

namespace engine {

class Graphic;
class Selectable;
class Canvas;

// Lays out the canvases, sends the pointer to buttons and toggles, and builds
// the triangles the window draws. The pointer is the input module's left
// button: every press and release of the frame, in order and where it
// happened, so a tap inside one frame clicks. Presses that land on the UI are
// reported by IsPointerOverUI so they do not also steer the game.
class UISystem : public Subsystem {
public:
    // The system of the current runtime, or null.
    static UISystem* Current();

    void BeforeUpdate() override;
    void AfterLateUpdate() override;

    // Raycast-target graphics under a screen pixel, topmost first.
    std::vector<Graphic*> RaycastAll(const Vector2& pixel) const;
    bool IsPointerOverUI(const Vector2& pixel) const { return !RaycastAll(pixel).empty(); }
    // A press that began on the UI is still held.
    bool PointerCaptured() const { return captured; }

    struct DrawBatch {
        PicturePtr texture;  // null: plain colour
        std::vector<UIVertex> vertices;  // screen pixels, origin bottom left
    };
    // Everything the canvases of `scene` show, in drawing order.
    static std::vector<DrawBatch> BuildDrawList(Scene& scene);
    // Brings every RectTransform of the scene's canvases up to date.
    static void Layout(Scene& scene);

private:
    static std::vector<Canvas*> RootCanvases(Scene& scene);
    template <class F>
    static void ForEachGraphic(Scene& scene, F&& visit);
    Selectable* SelectableAt(const Vector2& pixel) const;
    void PressAt(const Vector2& pixel);
    void ReleaseAt(const Vector2& pixel);

    bool captured = false;
    Ref<Selectable> pressedOn;
};

}  // namespace engine
