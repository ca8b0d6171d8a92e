/*
 * Checks what is left of a scene, and in which order hooks ran, after objects are destroyed
 * between frames, from Update and from inside another object's OnDestroy. The small components
 * write their hooks through one global pointer into the fixture's log, which the tests compare
 * line by line. Destroy is followed by a Step before its results are read, while DestroyImmediate
 * takes effect within the call. Ref handles are kept across the steps because plain references to
 * destroyed objects would dangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// The engine calls the hooks with no argument that leads back to the fixture, so the log is
// reached through this global. While it is null, notes are dropped.
std::vector<std::string>* journal = nullptr;

void Note(const Component& c, const char* hook) {
    if (journal) journal->push_back(c.GetGameObject().Name() + "." + hook);
}

// A thrown-away piece (a tag, a crack) that writes its hooks down.
class Piece : public Component {
public:
    void Awake() override { Note(*this, "Awake"); }
    void Start() override { Note(*this, "Start"); }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
};

// Destroys the roots it is given when its frame comes, itself among them.
class Sweeper : public Component {
public:
    std::vector<Ref<GameObject>> targets;
    // The sweeper may be one of its own targets. The test on t skips a target that is already
    // gone, since dereferencing an empty Ref throws.
    void Update() override {
        for (auto& t : targets)
            if (t) GetScene().Destroy(*t);
    }
};

// On its way out, takes another root with it at once.
class Taker : public Component {
public:
    Ref<GameObject> other;
    void OnDestroy() override {
        Note(*this, "OnDestroy");
        // The Ref is tested first because the other root may have been destroyed earlier in the
        // same sweep.
        if (other) GetScene().DestroyImmediate(*other);
    }
};

class SceneDestroyTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // Members are destroyed in reverse order, so log goes before rt. Clearing the pointer here
    // keeps any hook that runs while rt is torn down from writing into a dead vector.
    void TearDown() override { journal = nullptr; }
    Scene& scene() { return rt.ActiveScene(); }
    // Root "Tag<i>" with a child "Tag<i>/Glow", both with a Piece.
    GameObject& MakeTag(int i) {
        GameObject& root = scene().CreateObject("Tag" + std::to_string(i));
        root.AddComponent<Piece>();
        scene().CreateObject("Tag" + std::to_string(i) + "/Glow", &root.GetTransform()).AddComponent<Piece>();
        return root;
    }
    std::vector<std::string> RootNames() {
        std::vector<std::string> out;
        for (Transform* r : scene().Roots()) out.push_back(r->GetGameObject().Name());
        return out;
    }
    Runtime rt;
    std::vector<std::string> log;
};

TEST_F(SceneDestroyTest, ManyRootsGoInOneFrameAndTheRestKeepTheirOrder) {
    std::vector<Ref<GameObject>> tags;
    for (int i = 0; i < 40; ++i) tags.emplace_back(MakeTag(i));
    rt.Step(0.01f);
    // Drops the notes from setting up, so that log[0] below is the first OnDestroy.
    log.clear();

    // Every odd tag goes this frame, then every fourth of those left the next:
    // the second round finds the places the first round left behind.
    for (int i = 1; i < 40; i += 2) scene().Destroy(*tags[static_cast<size_t>(i)]);
    rt.Step(0.01f);
    std::vector<std::string> expected;
    for (int i = 0; i < 40; i += 2) expected.push_back("Tag" + std::to_string(i));
    EXPECT_EQ(RootNames(), expected);
    // Twenty tags stay with two objects each, which makes 40. The twenty that went had two Pieces
    // each, which makes 40 notes as well.
    EXPECT_EQ(scene().ObjectCount(), 40u);
    ASSERT_EQ(log.size(), 40u);
    EXPECT_EQ(log[0], "Tag1.OnDestroy") << "each root goes before its child, in the order they were destroyed";
    EXPECT_EQ(log[1], "Tag1/Glow.OnDestroy");
    EXPECT_EQ(log[2], "Tag3.OnDestroy");

    // Takes 0, 8, 16, 24 and 32, five of the twenty left. With Tag99 added, 16 roots remain, so
    // the new one has sibling index 15 and 32 Pieces are found.
    for (int i = 0; i < 40; i += 8) scene().Destroy(*tags[static_cast<size_t>(i)]);
    GameObject& late = MakeTag(99);
    rt.Step(0.01f);
    expected.clear();
    for (int i = 0; i < 40; i += 2)
        if (i % 8) expected.push_back("Tag" + std::to_string(i));
    expected.push_back("Tag99");
    EXPECT_EQ(RootNames(), expected);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(tags[static_cast<size_t>(i)].IsAlive(), i % 2 == 0 && i % 8 != 0) << i;
    EXPECT_EQ(late.GetTransform().GetSiblingIndex(), static_cast<int>(expected.size()) - 1);
    // Tag0 is gone, so Tag2 moves up to the front; its index has to follow the closing of the
    // gaps.
    EXPECT_EQ(tags[2]->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(scene().FindObjectsOfType<Piece>().size(), 2 * expected.size());
    EXPECT_EQ(scene().Find("Tag6"), tags[6].Get());
    EXPECT_EQ(scene().Find("Tag8"), nullptr);
}

TEST_F(SceneDestroyTest, AReferenceToADestroyedObjectReadsAsGoneEvenWhenItsPlaceIsReused) {
    GameObject& first = MakeTag(0);
    Ref<GameObject> root(first);
    // One Ref follows the root object and the other a component on its child, so both kinds of
    // handle are checked, at both depths.
    Ref<Piece> glow(first.GetTransform().GetChild(0)->GetGameObject().GetComponent<Piece>());
    scene().Destroy(first);
    rt.Step(0.01f);
    for (int i = 1; i <= 20; ++i) MakeTag(i);  // new objects take the memory the old ones had
    EXPECT_FALSE(root);
    EXPECT_FALSE(glow);
    EXPECT_EQ(root.Get(), nullptr);
    // Get reports a gone target as null, while the arrow operator throws instead of handing out a
    // stale pointer.
    EXPECT_THROW(glow->Enabled(), MissingReferenceError);
}

TEST_F(SceneDestroyTest, RootsDestroyedFromUpdateAndFromOnDestroyLeaveTheSceneWhole) {
    std::vector<Ref<GameObject>> tags;
    for (int i = 0; i < 6; ++i) tags.emplace_back(MakeTag(i));
    GameObject& sweeperObject = scene().CreateObject("Sweeper");
    auto& sweeper = sweeperObject.AddComponent<Sweeper>();
    // Tag1 takes Tag4 with it the moment it goes, Tag5 takes Tag0, which went before it.
    auto& taker = tags[1]->AddComponent<Taker>();
    taker.other = tags[4];
    tags[5]->AddComponent<Taker>().other = tags[0];
    // Tag4 is listed although Tag1's Taker destroys it first, so its own turn finds it already
    // gone. The sweeper comes last and destroys itself from its own Update.
    sweeper.targets = {tags[0], tags[1], tags[4], tags[5], Ref<GameObject>(sweeperObject)};
    rt.Step(0.01f);

    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Tag2", "Tag3"}));
    EXPECT_EQ(scene().ObjectCount(), 4u);
    // The log was not cleared in this test and holds other hooks too, so only the OnDestroy lines
    // are picked out.
    std::vector<std::string> destroyed;
    for (const auto& line : log)
        if (line.find("OnDestroy") != std::string::npos) destroyed.push_back(line);
    // Tag1 and Tag5 appear twice because each carries a Piece and a Taker, in the order they were
    // added. Tag4 and its child come between Tag1's second note and Tag1's child, and only once.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"Tag0.OnDestroy", "Tag0/Glow.OnDestroy", "Tag1.OnDestroy",
                                                   "Tag1.OnDestroy", "Tag4.OnDestroy", "Tag4/Glow.OnDestroy",
                                                   "Tag1/Glow.OnDestroy", "Tag5.OnDestroy", "Tag5.OnDestroy",
                                                   "Tag5/Glow.OnDestroy"}))
        << "Tag4 goes inside Tag1's OnDestroy; Tag5's reference to Tag0 already reads as gone";
    for (int i : {0, 1, 4, 5}) EXPECT_FALSE(tags[static_cast<size_t>(i)]) << i;

    // The scene goes on working: a new root lands at the end, an old one can move to the front.
    MakeTag(7);
    tags[3]->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Tag3", "Tag2", "Tag7"}));
    EXPECT_EQ(tags[2]->GetTransform().GetSiblingIndex(), 1);
}

TEST_F(SceneDestroyTest, DestroyingAParentTakesItsWholeSubtreeAndLeavesItsSiblings) {
    GameObject& level = scene().CreateObject("Level");
    GameObject& crate = scene().CreateObject("Crate", &level.GetTransform());
    GameObject& lid = scene().CreateObject("Lid", &crate.GetTransform());
    // Bolt hangs three levels below Level and two below Crate, so its Ref shows that destruction
    // reaches the bottom of the subtree and not just Crate's direct children.
    Ref<Piece> bolt(scene().CreateObject("Bolt", &lid.GetTransform()).AddComponent<Piece>());
    GameObject& gate = scene().CreateObject("Gate", &level.GetTransform());
    Ref<GameObject> rLid(lid);
    scene().Destroy(crate);
    rt.Step(0.01f);
    EXPECT_FALSE(rLid);
    EXPECT_FALSE(bolt);
    ASSERT_EQ(level.GetTransform().ChildCount(), 1);
    EXPECT_EQ(level.GetTransform().GetChild(0), &gate.GetTransform());
    // Crate, Lid and Bolt are gone; Level and Gate are left.
    EXPECT_EQ(scene().ObjectCount(), 2u);
}

}  // namespace
