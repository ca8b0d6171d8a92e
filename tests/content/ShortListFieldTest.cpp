// A short list field is a std::vector field as far as content goes: the same
// JSON array in and out, the same problems told at load, and copies whose
// references land on their own parts, whether the list keeps its elements in
// place or has spilled beyond.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/content/Records.h"
#include "engine/core/ShortList.h"
#include "tests/content/ContentTestTypes.h"

using namespace engine;
using namespace contenttest;

namespace {

struct Span {
    float from = 0, to = 1;
    ENGINE_FIELDS(Span, from, to)
    friend bool operator==(const Span&, const Span&) = default;
};

// The same list twice, once of each kind.
struct Spans {
    std::vector<Span> asVector;
    ShortList<Span, 2> asShortList;
    ENGINE_FIELDS(Spans, asVector, asShortList)
};

// A gate with its planks: two fit in place, a third spills.
class TestGate : public Component {
public:
    ShortList<Ref<Transform>, 2> planks;
    ShortList<Ref<GameObject>, 2> signs;
    ENGINE_FIELDS(TestGate, planks, signs)
};

class ShortListFieldTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("bombtrail-shortlist-" +
                                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                 std::to_string(::getpid()));
    Runtime rt;
    ContentRoot root{dir};

    void SetUp() override {
        ComponentRegistry::Register<TestGate>();
        std::filesystem::create_directories(dir / "Templates");
        Write("Templates/Sign.json", R"({"type": "Template", "root": {"name": "Sign"}})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
};

// Each array reads into both kinds of list alike, and each list writes back the
// array it read; a value that is not such an array is the same problem for both.
TEST_F(ShortListFieldTest, ReadsAndWritesTheSameArraysAsAVector) {
    struct Case {
        const char* what;
        std::string array;
        std::string problem;  // after "parameter text: member "<field>"
    };
    const Case cases[] = {
        {"no spans", "[]", ""},
        {"one span", R"([{"from": 2, "to": 3}])", ""},
        {"as many spans as fit in place", R"([{"from": 1, "to": 2}, {"from": 3, "to": 4.5}])", ""},
        {"one span more than fit in place", R"([{"from": 1, "to": 2}, {"from": 3, "to": 4}, {"from": 5, "to": 6}])",
         ""},
        {"not an array", R"({"from": 1})", R"(": expected an array)"},
        {"a span that is no record", R"([{"from": 1}, 5])", R"([1]": expected an object)"},
        {"a span's end of the wrong kind", R"([{}, {}, {"to": "far"}])", R"([2].to": expected a number)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string told[2];
        Spans spans[2];
        const char* names[2] = {"asVector", "asShortList"};
        for (int kind = 0; kind < 2; ++kind) {
            try {
                Records::Overwrite(spans[kind], "{\"" + std::string(names[kind]) + "\": " + c.array + "}");
            } catch (const RecordError& e) {
                told[kind] = e.what();
            }
        }
        if (!c.problem.empty()) {
            EXPECT_EQ(told[0], "parameter text: member \"asVector" + c.problem);
            EXPECT_EQ(told[1], "parameter text: member \"asShortList" + c.problem);
            continue;
        }
        ASSERT_EQ(told[0], "");
        ASSERT_EQ(told[1], "");
        EXPECT_TRUE(std::equal(spans[0].asVector.begin(), spans[0].asVector.end(), spans[1].asShortList.begin(),
                               spans[1].asShortList.end()));
        nlohmann::json written = Records::ToJson(FieldsOf<Spans>(), &spans[1]);
        EXPECT_EQ(written["asShortList"], Records::ToJson(FieldsOf<Spans>(), &spans[0])["asVector"]);
        EXPECT_EQ(written["asShortList"], nlohmann::json::parse(c.array));
        Spans reread;
        Records::Overwrite(reread, written.dump());
        EXPECT_TRUE(reread.asShortList == spans[1].asShortList) << "what it writes reads back the same";
    }
}

// A gate template whose planks are later parts of the copy and whose signs
// name another template: every copy's planks are its own, in place or not,
// and the signs still name that template.
TEST_F(ShortListFieldTest, EachCopyOfAGateHoldsItsOwnPlanks) {
    Write("Templates/Gate.json", R"({"type": "Template", "root": {"name": "Gate",
        "components": [{"type": "TestGate", "fields": {
            "planks": [{"object": "Gate/Left"}, {"object": "Gate/Right"}],
            "signs": [{"object": "Gate"}, {"template": "Templates/Sign"}, {"object": "Gate/Left/Nail"}]}}],
        "children": [
            {"name": "Left", "children": [{"name": "Nail", "components": [{"type": "TestGate", "fields": {
                "planks": [{"object": "Gate/Right"}, {"object": "Gate"}, {"object": "Gate/Left/Nail"}]}}]}]},
            {"name": "Right"}]}})");
    auto tmpl = Assets::LoadTemplate("Templates/Gate");
    ASSERT_TRUE(tmpl) << Assets::LastError();
    GameObject& sign = *Assets::LoadTemplate("Templates/Sign")->Root();
    Scene& scene = rt.ActiveScene();
    GameObject& a = tmpl->Instantiate(scene);
    GameObject& b = tmpl->Instantiate(scene);

    for (GameObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy == &a ? "first copy" : "second copy");
        Transform& left = *copy->GetTransform().GetChild(0);
        Transform& right = *copy->GetTransform().GetChild(1);
        Transform& nail = *left.GetChild(0);
        auto* gate = copy->GetComponent<TestGate>();
        auto* nailGate = nail.GetGameObject().GetComponent<TestGate>();
        ASSERT_TRUE(gate && nailGate);
        ASSERT_EQ(gate->planks.size(), 2u);
        EXPECT_TRUE(gate->planks.InPlace());
        EXPECT_EQ(gate->planks[0].Get(), &left);
        EXPECT_EQ(gate->planks[1].Get(), &right);
        ASSERT_EQ(gate->signs.size(), 3u);
        EXPECT_FALSE(gate->signs.InPlace());
        EXPECT_EQ(gate->signs[0].Get(), copy) << "the copy's own root";
        EXPECT_EQ(gate->signs[1].Get(), &sign) << "another template, outside the copy";
        EXPECT_EQ(gate->signs[2].Get(), &nail.GetGameObject()) << "a deeper part made after the list";
        ASSERT_EQ(nailGate->planks.size(), 3u);
        EXPECT_EQ(nailGate->planks[0].Get(), &right) << "a later sibling of its parent";
        EXPECT_EQ(nailGate->planks[1].Get(), &copy->GetTransform());
        EXPECT_EQ(nailGate->planks[2].Get(), &nail) << "its own object";
    }
    auto* original = tmpl->Root()->GetComponent<TestGate>();
    EXPECT_EQ(original->planks[0].Get(), tmpl->Root()->GetTransform().GetChild(0)) << "the template keeps its own";
    EXPECT_EQ(original->signs[0].Get(), tmpl->Root());
}

// A short list is checked at load as a vector is: the element at fault is named.
TEST_F(ShortListFieldTest, AListThatCannotBeReadNamesTheElementAtFault) {
    const std::string at = R"(Templates/Bad.json: object "Gate", component TestGate, )";
    const std::pair<std::string, std::string> cases[] = {
        {R"({"planks": {"object": "Gate"}})", at + R"(field "planks": expected an array)"},
        {R"({"planks": [{"object": "Gate"}, {"object": "Gate/Nope"}]})",
         at + R"(field "planks[1]": no object "Gate/Nope" in this file)"},
        {R"({"planks": [{"object": "Gate"}, {"object": "Gate"}, 5]})", at + R"(field "planks[2]": expected a reference)"},
        {R"({"planks": [{"object": "Gate", "component": "TestGate"}]})",
         at + R"(field "planks[0]": component TestGate of object "Gate" is not a Transform)"},
    };
    for (const auto& [fields, expected] : cases) {
        SCOPED_TRACE(fields);
        Assets::UnloadAll();
        Write("Templates/Bad.json",
              R"({"type": "Template", "root": {"name": "Gate", "components": [{"type": "TestGate", "fields": )" +
                  fields + "}]}}");
        EXPECT_FALSE(Assets::LoadTemplate("Templates/Bad"));
        EXPECT_NE(Assets::LastError().find(expected), std::string::npos) << Assets::LastError();
    }
}

}  // namespace
