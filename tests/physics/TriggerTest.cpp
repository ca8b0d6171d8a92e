#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/physics/TouchLog.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

// Writes "<object>.<hook>(<other object>)" for every trigger and collision hook.
class Watcher : public Component {
public:
    std::function<void(Watcher&, const char*, Collider&)> react;
    void Note(const char* hook, Collider& other) {
        if (journal) journal->push_back(GetGameObject().Name() + "." + hook + "(" + other.GetGameObject().Name() + ")");
        if (react) react(*this, hook, other);
    }
    void OnTriggerEnter(Collider& o) override { Note("Enter", o); }
    void OnTriggerStay(Collider& o) override { Note("Stay", o); }
    void OnTriggerExit(Collider& o) override { Note("Exit", o); }
    void OnCollisionEnter(Collision& c) override { Note("CollisionEnter", *c.collider); }
    void OnCollisionExit(Collision& c) override { Note("CollisionExit", *c.collider); }
};

class TriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSubsystems(rt);
        journal = &log;
    }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    void Step() { rt.Step(0.02f); }  // one physics step per frame
    GameObject& Box(const std::string& name, Vector3 pos, bool trigger, Vector3 size = {1, 1, 1}) {
        GameObject& go = GameTest::PlaceBox(rt.ActiveScene(), name, pos, trigger, size);
        go.AddComponent<Watcher>();
        return go;
    }
    using Log = std::vector<std::string>;
    Runtime rt;
    Log log;
};

TEST_F(TriggerTest, ObjectMovedByItsTransformEntersStaysAndLeaves) {
    Box("Zone", {0, 0, 0}, true, {2, 2, 2});
    GameObject& mover = Box("Mover", {0, 0, -5}, false);
    mover.AddComponent<Rigidbody>().isKinematic = true;
    Step();
    EXPECT_TRUE(Take().empty());

    mover.GetTransform().SetPosition({0, 0, -0.5f});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Enter(Mover)", "Mover.Enter(Zone)"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Stay(Mover)", "Mover.Stay(Zone)"}));
    mover.GetTransform().SetPosition({0, 0, 5});
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Exit(Mover)", "Mover.Exit(Zone)"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

// Whether anything hears a pair stay is kept from step to step: a listener that
// joins the zone, or the object of the body a collider rides on, while the pair is
// inside hears the very next stay, and the stays stop the step after it goes.
TEST_F(TriggerTest, StaysReachAListenerThatJoinsWhileInsideAndStopWhenItLeaves) {
    for (bool onCarrier : {false, true}) {
        SCOPED_TRACE(onCarrier ? "listener on the body's object" : "listener on the zone");
        Scene& scene = rt.ActiveScene();
        GameObject& zone = GameTest::PlaceBox(scene, "Zone", {0, 0, 0}, true, {2, 2, 2});
        GameObject& carrier = scene.CreateObject("Carrier");
        carrier.GetTransform().SetPosition({0, 0, -5});
        carrier.AddComponent<Rigidbody>().isKinematic = true;
        GameObject& crate = scene.CreateObject("Crate", &carrier.GetTransform());
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<GameTest::TouchLog>();  // hears entering and leaving, not staying
        Step();
        carrier.GetTransform().SetPosition({0, 0, 0});
        Step();
        Step();
        EXPECT_TRUE(Take().empty()) << "nothing hears the stays yet";

        GameObject& listening = onCarrier ? carrier : zone;
        Watcher& ear = listening.AddComponent<Watcher>();
        Step();
        EXPECT_EQ(Take(), (Log{listening.Name() + ".Stay(" + (onCarrier ? "Zone" : "Crate") + ")"}));
        scene.Destroy(ear);
        rt.Step(0.02f);
        Take();
        Step();
        EXPECT_TRUE(Take().empty()) << "the listener is gone";
        scene.DestroyImmediate(zone);
        scene.DestroyImmediate(carrier);
        Step();
        Take();
    }
}

TEST_F(TriggerTest, BodylessColliderDraggedByItsTransformMeetsTrigger) {
    Box("Slot", {0, 0, 0}, true);
    GameObject& card = Box("Card", {3, 0, 0}, false);
    Step();
    Step();  // both have settled and sleep
    card.GetTransform().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"Slot.Enter(Card)", "Card.Enter(Slot)"}));
}

TEST_F(TriggerTest, DisablingOrDeactivatingOneSideSendsExitAtTheNextStep) {
    GameObject& zone = Box("Zone", {0, 0, 0}, true, {2, 2, 2});
    GameObject& a = Box("A", {0, 0, 0}, false);
    GameObject& b = Box("B", {0.2f, 0, 0}, false);
    Step();
    Take();

    a.GetComponent<BoxCollider>()->SetEnabled(false);
    b.SetActive(false);
    EXPECT_TRUE(Take().empty()) << "exits wait for the physics step";
    Step();
    // B's object is inactive, so only the zone hears of B leaving; A's watcher is still live.
    EXPECT_EQ(Take(), (Log{"Zone.Exit(A)", "A.Exit(Zone)", "Zone.Exit(B)"}));
    Step();
    EXPECT_TRUE(Take().empty());

    a.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Enter(A)", "A.Enter(Zone)"}));
    (void)zone;
}

TEST_F(TriggerTest, ObjectDestroyedInsideItsOwnCallback) {
    GameObject& zone = Box("Zone", {0, 0, 0}, true, {2, 2, 2});
    GameObject& bomb = Box("Bomb", {0, 0, 0}, false);
    Box("Other", {0.1f, 0, 0}, false);
    bomb.GetComponent<Watcher>()->react = [](Watcher& self, const char* hook, Collider&) {
        if (std::string(hook) == "Enter") self.GetScene().DestroyImmediate(self.GetGameObject());
    };
    Step();
    // The bomb goes at once; the zone is told it left, then the other pair carries on.
    EXPECT_EQ(Take(), (Log{"Zone.Enter(Bomb)", "Bomb.Enter(Zone)", "Zone.Exit(Bomb)", "Zone.Enter(Other)",
                           "Other.Enter(Zone)"}));
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Stay(Other)", "Other.Stay(Zone)"}));
    (void)zone;
}

TEST_F(TriggerTest, DestroyingTheOtherObjectAtTheEndOfTheFrame) {
    Box("Zone", {0, 0, 0}, true, {2, 2, 2});
    GameObject& target = Box("Target", {0, 0, 0}, false);
    rt.ActiveScene().Find("Zone")->GetComponent<Watcher>()->react = [](Watcher& self, const char* hook, Collider& o) {
        if (std::string(hook) == "Enter") self.GetScene().Destroy(o.GetGameObject());
    };
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Enter(Target)", "Target.Enter(Zone)", "Zone.Exit(Target)"}));
    Step();
    EXPECT_TRUE(Take().empty());
    (void)target;
}

TEST_F(TriggerTest, LayersThatIgnoreEachOtherNeverMeet) {
    Box("Zone", {0, 0, 0}, true);
    GameObject& a = Box("A", {0, 0, 0}, false);
    a.SetLayer(9);
    rt.Get<PhysicsWorld>()->IgnoreLayerCollision(0, 9);
    Step();
    EXPECT_TRUE(Take().empty());
    a.SetLayer(8);
    Step();
    EXPECT_EQ(Take(), (Log{"Zone.Enter(A)", "A.Enter(Zone)"}));
}

TEST_F(TriggerTest, ImpulseLiftsBodyThatFallsBackOntoTheGround) {
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, false, {20, 1, 20});
    GameObject& crate = Box("Crate", {0, 0.5f, 0}, false);
    auto& rb = crate.AddComponent<Rigidbody>();
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    Take();

    rb.AddImpulse({0, 5, 0});
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        highest = std::max(highest, crate.GetTransform().Position().y);
    }
    EXPECT_GT(highest, 1.5f);  // v = 5 m/s lifts it about 1.27 m
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.05f);
    auto events = Take();
    std::erase_if(events, [](const std::string& s) { return s.find("Stay") != std::string::npos; });
    // The ground was made first, so it hears of each pair first.
    EXPECT_EQ(events, (Log{"Ground.CollisionExit(Crate)", "Crate.CollisionExit(Ground)", "Ground.CollisionEnter(Crate)",
                           "Crate.CollisionEnter(Ground)"}));
    (void)ground;
}

// A container holds its parts kinematic with their colliders off and lets one
// go in a single frame: collider on, body dynamic, a push up.
TEST_F(TriggerTest, KinematicPartIgnoresAPushUntilItIsLetGoInTheSameFrame) {
    Box("Ground", {0, -0.5f, 0}, false, {20, 1, 20});
    GameObject& part = Box("Part", {0, 0.5f, 0}, false);
    auto& box = *part.GetComponent<BoxCollider>();
    box.SetEnabled(false);
    auto& rb = part.AddComponent<Rigidbody>();
    rb.SetKinematic(true);
    Step();
    auto highestOver = [&](int steps) {
        float highest = part.GetTransform().Position().y;
        for (int i = 0; i < steps; ++i) {
            Step();
            highest = std::max(highest, part.GetTransform().Position().y);
        }
        return highest;
    };

    rb.AddImpulse({0, 5, 0});
    EXPECT_FLOAT_EQ(highestOver(30), 0.5f) << "held by its container";

    box.SetEnabled(true);
    rb.SetKinematic(false);
    rb.AddImpulse({0, 5, 0});
    EXPECT_GT(highestOver(30), 1.5f) << "let go, the push lifts it";
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_NEAR(part.GetTransform().Position().y, 0.5f, 0.05f) << "and its collider lands it on the ground";
}

class QueryTest : public TriggerTest {};

TEST_F(QueryTest, RaycastReturnsTheFirstHitOnTheMaskedLayers) {
    GameObject& near = Box("Near", {0, 0, 5}, false);
    near.SetLayer(9);
    Box("Far", {0, 0, 10}, true).SetLayer(10);

    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), &near);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);

    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->GetGameObject().Name(), "Far");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1u << 10, false)) << "triggers left out";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f)) << "too short";

    // A collider moved this frame is found where it is now, before any step.
    near.GetTransform().SetPosition({0, 0, 2});
    hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereFiltersByLayerAndSkipsDisabledColliders) {
    GameObject& card = Box("Card", {0.5f, 0, 0}, false);
    card.SetLayer(10);
    Box("Piece", {-0.5f, 0, 0}, false).SetLayer(8);
    GameObject& off = Box("Off", {0, 0.5f, 0}, false);
    off.SetLayer(10);
    off.GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Away", {5, 0, 0}, false).SetLayer(10);

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (Collider* c : cs) n.push_back(c->GetGameObject().Name());
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1, 1u << 10)), (std::vector<std::string>{"Card"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"Card", "Piece"}));
    card.SetLayer(11);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1, 1u << 10).empty());
}

TEST_F(QueryTest, OverlapSphereObjectsNamesEachObjectOnceOnTheMaskedLayers) {
    GameObject& crate = Box("Crate", {0.5f, 0, 0}, false);
    crate.SetLayer(8);
    crate.AddComponent<BoxCollider>().center = {0, 0.5f, 0};
    Box("Card", {-0.5f, 0, 0}, false).SetLayer(10);
    GameObject& off = Box("Off", {0, 0.5f, 0}, false);
    off.SetLayer(8);
    off.GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Away", {5, 0, 0}, false).SetLayer(8);

    auto names = [](const std::vector<GameObject*>& gos) {
        std::vector<std::string> n;
        for (GameObject* go : gos) n.push_back(go->Name());
        std::sort(n.begin(), n.end());
        return n;
    };
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, 1u << 8).size(), 2u) << "both of the crate's colliders touch";
    EXPECT_EQ(names(Physics::OverlapSphereObjects({0, 0, 0}, 1, Layers::Mask({"Piece"}))),
              (std::vector<std::string>{"Crate"}));
    EXPECT_EQ(names(Physics::OverlapSphereObjects({0, 0, 0}, 1)), (std::vector<std::string>{"Card", "Crate"}));
}

}  // namespace

namespace {

// Notes the names of the flat colliders entering and leaving.
class Pointer2D : public Component {
public:
    std::vector<std::string> seen;
    void OnTriggerEnter2D(Collider2D& c) override { seen.push_back("+" + c.GetGameObject().Name()); }
    void OnTriggerExit2D(Collider2D& c) override { seen.push_back("-" + c.GetGameObject().Name()); }
};

TEST_F(TriggerTest, SpinningWheelSlicesPassUnderThePointer) {
    Scene& s = rt.ActiveScene();
    GameObject& pointer = s.CreateObject("Pointer");
    pointer.GetTransform().SetPosition({360, 900, 0});
    pointer.AddComponent<CircleCollider2D>().radius = 10;
    auto& watch = pointer.AddComponent<Pointer2D>();

    GameObject& wheel = s.CreateObject("Wheel");
    wheel.GetTransform().SetPosition({360, 640, 0});
    const char* names[] = {"x2", "x3", "1.5", "x5"};
    for (int i = 0; i < 4; ++i) {
        GameObject& slice = s.CreateObject(names[i], &wheel.GetTransform());
        // Slices sit 260 px from the centre, a quarter turn apart, each a box turned with the wheel.
        slice.GetTransform().SetLocalEulerAngles({0, 0, -90.0f * i});
        slice.GetTransform().SetLocalPosition(slice.GetTransform().LocalRotation() * Vector3(0, 260, 0));
        auto& box = slice.AddComponent<BoxCollider2D>();
        box.size = {120, 60};
        box.isTrigger = false;
    }
    Step();
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"+x2"}));
    watch.seen.clear();
    wheel.GetTransform().SetEulerAngles({0, 0, 90});  // the slice at a quarter turn comes to the top
    Step();
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"-x2", "+x3"}));
}

// Leaving the scene, it wakes a hidden body and looks through the world.
class Farewell : public Component {
public:
    Ref<GameObject> hidden;
    void OnDisable() override {
        if (hidden) hidden->SetActive(true);
        Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
    }
};

// A level's scene loaded again (the next level) plays as it did the first time,
// though the last one left with bodies touching, asleep and in triggers, and one
// of its objects woke a body and cast a ray on its way out.
TEST_F(TriggerTest, SceneLoadedAgainPlaysAsTheFirstTime) {
    rt.RegisterScene(1, "Drop", [](Scene& s) {
        // The leaver goes first, while the others are still in the world.
        auto& leaver = s.CreateObject("Leaver").AddComponent<Farewell>();
        GameObject& zone = s.CreateObject("Zone");
        zone.AddComponent<BoxCollider>().isTrigger = true;
        zone.AddComponent<Watcher>();
        GameObject& ground = s.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -1.5f, 0});
        ground.AddComponent<BoxCollider>().size = {20, 1, 20};
        GameObject& ball = s.CreateObject("Ball");
        ball.GetTransform().SetPosition({0, 4, 0});
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
        for (int i = 0; i < 8; ++i) {
            GameObject& crate = s.CreateObject("Crate");
            crate.GetTransform().SetPosition({0.3f * i - 1, -0.4f, 0});
            crate.AddComponent<BoxCollider>();
            crate.AddComponent<Rigidbody>().isKinematic = i % 2 == 0;
        }
        GameObject& hidden = s.CreateObject("Hidden");
        hidden.AddComponent<BoxCollider>();
        hidden.AddComponent<Rigidbody>();
        hidden.SetActive(false);
        leaver.hidden = Ref<GameObject>(hidden);
    });
    auto stepsToEnter = [&] {
        for (int i = 1; i <= 200; ++i) {
            Step();
            for (const auto& line : Take())
                if (line == "Zone.Enter(Ball)") return i;
        }
        return -1;
    };
    rt.LoadSceneNow(1);
    int first = stepsToEnter();
    ASSERT_GT(first, 0) << "the ball falls into the zone";
    for (int i = 0; i < 100; ++i) Step();  // the ball rests on the crates, some asleep
    rt.LoadSceneNow(1);
    Take();
    EXPECT_EQ(stepsToEnter(), first);
    EXPECT_EQ(rt.Get<PhysicsWorld>()->ProxyCount(), 11u);
}

}  // namespace

namespace {

// A bomb (a ball trigger on a kinematic body) carried up to a card slot (a box
// trigger) and through it: it is inside once its surface crosses the slot's.
struct BallNearBox {
    const char* where;
    Vector3 ball;        // the ball's centre; the box is 1 m wide at the origin
    float boxTurn;       // degrees about the up axis
    bool ballMadeFirst;  // which of the two Bullet sees first
    bool inside;
};

class BallInBoxTest : public TriggerTest, public ::testing::WithParamInterface<BallNearBox> {};

TEST_P(BallInBoxTest, TheBallIsInsideOnceItsSurfaceCrossesTheBoxs) {
    const BallNearBox& c = GetParam();
    auto makeBall = [&] {
        GameObject& ball = rt.ActiveScene().CreateObject("Bomb");
        ball.GetTransform().SetPosition({-5, 0, 0});
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.radius = 0.25f;
        sphere.isTrigger = true;
        ball.AddComponent<Rigidbody>().isKinematic = true;
        ball.AddComponent<Watcher>();
        return &ball;
    };
    GameObject* ball = c.ballMadeFirst ? makeBall() : nullptr;
    GameObject& slot = Box("Slot", {0, 0, 0}, true);
    slot.GetTransform().SetRotation(AngleAxis(c.boxTurn, Vec3::Up));
    if (!ball) ball = makeBall();
    Step();
    Take();
    // Carried in, a little at a time, the way the platforms carry bombs.
    Vector3 from{-2, c.ball.y, c.ball.z};
    for (int i = 1; i <= 10; ++i) {
        ball->GetTransform().SetPosition(from + (c.ball - from) * (i / 10.0f));
        Step();
    }
    Log seen = Take();
    bool entered = std::find(seen.begin(), seen.end(), "Slot.Enter(Bomb)") != seen.end();
    EXPECT_EQ(entered, c.inside) << c.where;
    Step();
    Log stays = Take();
    std::sort(stays.begin(), stays.end());
    EXPECT_EQ(stays, c.inside ? (Log{"Bomb.Stay(Slot)", "Slot.Stay(Bomb)"}) : Log{}) << c.where;
}

INSTANTIATE_TEST_SUITE_P(
    Places, BallInBoxTest,
    ::testing::Values(BallNearBox{"a hair short of the face", {-0.755f, 0, 0}, 0, true, false},
                      BallNearBox{"a hair past the face", {-0.745f, 0, 0}, 0, true, true},
                      BallNearBox{"a hair past the face, the box made first", {-0.745f, 0, 0}, 0, false, true},
                      BallNearBox{"a hair short, the box made first", {-0.755f, 0, 0}, 0, false, false},
                      BallNearBox{"its centre deep inside", {-0.1f, 0.1f, 0}, 0, true, true},
                      BallNearBox{"its centre deep inside, the box made first", {0.05f, 0, 0.2f}, 0, false, true},
                      BallNearBox{"beside the edge of a turned box", {-0.96f, 0, 0}, 45, true, false},
                      BallNearBox{"over the edge of a turned box", {-0.9f, 0, 0}, 45, false, true},
                      BallNearBox{"beside the edge of a turned box made first", {-0.96f, 0, 0}, 45, false, false},
                      BallNearBox{"off the corner, though level with both faces", {-0.7f, 0.7f, 0}, 0, true, false},
                      BallNearBox{"off the corner of a box made first", {-0.7f, 0.7f, 0}, 0, false, false}));

}  // namespace
