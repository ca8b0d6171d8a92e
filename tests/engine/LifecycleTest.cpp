/*
 * Steps a Runtime and compares the hooks its components receive with the exact order expected,
 * through waking, activation, enabling, frames, scene loads and destruction. Recorder components
 * write to a global journal pointer, which the LifecycleTest fixture aims at its own log; a test
 * calls Take between steps to read and empty that log. Other small components spawn objects in
 * mid-frame, throw, or sample the time, to show how one callback bears on the rest of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Null whenever no LifecycleTest is running, and a Recorder then writes nothing.
std::vector<std::string>* journal = nullptr;

// Writes each hook it receives to the journal as "<object>.<hook>".
class Recorder : public Component {
public:
    void Note(const char* hook) {
        if (journal) journal->push_back(GetGameObject().Name() + "." + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // Members are destroyed in reverse order, log before rt. Without this reset, a hook run while
    // rt is torn down would write into a vector already gone.
    void TearDown() override { journal = nullptr; }
    Scene& scene() { return rt.ActiveScene(); }
    // Returns what was recorded since the previous call and empties the log, so each expectation
    // covers only the steps in between.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    Runtime rt;
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, HooksRunInEngineOrder) {
    GameObject& a = scene().CreateObject("A");
    a.AddComponent<Recorder>();
    GameObject& b = scene().CreateObject("B", &a.GetTransform());
    b.AddComponent<Recorder>();
    // Adding a component to an active object wakes and enables it on the spot; no Step has run
    // yet, and Start is still to come.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));

    rt.Step(0.02f);  // exactly one physics step
    // Each phase goes through both objects before the next phase begins, and both Starts precede
    // the first physics step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update",
                                                "B.Update", "A.LateUpdate", "B.LateUpdate"}));

    scene().Destroy(a);
    EXPECT_TRUE(Take().empty()) << "destruction waits for the end of the frame";
    rt.Step(0.01f);  // no physics step this frame
    // Objects marked for destruction still get this frame's updates. Afterwards the whole tree is
    // disabled before the first OnDestroy runs, parent ahead of child in both passes.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "A.OnDisable",
                                                "B.OnDisable", "A.OnDestroy", "B.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    GameObject& a = scene().CreateObject("A");
    // Comes before AddComponent, which would wake the Recorder at once on an active object.
    a.SetActive(false);
    a.AddComponent<Recorder>();
    rt.Step(0.01f);
    EXPECT_TRUE(Take().empty());
    a.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentSilencesTheSubtreeAndReactivationRestoresIt) {
    GameObject& a = scene().CreateObject("A");
    GameObject& b = scene().CreateObject("B", &a.GetTransform());
    GameObject& c = scene().CreateObject("C", &b.GetTransform());
    auto& rc = c.AddComponent<Recorder>();
    rt.Step(0.01f);
    Take();

    a.SetActive(false);
    // The hierarchy state changes for C while its own flag does not, and IsActiveAndEnabled
    // follows the hierarchy.
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_FALSE(rc.IsActiveAndEnabled());
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
    rt.Step(0.01f);
    EXPECT_TRUE(Take().empty());

    // An object switched off on its own stays off when its parent comes back.
    b.SetActive(false);
    a.SetActive(true);
    EXPECT_TRUE(Take().empty());
    // With B back on, every ancestor of C is active. C gets OnEnable alone, since it already woke
    // when it was added.
    b.SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnEnable"}));
    rt.Step(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"C.Update", "C.LateUpdate"})) << "Start runs only once";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButItsObjectStaysActive) {
    GameObject& a = scene().CreateObject("A");
    auto& r = a.AddComponent<Recorder>();
    rt.Step(0.01f);
    Take();
    r.SetEnabled(false);
    rt.Step(0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnDisable"}));
    r.SetEnabled(true);
    rt.Step(0.01f);
    // Enabling again repeats OnEnable, but neither Awake nor Start.
    EXPECT_EQ(Take(), (std::vector<std::string>{"A.OnEnable", "A.Update", "A.LateUpdate"}));
}

// Counts the physics steps of a frame and the frame time Update sees.
class Clock : public Component {
public:
    void FixedUpdate() override { ++steps; }
    void Update() override { frameTime = Time::DeltaTime(); }
    int steps = 0;
    float frameTime = 0;
};

TEST(FrameTime, ALongFrameCountsAsAThirdOfASecondWithAtMostEightPhysicsSteps) {
    struct Case {
        float real;
        float game;
        int steps;
    };
    // A physics step is 0.02 seconds, so 0.1 gives 5 steps. 0.2 would give 10 and is held to 8,
    // though the frame time stays 0.2. 1.0 is first cut to a third of a second, which would still
    // give 16 steps, and is held to 8 as well.
    for (const Case& c : {Case{0.1f, 0.1f, 5}, Case{0.2f, 0.2f, 8}, Case{1.0f, 1.0f / 3.0f, 8}}) {
        SCOPED_TRACE(c.real);
        // Made anew for each case, because Now is compared with the time of a single frame and so
        // has to start from zero.
        Runtime rt;
        auto& clock = rt.ActiveScene().CreateObject("Clock").AddComponent<Clock>();
        rt.Step(c.real);
        EXPECT_FLOAT_EQ(clock.frameTime, c.game);
        EXPECT_FLOAT_EQ(static_cast<float>(Time::Now()), c.game);
        EXPECT_EQ(clock.steps, c.steps);
    }
}

class Spawner : public Component {
public:
    void Update() override {
        // Limits the spawner to one object; otherwise each frame would add another Recorder to the
        // journal.
        if (done) return;
        done = true;
        GetScene().CreateObject("Late").AddComponent<Recorder>();
    }
    bool done = false;
};

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsBeforeItsFirstUpdate) {
    scene().CreateObject("S").AddComponent<Spawner>();
    // The two frames add up to 0.01 seconds, less than one physics step, so no FixedUpdate appears
    // in either list.
    rt.Step(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Late.Awake", "Late.OnEnable", "Late.Start", "Late.LateUpdate"}))
        << "created during Update: Start comes before its first per-frame hook";
    rt.Step(0.005f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Late.Update", "Late.LateUpdate"}));
}

// Makes a new object with a Recorder the moment a finger touches the screen.
class TapSpawner : public Component {
public:
    void OnEnable() override { Input::OnFingerDown().AddListener(this, &TapSpawner::Tap); }
    // Has to name the same owner and method as OnEnable did, since that pair identifies the
    // listener.
    void OnDisable() override { Input::OnFingerDown().RemoveListener(this, &TapSpawner::Tap); }
    void Tap(const Finger&) { GetScene().CreateObject("Tapped").AddComponent<Recorder>(); }
};

TEST_F(LifecycleTest, ComponentMadeByATapStartsBeforeItsFirstUpdate) {
    // Comes before the TapSpawner is added, because AddComponent runs its OnEnable at once and
    // that already uses Input.
    InstallSubsystems(rt);
    scene().CreateObject("Button").AddComponent<TapSpawner>();
    rt.Step(1.0f / 60);
    InputFrame tap;
    tap.touches = {TouchPoint{1, {360, 640}}};
    rt.Get<Input>()->Submit(tap);
    rt.Step(1.0f / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Tapped.Awake", "Tapped.OnEnable", "Tapped.Start", "Tapped.Update",
                                                "Tapped.LateUpdate"}))
        << "made in the input phase: Start comes before the same frame's Update";
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndReferencesReadNull) {
    GameObject& a = scene().CreateObject("A");
    GameObject& child = scene().CreateObject("Child", &a.GetTransform());
    Ref<GameObject> ra(a);
    Ref<GameObject> rchild(child);
    Ref<Recorder> rrec(child.AddComponent<Recorder>());
    Ref<Transform> rt_(a.GetTransform());
    // Only the parent is named, yet the references to its child, to the child's component and to
    // its transform must all go empty with it.
    scene().Destroy(a);
    EXPECT_TRUE(ra) << "still there until the frame ends";
    rt.Step(0.01f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rchild);
    EXPECT_FALSE(rrec);
    EXPECT_FALSE(rt_);
    EXPECT_EQ(scene().ObjectCount(), 0u);
    // A dead reference merely reads as false when tested, but reaching through it throws.
    EXPECT_THROW(rrec->Enabled(), MissingReferenceError);
}

TEST_F(LifecycleTest, DestroyImmediateAndSceneReloadClearReferences) {
    // The builder runs again on each load, so the reload below makes a second Fresh while the
    // reference to the first goes empty.
    rt.RegisterScene(1, "Game", [](Scene& s) { s.CreateObject("Fresh"); });
    GameObject& a = scene().CreateObject("A");
    Ref<GameObject> ra(a);
    scene().DestroyImmediate(a);
    EXPECT_FALSE(ra);

    rt.LoadSceneNow(1);
    Ref<GameObject> fresh(rt.ActiveScene().Find("Fresh"));
    ASSERT_TRUE(fresh);
    // Unlike LoadSceneNow above, this is followed by a Step before the result is checked.
    rt.LoadScene(1);
    rt.Step(0.01f);
    EXPECT_FALSE(fresh) << "objects of the old scene are gone after a reload";
    EXPECT_NE(rt.ActiveScene().Find("Fresh"), nullptr);
}

TEST_F(LifecycleTest, DestroyingWhatNeverBecameActiveRunsNoOnDestroy) {
    struct Case {
        const char* what;
        // Each row receives the same card and recorder and picks from them what to destroy, by way
        // of the card's parent if need be.
        void (*destroy)(Scene& scene, GameObject& holder, Recorder& recorder);
    };
    const Case cases[] = {
        {"the inactive object", [](Scene& s, GameObject& go, Recorder&) { s.Destroy(go); }},
        {"the active parent of an inactive object",
         [](Scene& s, GameObject& go, Recorder&) { s.Destroy(go.GetTransform().Parent()->GetGameObject()); }},
        {"the component alone", [](Scene& s, GameObject&, Recorder& r) { s.Destroy(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& parent = scene().CreateObject("Parent");
        GameObject& card = scene().CreateObject("Card", &parent.GetTransform());
        card.SetActive(false);
        auto& recorder = card.AddComponent<Recorder>();
        rt.Step(0.01f);
        c.destroy(scene(), card, recorder);
        rt.Step(0.01f);
        EXPECT_TRUE(Take().empty()) << "it never woke, so it has nothing to clean up";
        // The first and last rows leave the parent behind, and the last also the card, so the
        // scene is emptied before the next row.
        scene().DestroyAll();
    }
}

class Thrower : public Component {
public:
    void Update() override { throw MissingReferenceError("nothing there"); }
};

TEST_F(LifecycleTest, AnExceptionEndsOnlyThatCallback) {
    // Has to exist before the Step, so that it catches the error logged for the exception.
    LogCapture capture;
    scene().CreateObject("Bad").AddComponent<Thrower>();
    scene().CreateObject("Good").AddComponent<Recorder>();
    rt.Step(0.01f);
    auto got = Take();
    // Good was created after Bad, so finding its Update shows that the throw did not cut the pass
    // short.
    EXPECT_NE(std::find(got.begin(), got.end(), "Good.Update"), got.end());
    EXPECT_TRUE(capture.Contains("nothing there", LogLevel::Error));
}

}  // namespace

namespace {

class ChildWatcher : public engine::Component {
public:
    bool childActiveAtAwake = false;
    void Awake() override {
        auto& t = GetTransform();
        // The count is checked first so that GetChild(0) has a child to return. ActiveInHierarchy
        // is what matters here: the child's own flag is never switched off, so ActiveSelf could
        // not tell whether the activation had reached it.
        childActiveAtAwake = t.ChildCount() > 0 && t.GetChild(0)->GetGameObject().ActiveInHierarchy();
    }
};

TEST(Activation, AParentsAwakeAlreadySeesItsChildrenActive) {
    engine::Runtime rt;
    auto& parent = rt.ActiveScene().CreateObject("Parent");
    // Keeps the watcher asleep until SetActive(true) below; on an active parent its Awake would
    // run inside AddComponent, and no activation would be observed.
    parent.SetActive(false);
    rt.ActiveScene().CreateObject("Child", &parent.GetTransform());
    auto& watcher = parent.AddComponent<ChildWatcher>();
    parent.SetActive(true);
    EXPECT_TRUE(watcher.childActiveAtAwake);
}

}  // namespace
