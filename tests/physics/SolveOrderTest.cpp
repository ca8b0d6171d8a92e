#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/TouchLog.h"

using namespace engine;

namespace {

// A tower of crates knocked over by a kinematic ram onto a floor, a trigger
// counting who falls through it: many bodies touching many others, new pairs
// every step. The same objects, made in the same order, are either all switched
// on from the start or switched on the other way round, and Bullet's trees are
// either left as they grow or rebuilt every step.
struct Pile {
    Runtime rt;
    std::vector<Rigidbody*> crates;
    GameObject* ram = nullptr;
    std::vector<std::string> log;

    Pile(bool reversedJoin) {
        InstallSubsystems(rt);
        Scene& scene = rt.ActiveScene();
        GameTest::PlaceBox(scene, "Floor", {0, -0.5f, 0}, false, {30, 1, 30});
        GameObject& zone = GameTest::PlaceBox(scene, "Zone", {3, 0.5f, 0}, true, {2, 1, 6});
        zone.AddComponent<GameTest::TouchLog>().log = &log;
        std::vector<GameObject*> made;
        for (int i = 0; i < 24; ++i) {
            GameObject& go = scene.CreateObject("Crate" + std::to_string(i));
            go.GetTransform().SetPosition({0.3f * float(i % 3) - 0.3f, 0.5f + 1.02f * float(i / 3), 0.2f * float(i % 2)});
            go.GetTransform().SetRotation(glm::angleAxis(0.1f * float(i), Vector3(0, 1, 0)));
            if (i % 4 == 3) go.AddComponent<SphereCollider>().radius = 0.5f;
            else go.AddComponent<BoxCollider>();
            crates.push_back(&go.AddComponent<Rigidbody>());
            made.push_back(&go);
        }
        GameObject& ramObject = GameTest::PlaceBox(scene, "Ram", {-4, 2, 0}, false, {1, 3, 3});
        Rigidbody& body = ramObject.AddComponent<Rigidbody>();
        body.isKinematic = true;
        ram = &ramObject;
        if (!reversedJoin) return;
        for (GameObject* go : made) go->SetActive(false);
        for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->SetActive(true);
    }

    void Run(int steps, bool rebalance) {
        PhysicsWorld* world = rt.Get<PhysicsWorld>();
        for (int s = 0; s < steps; ++s) {
            if (s > 20 && s < 80) ram->GetTransform().SetPosition(ram->GetTransform().Position() + Vector3(0.12f, 0, 0));
            if (rebalance) world->RebalanceBroadphase();
            rt.Step(0.02f);
        }
    }

    // Every crate's pose, to the bit.
    std::vector<float> Poses() const {
        std::vector<float> out;
        for (const Rigidbody* c : crates) {
            const Transform& t = c->GetTransform();
            Vector3 p = t.Position();
            Quaternion q = t.Rotation();
            out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return out;
    }
};

TEST(SolveOrderTest, APileFallsTheSameWhateverOrderBulletHoldsItIn) {
    Pile plain(false);
    plain.Run(150, false);
    ASSERT_FALSE(plain.log.empty()) << "crates fell into the zone";
    float top = 0;
    for (const Rigidbody* c : plain.crates) top = std::max(top, c->GetTransform().Position().y);
    ASSERT_LT(top, 5.0f) << "the tower fell";
    struct Case {
        bool reversedJoin, rebalance;
    };
    for (Case k : {Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "switched on the other way round " << k.reversedJoin << ", trees rebuilt "
                                        << k.rebalance);
        Pile other(k.reversedJoin);
        other.Run(150, k.rebalance);
        EXPECT_EQ(other.Poses(), plain.Poses());
        EXPECT_EQ(other.log, plain.log);
    }
}

}  // namespace
