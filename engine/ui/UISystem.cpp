/*
 * Lays out the scene's canvases, turns left-button changes into presses on controls, and gathers
 * the graphics' meshes into batches. Drawing and hit testing share one walk over the graphics, so
 * the topmost hit is the one drawn last. A press is remembered in pressedOn until its release,
 * which decides whether it was a click.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

UISystem* UISystem::Current() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Get<UISystem>() : nullptr;
}

std::vector<Canvas*> UISystem::RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : LiveList<Canvas>::Items()) {
        if (&c->GetScene() != &scene) continue;
        const Transform* p = c->GetTransform().Parent();
        if (p && p->GetGameObject().GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep their order in the live list.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

template <class F>
void UISystem::ForEachGraphic(Scene& scene, F&& visit) {
    for (Canvas* canvas : RootCanvases(scene))
        canvas->GetGameObject().Walk(
            [&](const GameObject& go) {
                if (const auto* rt = go.GetComponent<RectTransform>())
                    for (Graphic* g : rt->Graphics()) visit(*g);
                return true;
            },
            false);
}

// Every canvas is laid out on its own: a canvas's rectangle is the screen's,
// whatever it hangs from, so the order of canvases does not matter.
void UISystem::Layout(Scene& scene) {
    for (Canvas* canvas : LiveList<Canvas>::Items()) {
        if (&canvas->GetScene() != &scene) continue;
        if (auto* rt = canvas->GetComponent<RectTransform>()) rt->LayOutTree();
    }
}

std::vector<UISystem::DrawBatch> UISystem::BuildDrawList(Scene& scene) {
    Layout(scene);
    std::vector<DrawBatch> batches;
    std::vector<UIVertex> local;
    ForEachGraphic(scene, [&](Graphic& g) {
        local.clear();
        g.BuildMesh(local);
        if (local.empty()) return;
        PicturePtr tex = g.Texture();
        // Only neighbours in drawing order share a batch: textures A, A, B, A give three batches,
        // since merging the last A into the first would paint it beneath B.
        if (batches.empty() || batches.back().texture != tex) batches.push_back({tex, {}});
        const Matrix4& m = g.GetTransform().LocalToWorldMatrix();
        auto& out = batches.back().vertices;
        for (UIVertex v : local) {
            v.position = Vector3(m * Vector4(v.position, 1));
            v.position.z = 0;
            out.push_back(v);
        }
    });
    return batches;
}

std::vector<Graphic*> UISystem::RaycastAll(const Vector2& pixel) const {
    std::vector<Graphic*> hits;
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return hits;
    ForEachGraphic(rt->ActiveScene(), [&](Graphic& g) {
        if (g.raycastTarget && g.Rect().ContainsScreenPoint(pixel)) hits.push_back(&g);
    });
    // The walk runs in drawing order, so reversing it puts the topmost graphic first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Only the topmost hit counts: a raycast target with no Selectable on it or above it in the
// hierarchy blocks a control lying underneath.
Selectable* UISystem::SelectableAt(const Vector2& pixel) const {
    auto hits = RaycastAll(pixel);
    if (hits.empty()) return nullptr;
    return hits.front()->GetGameObject().GetComponentInParent<Selectable>();
}

void UISystem::BeforeUpdate() {
    Runtime& rt = Runtime::Current();
    // Hit tests below need current rectangles and positions.
    Layout(rt.ActiveScene());
    Input* input = rt.Get<Input>();
    if (!input) return;
    for (const PressChange& c : input->Changes()) {
        if (c.source != PressChange::Source::Button || c.id != MouseButton::Left) continue;
        if (c.down) PressAt(c.position);
        else ReleaseAt(c.position);
    }
}

void UISystem::PressAt(const Vector2& pixel) {
    // Set even when no control is hit, so a press on a plain panel is captured too.
    captured = IsPointerOverUI(pixel);
    pressedOn.Reset();
    Selectable* s = SelectableAt(pixel);
    if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable()) return;
    pressedOn.Reset(s);
    s->SetPressed(true);
}

void UISystem::ReleaseAt(const Vector2& pixel) {
    captured = false;
    Selectable* s = pressedOn.Get();
    pressedOn.Reset();
    if (!s) return;
    // The pressed look ends wherever the release lands, but Press runs only if the same control is
    // still topmost there.
    s->SetPressed(false);
    if (SelectableAt(pixel) == s) Scene::Guard(*s, "OnClick", [s] { s->Press(); });
}

// Takes in what the frame's updates changed.
void UISystem::AfterLateUpdate() { Layout(Runtime::Current().ActiveScene()); }

}  // namespace engine
