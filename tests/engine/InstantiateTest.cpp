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

namespace {

// A crate copied from its template, with a lid (holding a Holder) and a side.
class CopiedCrateTest : public InstantiateTest {
protected:
    Scene& scene() { return rt.ActiveScene(); }
    GameObject& Copy() {
        if (!crate) {
            crate = &templates.CreateObject("Crate");
            templates.CreateObject("Lid", &crate->GetTransform()).AddComponent<Holder>();
            templates.CreateObject("Side", &crate->GetTransform());
        }
        return scene().Instantiate(*crate);
    }
    static GameObject& Lid(GameObject& copy) { return copy.GetTransform().GetChild(0)->GetGameObject(); }
    GameObject* crate = nullptr;
};

// Most copied objects are never referenced, so they get their anchor only when
// a reference is first taken: one taken at any point must still read as gone
// once its object is.
TEST_F(CopiedCrateTest, AReferenceToACopiedPartReadsAsGoneOnceThePartIsDestroyedWheneverItWasTaken) {
    struct Case {
        const char* what;
        bool takenAfterDestroy;  // between the Destroy call and the frame's end
        bool destroyRoot;        // the part goes with its root, not on its own
        bool immediately;
    };
    const Case cases[] = {
        {"taken after the copy, the lid destroyed at the frame's end", false, false, false},
        {"taken after Destroy was called, before the frame ends", true, false, false},
        {"taken after the copy, the whole crate destroyed", false, true, false},
        {"taken after Destroy was called on the whole crate", true, true, false},
        {"taken after the copy, the lid destroyed at once", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& copy = Copy();
        rt.Step(0.01f);
        GameObject& lid = Lid(copy);
        GameObject& doomed = c.destroyRoot ? copy : lid;
        Ref<GameObject> object, side;
        Ref<Holder> holder;
        Ref<Transform> place;
        auto take = [&] {
            object = Ref<GameObject>(lid);
            holder = Ref<Holder>(lid.GetComponent<Holder>());
            place = Ref<Transform>(lid.GetTransform());
            side = Ref<GameObject>(copy.GetTransform().GetChild(1)->GetGameObject());
        };
        if (!c.takenAfterDestroy) take();
        if (c.immediately) scene().DestroyImmediate(doomed);
        else scene().Destroy(doomed);
        if (c.takenAfterDestroy) take();
        if (!c.immediately) {
            EXPECT_TRUE(object && holder && place) << "the lid is there until the frame ends";
            rt.Step(0.01f);
        }
        EXPECT_FALSE(object);
        EXPECT_FALSE(holder);
        EXPECT_FALSE(place);
        EXPECT_EQ(static_cast<bool>(side), !c.destroyRoot) << "the side goes only with the crate";
        EXPECT_THROW((void)holder->hits, MissingReferenceError);
        scene().DestroyAll();
    }
}

// Break a later part of their own copy as they come to life: one as it wakes,
// one (with no Awake of its own) as it is enabled.
class WakingWrecker : public Component {
public:
    Ref<GameObject> victim;
    ENGINE_FIELDS(WakingWrecker, victim)
    void Awake() override {
        if (victim) GetScene().DestroyImmediate(*victim);
    }
};
class EnablingWrecker : public Component {
public:
    Ref<GameObject> victim;
    ENGINE_FIELDS(EnablingWrecker, victim)
    void OnEnable() override {
        if (victim) GetScene().DestroyImmediate(*victim);
    }
};

template <class W>
void AddWrecker(GameObject& holder, GameObject& victim) {
    holder.AddComponent<W>().victim = Ref<GameObject>(victim);
}

// A copy comes to life holding its parts by pointer until a hook runs: a hook
// that destroys a part the walk has still to visit must leave it unvisited.
TEST_F(InstantiateTest, AHookThatDestroysALaterPartOfItsCopyLeavesThatPartUnwoken) {
    struct Case {
        const char* what;
        void (*addWrecker)(GameObject& holder, GameObject& victim);
    };
    const Case cases[] = {{"in Awake", AddWrecker<WakingWrecker>}, {"in OnEnable", AddWrecker<EnablingWrecker>}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Counter::awakes = 0;
        GameObject& root = templates.CreateObject("Crate");
        GameObject& lid = templates.CreateObject("Lid", &root.GetTransform());
        GameObject& side = templates.CreateObject("Side", &root.GetTransform());
        templates.CreateObject("Hinge", &side.GetTransform()).AddComponent<Counter>();
        side.AddComponent<Counter>();
        templates.CreateObject("Corner", &root.GetTransform()).AddComponent<Counter>();
        c.addWrecker(lid, side);

        GameObject& copy = rt.ActiveScene().Instantiate(root);
        ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
        EXPECT_EQ(copy.GetTransform().GetChild(1)->GetGameObject().Name(), "Corner");
        EXPECT_EQ(Counter::awakes, 1) << "only the corner woke; the side and its hinge went first";
        templates.DestroyAll();
        rt.ActiveScene().DestroyAll();
    }
}

}  // namespace

namespace {

// Objects share the text of their tags: retagging one copy must leave the
// template and every other copy as they were, and a tag outlives the string it
// was set from.
TEST_F(InstantiateTest, RetaggingOneCopyLeavesTheTemplateAndTheOtherCopiesAsTheyWere) {
    GameObject& root = templates.CreateObject("Crate");
    {
        std::string tag = std::string("Contain") + "er";
        root.SetTag(tag);
    }
    templates.CreateObject("Lid", &root.GetTransform());
    GameObject& a = rt.ActiveScene().Instantiate(root);
    GameObject& b = rt.ActiveScene().Instantiate(root);
    GameObject& aLid = a.GetTransform().GetChild(0)->GetGameObject();
    a.SetTag("Opened");
    aLid.SetTag("Loose");

    EXPECT_EQ(a.Tag(), "Opened");
    EXPECT_TRUE(a.CompareTag("Opened"));
    EXPECT_EQ(aLid.Tag(), "Loose");
    for (GameObject* other : {&root, &b}) {
        SCOPED_TRACE(other->Name());
        EXPECT_EQ(other->Tag(), "Container");
        EXPECT_TRUE(other->CompareTag("Container"));
        EXPECT_EQ(other->GetTransform().GetChild(0)->GetGameObject().Tag(), "Untagged");
    }
}

// A long chain of parts, each holding the one above it: every reference of a
// copy lands on that copy's own part, however many parts the copy has.
TEST_F(InstantiateTest, EveryPartOfALongChainHoldsThePartAboveItInItsOwnCopy) {
    const int parts = 40;
    GameObject& top = templates.CreateObject("Part0");
    GameObject* above = &top;
    for (int i = 1; i < parts; ++i) {
        GameObject& part = templates.CreateObject("Part" + std::to_string(i), &above->GetTransform());
        Holder& h = part.AddComponent<Holder>();
        h.part = Ref<GameObject>(*above);
        h.pieces = {Ref<Transform>(above->GetTransform()), Ref<Transform>(top.GetTransform())};
        above = &part;
    }
    GameObject& a = rt.ActiveScene().Instantiate(top);
    GameObject& b = rt.ActiveScene().Instantiate(top);
    for (GameObject* copy : {&a, &b}) {
        GameObject* expectAbove = copy;
        for (int i = 1; i < parts; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(expectAbove->GetTransform().ChildCount(), 1);
            GameObject& part = expectAbove->GetTransform().GetChild(0)->GetGameObject();
            Holder* h = part.GetComponent<Holder>();
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(h->part.Get(), expectAbove);
            ASSERT_EQ(h->pieces.size(), 2u);
            EXPECT_EQ(h->pieces[0].Get(), &expectAbove->GetTransform());
            EXPECT_EQ(h->pieces[1].Get(), &copy->GetTransform());
            expectAbove = &part;
        }
    }
}

}  // namespace

namespace {

// A part that holds, besides the parts of the first test, a record and a list
// of records with references, as parameter blocks do.
struct Hinge {
    float angle = 0;
    Ref<Transform> pin;
    ENGINE_FIELDS(Hinge, angle, pin)
};
class HingedLid : public Component {
public:
    Hinge hinge;
    std::vector<Hinge> spares;
    Ref<HingedLid> self;
    Ref<Holder> later;  // a component after this one on the same object
    ENGINE_FIELDS(HingedLid, hinge, spares, self, later)
};

// A copy is made in one walk: a reference to a part the walk has not reached
// yet (a later sibling, a deeper child, a later component of the same object,
// the component itself) waits until the whole copy exists, and then lands on
// the copy's part, while references outside the template stay where they were.
TEST_F(InstantiateTest, ReferencesToPartsMadeLaterInTheCopyLandOnTheCopysParts) {
    GameObject& world = rt.ActiveScene().CreateObject("World");
    GameObject& root = templates.CreateObject("Crate");
    GameObject& lid = templates.CreateObject("Lid", &root.GetTransform());
    GameObject& side = templates.CreateObject("Side", &root.GetTransform());
    GameObject& bolt = templates.CreateObject("Bolt", &side.GetTransform());
    HingedLid& hinged = lid.AddComponent<HingedLid>();
    Holder& later = lid.AddComponent<Holder>();
    hinged.hinge = Hinge{30, Ref<Transform>(bolt.GetTransform())};
    hinged.spares = {Hinge{10, Ref<Transform>(side.GetTransform())}, Hinge{20, Ref<Transform>(world.GetTransform())},
                     Hinge{40, Ref<Transform>(lid.GetTransform())}};
    hinged.self = Ref<HingedLid>(hinged);
    hinged.later = Ref<Holder>(later);
    later.part = Ref<GameObject>(bolt);
    later.sibling = Ref<Holder>(later);
    later.outside = Ref<GameObject>(world);
    later.pieces = {Ref<Transform>(side.GetTransform()), Ref<Transform>(root.GetTransform())};

    GameObject& copy = rt.ActiveScene().Instantiate(root);
    GameObject& cLid = copy.GetTransform().GetChild(0)->GetGameObject();
    GameObject& cSide = copy.GetTransform().GetChild(1)->GetGameObject();
    GameObject& cBolt = cSide.GetTransform().GetChild(0)->GetGameObject();
    HingedLid* h = cLid.GetComponent<HingedLid>();
    Holder* l = cLid.GetComponent<Holder>();
    ASSERT_TRUE(h && l);
    EXPECT_EQ(h->hinge.pin.Get(), &cBolt.GetTransform()) << "a deeper child of a later sibling";
    EXPECT_FLOAT_EQ(h->hinge.angle, 30.0f);
    ASSERT_EQ(h->spares.size(), 3u);
    EXPECT_EQ(h->spares[0].pin.Get(), &cSide.GetTransform());
    EXPECT_EQ(h->spares[1].pin.Get(), &world.GetTransform()) << "outside the template";
    EXPECT_EQ(h->spares[2].pin.Get(), &cLid.GetTransform()) << "its own object, made before it";
    EXPECT_FLOAT_EQ(h->spares[2].angle, 40.0f);
    EXPECT_EQ(h->self.Get(), h);
    EXPECT_EQ(h->later.Get(), l);
    EXPECT_EQ(l->part.Get(), &cBolt);
    EXPECT_EQ(l->sibling.Get(), l);
    EXPECT_EQ(l->outside.Get(), &world);
    ASSERT_EQ(l->pieces.size(), 2u);
    EXPECT_EQ(l->pieces[0].Get(), &cSide.GetTransform());
    EXPECT_EQ(l->pieces[1].Get(), &copy.GetTransform());
    EXPECT_EQ(hinged.hinge.pin.Get(), &bolt.GetTransform()) << "the template keeps its own";
    EXPECT_EQ(later.pieces[1].Get(), &root.GetTransform());
}

// A copy of a copy is a copy of its own: its references land on its own parts,
// not on the first copy's nor the template's, and a template copied after
// another, naming a part of that other one, still names that part.
TEST_F(InstantiateTest, ACopyOfACopyHoldsItsOwnPartsAndALaterTemplateKeepsItsOutsideReferences) {
    GameObject& root = templates.CreateObject("Crate");
    GameObject& lid = templates.CreateObject("Lid", &root.GetTransform());
    Holder& h = root.AddComponent<Holder>();
    h.part = Ref<GameObject>(lid);
    h.pieces = {Ref<Transform>(lid.GetTransform())};
    GameObject& first = rt.ActiveScene().Instantiate(root);
    GameObject& second = rt.ActiveScene().Instantiate(first);

    EXPECT_EQ(second.Name(), "Crate(Clone)(Clone)");
    Holder* c = second.GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->part.Get(), &second.GetTransform().GetChild(0)->GetGameObject());
    EXPECT_EQ(c->pieces[0].Get(), second.GetTransform().GetChild(0));
    EXPECT_EQ(first.GetComponent<Holder>()->part.Get(), &first.GetTransform().GetChild(0)->GetGameObject());

    GameObject& sign = templates.CreateObject("Sign");
    sign.AddComponent<Holder>().outside = Ref<GameObject>(lid);
    GameObject& signCopy = rt.ActiveScene().Instantiate(sign);
    EXPECT_EQ(signCopy.GetComponent<Holder>()->outside.Get(), &lid) << "the crate's lid, not the last copy's";
}

// Copies own everything they hold: destroying the template afterwards leaves
// each copy's references on its own parts and those outside on what they named.
TEST_F(InstantiateTest, DestroyingTheTemplateAfterCopyingLeavesTheCopiesWhole) {
    GameObject& world = rt.ActiveScene().CreateObject("World");
    GameObject& root = templates.CreateObject("Crate");
    GameObject& lid = templates.CreateObject("Lid", &root.GetTransform());
    Holder& h = root.AddComponent<Holder>();
    h.part = Ref<GameObject>(lid);
    h.sibling = Ref<Holder>(lid.AddComponent<Holder>());
    h.outside = Ref<GameObject>(world);
    h.pieces = {Ref<Transform>(lid.GetTransform()), Ref<Transform>(root.GetTransform())};
    GameObject& a = rt.ActiveScene().Instantiate(root);
    GameObject& b = rt.ActiveScene().Instantiate(root);
    templates.DestroyAll();
    rt.Step(0.01f);

    for (GameObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy == &a ? "first" : "second");
        Holder* c = copy->GetComponent<Holder>();
        ASSERT_NE(c, nullptr);
        GameObject& cLid = copy->GetTransform().GetChild(0)->GetGameObject();
        EXPECT_EQ(c->part.Get(), &cLid);
        EXPECT_EQ(c->sibling.Get(), cLid.GetComponent<Holder>());
        EXPECT_EQ(c->outside.Get(), &world);
        EXPECT_EQ(c->pieces[0].Get(), &cLid.GetTransform());
        EXPECT_EQ(c->pieces[1].Get(), &copy->GetTransform());
    }
}

}  // namespace
