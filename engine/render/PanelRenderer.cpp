/*
 * Turns a panel's size, corner radius and outline into six world-space vertices that carry the
 * shape data along, appending them to the caller's list.
 */
#include "engine/render/PanelRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Registry.h"

namespace engine {

void PanelRenderer::OnEnable() { LiveList<PanelRenderer>::Add(this); }
void PanelRenderer::OnDisable() { LiveList<PanelRenderer>::Remove(this); }

void PanelRenderer::BuildVertices(std::vector<UIVertex>& out) const {
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    // The negated comparisons also reject NaN, so a degenerate panel adds nothing and the
    // divisions by size below stay valid.
    if (!(hw > 0) || !(hh > 0) || !std::isfinite(hw) || !std::isfinite(hh)) return;
    // A radius above half the shorter side is cut to it: a 4 by 2 panel allows at most 1.
    float radius = std::clamp(std::isfinite(cornerRadius) ? cornerRadius : 0.0f, 0.0f, std::min(hw, hh));
    float outline = std::clamp(std::isfinite(outlineWidth) ? outlineWidth : 0.0f, 0.0f, std::min(hw, hh));
    // A tiny radius keeps the shape test on when only an outline is wanted.
    Vector4 shape{hw, hh, std::max(radius, outline > 0 ? 1e-3f : 0.0f), outline};
    const Matrix4& model = GetTransform().LocalToWorldMatrix();
    auto corner = [&](float x, float y) {
        UIVertex v;
        v.position = Vector3(model * Vector4(x, y, 0, 1));
        v.uv = {x / size.x + 0.5f, y / size.y + 0.5f};
        v.color = color;
        v.local = {x, y};
        v.shape = shape;
        v.outline = outlineColor;
        out.push_back(v);
    };
    // Two triangles sharing the diagonal from lower left to upper right, written out without
    // indices.
    corner(-hw, -hh);
    corner(hw, -hh);
    corner(hw, hh);
    corner(-hw, -hh);
    corner(hw, hh);
    corner(-hw, hh);
}

}  // namespace engine
