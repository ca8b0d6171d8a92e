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

// A plate and a gold plate that adds its own fields to the plate's.
class Plate : public Component {
public:
    float weight = 1;
    std::vector<int> studs;
    ENGINE_FIELDS(Plate, weight, studs)
};
class GoldPlate : public Plate {
public:
    std::string engraving;
    Ref<GameObject> owner;
    ENGINE_FIELDS_WITH_BASE(GoldPlate, Plate, engraving, owner)
};

TEST_F(InstantiateTest, EachCopyOwnsItsFieldsAndChangingOneLeavesTheTemplateAndTheOtherCopies) {
    GameObject& root = templates.CreateObject("Trophy");
    GameObject& base = templates.CreateObject("Base", &root.GetTransform());
    GoldPlate& plate = root.AddComponent<GoldPlate>();
    plate.weight = 3;
    plate.studs = {1, 2};
    plate.engraving = "first place, the long track";
    plate.owner = Ref<GameObject>(base);
    Holder& holder = base.AddComponent<Holder>();
    holder.pieces = {Ref<Transform>(base.GetTransform())};

    GameObject& a = rt.ActiveScene().Instantiate(root);
    GameObject& b = rt.ActiveScene().Instantiate(root);
    GoldPlate* pa = a.GetComponent<GoldPlate>();
    GoldPlate* pb = b.GetComponent<GoldPlate>();
    ASSERT_TRUE(pa && pb);
    EXPECT_FLOAT_EQ(pa->weight, 3.0f) << "the plate's own fields are copied with the gold plate's";
    EXPECT_EQ(pa->studs, (std::vector<int>{1, 2}));
    EXPECT_EQ(pa->owner.Get(), &a.GetTransform().GetChild(0)->GetGameObject());

    pa->weight = 5;
    pa->studs.push_back(9);
    pa->engraving = "scratched";
    pa->owner.Reset();
    a.GetTransform().GetChild(0)->GetGameObject().GetComponent<Holder>()->pieces.clear();

    for (GoldPlate* untouched : {&plate, pb}) {
        EXPECT_FLOAT_EQ(untouched->weight, 3.0f);
        EXPECT_EQ(untouched->studs, (std::vector<int>{1, 2}));
        EXPECT_EQ(untouched->engraving, "first place, the long track");
        EXPECT_TRUE(untouched->owner);
    }
    EXPECT_EQ(holder.pieces.size(), 1u);
    EXPECT_EQ(holder.pieces[0].Get(), &base.GetTransform());
    ASSERT_EQ(b.GetTransform().GetChild(0)->GetGameObject().GetComponent<Holder>()->pieces.size(), 1u);
    EXPECT_EQ(b.GetTransform().GetChild(0)->GetGameObject().GetComponent<Holder>()->pieces[0].Get(),
              b.GetTransform().GetChild(0));
}

}  // namespace
