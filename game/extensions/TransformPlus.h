#pragma once
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace Tessarin::Extentions {

// Small stateless edits and measures of scene objects.
class TransformPlus {
public:
    // Every child object of `parent` goes at the end of the frame, so the visit sees them all.
    static void DestroyChildren(engine::Transform& parent);

    // `vector` with each component replaced by the matching argument that is present.
    static engine::Vector3 EditValues(const engine::Vector3& vector, std::optional<float> x = std::nullopt,
                                      std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);

    // Moves the transform in the world, replacing each coordinate that is given.
    static void Move(engine::Transform& transform, std::optional<float> x = std::nullopt,
                     std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);

    // The world box around every T renderer on `parent` and its active
    // descendants (depth first, the object itself first). It grows from a
    // zero-size box at the first child (or at `parent` without children), so that
    // point is always inside, renderers or not. Objects already destroyed this
    // frame no longer count: a removed crowd member stops widening its crowd at once.
    template <class T>
    static engine::Bounds GetBounds(const engine::GameObject& parent);

private:
    static engine::Vector3 BoundsStart(const engine::GameObject& parent);
};

template <class T>
engine::Bounds TransformPlus::GetBounds(const engine::GameObject& parent) {
    engine::Bounds box(BoundsStart(parent), engine::Vector3{0, 0, 0});
    parent.Walk(
        [&box](const engine::GameObject& go) {
            if (go.IsDestroyed()) return false;
            for (T* renderer : go.GetComponents<T>()) box.Encapsulate(renderer->GetBounds());
            return true;
        },
        false);
    return box;
}

}  // namespace Tessarin::Extentions
