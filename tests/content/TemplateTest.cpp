/*
 * Loads the templates and scenes in tests/data and checks the objects built from them. A template
 * is parsed once and kept, and each Instantiate call copies it into the active scene with
 * references pointing into the new copy, while assets stay shared. Scene files are built whole
 * before any Awake runs. TestCrate and TestRecorder record those calls in static members, so tests
 * that read them reset them first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "tests/content/ContentTestTypes.h"

using namespace engine;
using namespace contenttest;

namespace {

class TemplateTest : public ::testing::Test {
protected:
    // The scene reference needs rt to exist already. Destruction runs in reverse, so root unloads
    // the assets before the runtime goes.
    Runtime rt;
    ContentRoot root{BOMBTRAIL_TEST_DATA};
    Scene& scene = rt.ActiveScene();
};

// The child must exist, because the result of GetChild is dereferenced unchecked.
GameObject& Child(GameObject& go, int index) { return go.GetTransform().GetChild(index)->GetGameObject(); }

TEST_F(TemplateTest, LoadsOnceAndEachCopyRefersIntoItself) {
    TestCrate::awakes = 0;
    auto tmpl = Assets::LoadTemplate("Templates/Crate");
    ASSERT_TRUE(tmpl) << Assets::LastError();
    // The path with its extension names the same template, and the equal handle shows it was not
    // loaded a second time.
    EXPECT_EQ(Assets::LoadTemplate("Templates/Crate.json"), tmpl);
    EXPECT_EQ(TestCrate::awakes, 0);  // the parsed template never runs

    GameObject* a = Assets::Instantiate("Templates/Crate");
    GameObject* b = Assets::Instantiate("Templates/Crate");
    ASSERT_TRUE(a && b);
    // One TestCrate in each of the two copies gives two calls.
    EXPECT_EQ(TestCrate::awakes, 2);
    // Comparing addresses is what matters in this loop: a reference left on the template or on the
    // other copy would have the right name and values but the wrong address.
    for (GameObject* copy : {a, b}) {
        SCOPED_TRACE(copy == a ? "first copy" : "second copy");
        EXPECT_EQ(copy->Name(), "Crate(Clone)");
        EXPECT_EQ(copy->Tag(), "Container");
        EXPECT_EQ(copy->Layer(), Layers::NameToLayer("Piece"));
        EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().y, 90, 1e-3);
        GameObject& lid = Child(*copy, 0);
        GameObject& fuse = Child(lid, 0);
        GameObject& side = Child(*copy, 1);
        EXPECT_FALSE(side.ActiveSelf());
        EXPECT_FLOAT_EQ(side.GetTransform().LocalScale().x, 2);
        EXPECT_FLOAT_EQ(lid.GetTransform().Position().z, 5);
        EXPECT_FLOAT_EQ(lid.GetTransform().Position().y, 1);

        auto* crate = copy->GetComponent<TestCrate>();
        ASSERT_NE(crate, nullptr);
        EXPECT_FLOAT_EQ(crate->health, 12);
        EXPECT_EQ(crate->label, "crate");
        EXPECT_EQ(crate->lid.Get(), &lid);
        EXPECT_EQ(crate->fuse.Get(), fuse.GetComponent<TestFuse>());
        ASSERT_EQ(crate->pieces.size(), 2u);
        EXPECT_EQ(crate->pieces[0].Get(), &lid.GetTransform());
        EXPECT_EQ(crate->pieces[1].Get(), &side.GetTransform());
        EXPECT_EQ(fuse.GetComponent<TestFuse>()->owner.Get(), copy);
        ASSERT_TRUE(crate->stats);
        EXPECT_EQ(crate->stats->reward, 25);
        EXPECT_FLOAT_EQ(crate->stats->tint.g, 0.5f);
        EXPECT_EQ(crate->stats->tiers, (std::vector<int>{1, 2, 3}));
    }
    // One shared asset behind every copy.
    EXPECT_EQ(a->GetComponent<TestCrate>()->stats, Assets::Load<TestStats>("Data/CrateStats"));
}

// The stack nests the crate template twice and adds a watcher. Bottom keeps the crate's health of
// 12 while Top overrides it with 30, so an override must touch only its own instance.
TEST_F(TemplateTest, NestedTemplateTakesItsOverrides) {
    GameObject* stack = Assets::Instantiate("Templates/CrateStack");
    ASSERT_NE(stack, nullptr) << Assets::LastError();
    GameObject& bottom = Child(*stack, 0);
    GameObject& top = Child(*stack, 1);
    GameObject& watcher = Child(*stack, 2);
    EXPECT_EQ(bottom.Name(), "Bottom");
    EXPECT_EQ(top.Name(), "Top");

    EXPECT_FLOAT_EQ(bottom.GetComponent<TestCrate>()->health, 12);
    EXPECT_FLOAT_EQ(top.GetComponent<TestCrate>()->health, 30);
    EXPECT_EQ(top.GetComponents<TestCrate>().size(), 1u);  // changed, not added
    EXPECT_EQ(top.GetComponent<TestCrate>()->label, "crate");  // not overridden: the template's
    // The path is crate, lid, fuse: Bottom's fuse keeps the delay of 0.5 and Top's is overridden
    // to 2, two levels below the instance root.
    EXPECT_FLOAT_EQ(Child(Child(bottom, 0), 0).GetComponent<TestFuse>()->delay, 0.5f);
    EXPECT_FLOAT_EQ(Child(Child(top, 0), 0).GetComponent<TestFuse>()->delay, 2);
    EXPECT_FALSE(Child(bottom, 1).ActiveSelf());
    EXPECT_TRUE(Child(top, 1).ActiveSelf());
    EXPECT_FLOAT_EQ(top.GetTransform().LocalPosition().y, 2);

    // References inside each nested copy and from the outer file land in this copy.
    EXPECT_EQ(top.GetComponent<TestCrate>()->lid.Get(), &Child(top, 0));
    EXPECT_EQ(bottom.GetComponent<TestCrate>()->lid.Get(), &Child(bottom, 0));
    // The watcher belongs to the outer file, yet its owner is the lid inside the nested Top crate.
    EXPECT_EQ(watcher.GetComponent<TestFuse>()->owner.Get(), &Child(top, 0));
    // A second stack shows that this reference is redirected for each copy and does not stay on
    // the first one.
    GameObject* again = Assets::Instantiate("Templates/CrateStack");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Child(*again, 2).GetComponent<TestFuse>()->owner.Get(), &Child(Child(*again, 1), 0));
}

TEST_F(TemplateTest, SceneFileIsBuiltThenActivatedInHierarchyOrder) {
    // The log is static, so entries from an earlier test would break the exact comparison below.
    TestRecorder::log.clear();
    ASSERT_TRUE(Assets::LoadScene("Scenes/Yard", scene)) << Assets::LastError();
    // Every reference, forward ones across roots too, is set before the first Awake.
    EXPECT_EQ(TestRecorder::log, (std::vector<std::string>{"Gate+", "Post+", "Tower+"}));
    GameObject* gate = scene.Find("Gate");
    GameObject* tower = scene.Find("Tower");
    ASSERT_TRUE(gate && tower);
    // Gate wakes before Tower and still refers to it, so this is a forward reference from one
    // object to a later one.
    EXPECT_EQ(gate->GetComponent<TestRecorder>()->other.Get(), tower->GetComponent<TestRecorder>());
    GameObject* crate = scene.Find("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().x, 3);
    EXPECT_EQ(crate->GetComponent<TestCrate>()->lid.Get(), &Child(*crate, 0));
}

TEST_F(TemplateTest, UnknownFieldIsOnlyAWarning) {
    // The capture must exist before the load that logs the warning.
    LogCapture log;
    auto dir = std::filesystem::temp_directory_path() / ("bombtrail-content-warning-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Templates");
    // The field name is misspelled on purpose; TestFuse declares "delay".
    std::ofstream(dir / "Templates/Odd.json")
        << R"({"type": "Template", "root": {"name": "Odd", "components": [{"type": "TestFuse", "fields": {"dealy": 3}}]}})";
    // The fixture's ContentRoot restores the usual root when it is destroyed, so the test does not
    // do it itself.
    Resources::SetRoot(dir);
    EXPECT_TRUE(Assets::LoadTemplate("Templates/Odd")) << Assets::LastError();
    EXPECT_TRUE(log.Contains(R"(Templates/Odd.json: object "Odd", component TestFuse: unknown field "dealy")",
                             LogLevel::Warning));
    std::filesystem::remove_all(dir);
}

}  // namespace
