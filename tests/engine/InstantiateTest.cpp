#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Holder : public Component {
public:
    int hits = 3;
    std::string label = "crate";
    Ref<GameObject> part;            // inside the template
    Ref<Holder> sibling;             // a component inside the template
    Ref<GameObject> outside;         // something outside the copied tree
    std::vector<Ref<Transform>> pieces;
    int runtimeOnly = 0;             // not declared: copies start from the default
    ENGINE_FIELDS(Holder, hits, label, part, sibling, outside, pieces)
};

class InstantiateTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene templates{&rt, "Templates", false};
};

TEST_F(InstantiateTest, CopiesTheTreeAndRemapsReferencesIntoEachCopy) {
    GameObject& outside = rt.ActiveScene().CreateObject("World");
    GameObject& root = templates.CreateObject("Crate");
    root.SetTag("Container");
    root.SetLayer(8);
    GameObject& lid = templates.CreateObject("Lid", &root.GetTransform());
    GameObject& side = templates.CreateObject("Side", &root.GetTransform());
    lid.GetTransform().SetLocalPosition({0, 1, 0});
    side.SetActive(false);
    Holder& h = root.AddComponent<Holder>();
    Holder& h2 = lid.AddComponent<Holder>();
    h.hits = 7;
    h.part = Ref<GameObject>(lid);
    h.sibling = Ref<Holder>(h2);
    h.outside = Ref<GameObject>(outside);
    h.pieces = {Ref<Transform>(lid.GetTransform()), Ref<Transform>(side.GetTransform())};
    h.runtimeOnly = 99;

    GameObject& a = rt.ActiveScene().Instantiate(root, nullptr, {0, 0, 10}, IdentityRotation());
    GameObject& b = rt.ActiveScene().Instantiate(root, nullptr);

    for (GameObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy->Name());
        EXPECT_EQ(copy->Name(), "Crate(Clone)");
        EXPECT_EQ(copy->Tag(), "Container");
        EXPECT_EQ(copy->Layer(), 8);
        ASSERT_EQ(copy->GetTransform().ChildCount(), 2);
        GameObject& cLid = copy->GetTransform().GetChild(0)->GetGameObject();
        GameObject& cSide = copy->GetTransform().GetChild(1)->GetGameObject();
        EXPECT_FALSE(cSide.ActiveSelf());
        Holder* c = copy->GetComponent<Holder>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->hits, 7);
        EXPECT_EQ(c->label, "crate");
        EXPECT_EQ(c->runtimeOnly, 0);
        EXPECT_EQ(c->part.Get(), &cLid);
        EXPECT_EQ(c->sibling.Get(), cLid.GetComponent<Holder>());
        EXPECT_EQ(c->outside.Get(), &outside);
        ASSERT_EQ(c->pieces.size(), 2u);
        EXPECT_EQ(c->pieces[0].Get(), &cLid.GetTransform());
        EXPECT_EQ(c->pieces[1].Get(), &cSide.GetTransform());
    }
    EXPECT_NE(a.GetComponent<Holder>()->part.Get(), b.GetComponent<Holder>()->part.Get());
    EXPECT_FLOAT_EQ(a.GetTransform().GetChild(0)->Position().z, 10.0f);
    EXPECT_FLOAT_EQ(a.GetTransform().GetChild(0)->Position().y, 1.0f);
}

class Counter : public Component {
public:
    static int awakes;
    void Awake() override { ++awakes; }
};
int Counter::awakes = 0;

TEST_F(InstantiateTest, TemplatesNeverReceiveHooksButCopiesDo) {
    Counter::awakes = 0;
    GameObject& root = templates.CreateObject("T");
    root.AddComponent<Counter>();
    rt.Step(0.01f);
    EXPECT_EQ(Counter::awakes, 0);
    rt.ActiveScene().Instantiate(root);
    EXPECT_EQ(Counter::awakes, 1);
}

}  // namespace
