#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "game/extensions/TransformPlus.h"

namespace {

using namespace engine;
using Tessarin::Extentions::TransformPlus;

TEST(SceneExtensionsTest, EditValuesReplacesOnlyTheComponentsGiven) {
    EXPECT_EQ(TransformPlus::EditValues({1, 2, 3}, std::nullopt, 5.0f), (Vector3{1, 5, 3}));
    EXPECT_EQ(TransformPlus::EditValues({1, 2, 3}), (Vector3{1, 2, 3}));
    EXPECT_EQ(TransformPlus::EditValues({1, 2, 3}, 0.0f, std::nullopt, -4.0f), (Vector3{0, 2, -4}));
}

class BoundsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallSubsystems(rt); }
    GameObject& Make(const char* name, Vector3 at, GameObject* parent = nullptr) {
        GameObject& go = rt.ActiveScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        go.GetTransform().SetPosition(at);
        return go;
    }
    Runtime rt;
};

TEST_F(BoundsTest, WithoutRenderersTheBoxIsAPointAtTheFirstChild) {
    GameObject& parent = Make("Parent", {0, 0, 0});
    Make("First", {4, 1, 2}, &parent);
    Make("Second", {9, 9, 9}, &parent);
    Bounds b = TransformPlus::GetBounds<MeshRenderer>(parent);
    EXPECT_EQ(b.center, (Vector3{4, 1, 2}));
    EXPECT_EQ(b.Size(), (Vector3{0, 0, 0}));
    GameObject& alone = Make("Alone", {-3, 0, 1});
    EXPECT_EQ(TransformPlus::GetBounds<MeshRenderer>(alone).center, (Vector3{-3, 0, 1}));
}

TEST_F(BoundsTest, TheBoxHoldsEveryActiveRendererAndTheFirstChildsPlace) {
    GameObject& parent = Make("Parent", {0, 0, 0});
    Make("Empty", {-5, 0, 0}, &parent);  // no renderer, yet the box starts here
    Make("Cube", {2, 0.5f, 0}, &parent).AddComponent<MeshRenderer>();
    GameObject& hidden = Make("Hidden", {20, 0, 0}, &parent);
    hidden.AddComponent<MeshRenderer>();
    hidden.SetActive(false);
    Bounds b = TransformPlus::GetBounds<MeshRenderer>(parent);
    EXPECT_FLOAT_EQ(b.Min().x, -5);
    EXPECT_FLOAT_EQ(b.Max().x, 2.5f) << "the inactive cube at 20 does not count";
    EXPECT_FLOAT_EQ(b.Min().y, 0);
    EXPECT_FLOAT_EQ(b.Max().y, 1);
}

}  // namespace
