#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

UISystem* UISystem::Current() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Get<UISystem>() : nullptr;
}

void UISystem::SetPointer(const Vector2& pixel, bool isHeld) {
    pointer = pixel;
    held = isHeld;
}

std::vector<Canvas*> UISystem::RootCanvases(Scene& scene) {
    std::vector<Canvas*> out;
    for (Canvas* c : LiveList<Canvas>::Items()) {
        if (&c->GetScene() != &scene) continue;
        const Transform* p = c->GetTransform().Parent();
        if (p && p->GetGameObject().GetComponentInParent<Canvas>()) continue;  // drawn with its parent canvas
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

template <class F>
void UISystem::ForEachGraphic(Scene& scene, F&& visit) {
    for (Canvas* canvas : RootCanvases(scene))
        canvas->GetGameObject().Walk(
            [&](const GameObject& go) {
                for (const auto& c : go.Components())
                    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled()) visit(*g);
                return true;
            },
            false);
}

void UISystem::Layout(Scene& scene) {
    for (Canvas* canvas : RootCanvases(scene))
        canvas->GetGameObject().Walk(
            [](const GameObject& go) {
                if (auto* rt = go.GetComponent<RectTransform>()) rt->Apply();
                return true;
            },
            false);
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
        if (g.raycastTarget && g.GetComponent<RectTransform>() && g.Rect().ContainsScreenPoint(pixel)) hits.push_back(&g);
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Selectable* UISystem::SelectableAt(const Vector2& pixel) const {
    auto hits = RaycastAll(pixel);
    if (hits.empty()) return nullptr;
    return hits.front()->GetGameObject().GetComponentInParent<Selectable>();
}

void UISystem::BeforeUpdate() {
    Layout(Runtime::Current().ActiveScene());
    bool down = held && !wasHeld, up = !held && wasHeld;
    wasHeld = held;
    if (down) {
        captured = IsPointerOverUI(pointer);
        Selectable* s = SelectableAt(pointer);
        if (s && s->IsActiveAndEnabled() && s->IsInteractable()) {
            pressedOn.Reset(s);
            s->SetPressed(true);
        }
    }
    if (!up) return;
    captured = false;
    Selectable* s = pressedOn.Get();
    pressedOn.Reset();
    if (!s) return;
    s->SetPressed(false);
    if (SelectableAt(pointer) == s) Scene::Guard(*s, "OnClick", [s] { s->Press(); });
}

void UISystem::AfterLateUpdate() { Layout(Runtime::Current().ActiveScene()); }

}  // namespace engine
