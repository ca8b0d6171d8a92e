/*
 * Steps along the strip in whole units of z when the component starts. A random draw at each step
 * decides whether to instantiate a pillar as a child of this object and give it a random place and
 * width.
 */
#include "game/player/PillarGenerator.h"

#include "engine/core/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Tessarin {

using namespace engine;

void PillarGenerator::Start() { Generate(); }

void PillarGenerator::Generate() {
    if (!Pillar) throw MissingReferenceError("PillarGenerator on \"" + GetGameObject().Name() + "\" has no Pillar template");
    // bounds.z = 10 gives steps 0 to 9; zero or less gives none.
    for (int z = 0; static_cast<float>(z) < bounds.z; ++z) {
        // A higher treshold means fewer pillars: at 0.8 about one step in five gets one.
        if (Random::Value() <= treshold) continue;
        // The draw order (x, depth, girth) is part of what a seeded level looks like.
        GameObject& pillar = Pillar->Instantiate(GetScene(), &GetTransform());
        Transform& t = pillar.GetTransform();
        float x = Random::Range(-bounds.x, bounds.x);
        float y = Random::Value() * -5.0f;
        t.SetLocalPosition({x, y, static_cast<float>(z)});
        t.SetLocalRotation(IdentityRotation());
        float s = Random::Range(3.0f, 4.0f);
        t.SetLocalScale({s, 1.0f, s});
    }
}

}  // namespace Tessarin
