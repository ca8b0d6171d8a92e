/*
 * Tests how LevelEditor turns a layout into objects under a parent, and how layout files are
 * written and read. The editor fixture supplies its own templates through the LevelTemplates
 * lookup, so its tests need no content files. LoadData clears the parent and makes the entries due
 * at the start, StreamTo then makes or wakes more as the runner's z grows, and LoadRest finishes
 * the level. The distance tests step to just short of a limit and then onto it. The file tests
 * point the content root at a temporary folder and put the old root back afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/leveldata/ILevelObject.h"
#include "game/leveldata/LevelEditor.h"
#include "game/leveldata/LevelTemplates.h"
#include "game/leveldata/MadeWithLevel.h"

using namespace engine;
using namespace Tessarin::Tools::LevelEditor;

namespace {

// A level object with one parameter; it notes what it saw when its parameters arrived.
class Crate : public Component, public ILevelObject {
public:
    int Health = 10;
    bool wasActive = false;
    Vector3 positionSeen{};
    ENGINE_FIELDS(Crate, Health)

    std::string SaveParameters() override { return nlohmann::json{{"Health", Health}}.dump(2); }
    // Notes the object's state before looking at the text, so an entry with empty text records it
    // too. Text that is cut off makes the parse throw, which is how the second broken entry fails;
    // members other than Health are passed over.
    void LoadParameters(const std::string& json) override {
        wasActive = GetGameObject().ActiveSelf();
        positionSeen = GetTransform().LocalPosition();
        if (json.empty()) return;
        auto j = nlohmann::json::parse(json);
        if (j.contains("Health")) Health = j["Health"].get<int>();
    }
};

TransformInfo At(float x) { return TransformInfo{{x, 0, 0}, IdentityRotation(), {1, 1, 1}}; }
// Down the track, where the level's entries wait for the runner.
TransformInfo Down(float z) { return TransformInfo{{0, 0, z}, IdentityRotation(), {1, 1, 1}}; }

class LevelEditorTest : public ::testing::Test {
protected:
    // The crate template stands at y 5, a place no entry uses, so a test can tell the template's
    // placement from the entry's. The pair has two children because an entry re-places the first
    // one only.
    void SetUp() override {
        GameObject& crate = templates.CreateObject("Crate");
        crate.GetTransform().SetLocalPosition({0, 5, 0});
        crate.AddComponent<Crate>();
        GameObject& twoKids = templates.CreateObject("Pair");
        templates.CreateObject("First", &twoKids.GetTransform()).GetTransform().SetLocalPosition({1, 1, 1});
        templates.CreateObject("Second", &twoKids.GetTransform()).GetTransform().SetLocalPosition({2, 2, 2});
        LevelTemplates::SetLookup([this](const std::string& name, std::string&) { return templates.Find(name); });
        editor.levelParent = &parent.GetTransform();
    }
    // The lookup captured this fixture, so it must be taken out before the fixture is destroyed,
    // or a later lookup would reach a dead object.
    void TearDown() override { LevelTemplates::SetLookup(nullptr); }

    std::shared_ptr<LevelData> Layout(std::vector<LevelObject> entries) {
        auto data = std::make_shared<LevelData>();
        // The path is what a load error names, and ExpectLoadStopsAtEntryOne looks for it in the
        // message.
        data->SetPath("Levels/Level 7");
        data->levelObjects = std::move(entries);
        return data;
    }
    // The index counts the parent's children in the order they were made, which differs from the
    // layout's order once entries are streamed. The child must exist and carry a Crate, since
    // nothing here checks for null.
    Crate& CrateAt(int i) { return *parent.GetTransform().GetChild(i)->GetGameObject().GetComponent<Crate>(); }

    // An entry the load cannot make, and what its error must say.
    struct BrokenEntry {
        const char* object;
        const char* parameters;
        const char* problem;
    };
    // The first fails before an object exists, as no template has its name. The second finds its
    // template and fails on the JSON, which ends in the middle of a member.
    static constexpr BrokenEntry brokenEntries[] = {{"Barrel", "", "no object template"},
                                                    {"Crate", "{\"Health\": ", "parameters"}};
    // Loads the layout, which must stop at its entry 1, naming the file and the problem.
    void ExpectLoadStopsAtEntryOne(const BrokenEntry& c) {
        // Only a LevelLoadError is caught here. Any other exception leaves the helper and fails
        // the test by itself.
        try {
            editor.LoadData();
            ADD_FAILURE() << "expected the load to stop for " << c.object;
        } catch (const LevelLoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Levels/Level 7"), std::string::npos) << what;
            EXPECT_NE(what.find("entry 1"), std::string::npos) << what;
            EXPECT_NE(what.find(c.problem), std::string::npos) << what;
        }
    }

    // The order of these members matters: the template scene takes the runtime's address, and the
    // parent and the editor are references to objects in its active scene, so the runtime must be
    // built first and destroyed last.
    Runtime rt;
    Scene templates{&rt, "Templates", false};
    GameObject& parent = rt.ActiveScene().CreateObject("Level");
    LevelEditor& editor = rt.ActiveScene().CreateObject("Loader").AddComponent<LevelEditor>();
};

TEST_F(LevelEditorTest, NoLayoutLeavesTheParentAlone) {
    // A child that was there before shows whether the load touched the parent. With no layout set
    // it stays, while the empty layout of the next test removes it.
    rt.ActiveScene().CreateObject("Old", &parent.GetTransform());
    editor.LoadData();
    EXPECT_EQ(parent.GetTransform().ChildCount(), 1);
}

TEST_F(LevelEditorTest, EmptyLayoutClearsTheParent) {
    rt.ActiveScene().CreateObject("Old", &parent.GetTransform());
    editor.SetLevelData(Layout({}));
    editor.LoadData();
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
}

TEST_F(LevelEditorTest, EntriesAreBuiltInOrderWithTemplateNamesAndPlacements) {
    // The two placements of an entry are for the object itself and for its first child. The crate
    // has no child, so its second placement has nothing to act on.
    editor.SetLevelData(Layout({{"Crate", true, "", At(1), At(0)}, {"Pair", true, "", At(2), At(9)}}));
    editor.LoadData();
    editor.LoadData();  // a second load replaces the first
    Transform& p = parent.GetTransform();
    ASSERT_EQ(p.ChildCount(), 2);
    EXPECT_EQ(p.GetChild(0)->GetGameObject().Name(), "Crate");
    EXPECT_EQ(p.GetChild(1)->GetGameObject().Name(), "Pair");
    // The entry's position replaces the template's whole position: the template's y of 5 is gone,
    // not added.
    EXPECT_EQ(p.GetChild(0)->LocalPosition(), Vector3(1, 0, 0));
    Transform& pair = *p.GetChild(1);
    EXPECT_EQ(pair.GetChild(0)->LocalPosition(), Vector3(9, 0, 0)) << "the first child is re-placed";
    EXPECT_EQ(pair.GetChild(1)->LocalPosition(), Vector3(2, 2, 2)) << "other children keep the template's placement";
}

TEST_F(LevelEditorTest, ParametersArriveBeforeActivationAndPlacement) {
    // Three kinds of parameter text: one with a member the crate doesn't know, an object without
    // members, and none at all. The last two must both leave the default health of 10.
    editor.SetLevelData(Layout({{"Crate", false, R"({"Health": 3, "Colour": 1})", At(4), At(0)},
                                {"Crate", true, "{}", At(5), At(0)},
                                {"Crate", true, "", At(6), At(0)}}));
    editor.LoadData();
    Crate& hidden = CrateAt(0);
    EXPECT_EQ(hidden.Health, 3) << "unknown members are ignored";
    // The entry is switched off, yet the crate saw itself active, so the entry's active state is
    // applied after its parameters.
    EXPECT_TRUE(hidden.wasActive);
    EXPECT_EQ(hidden.positionSeen, Vector3(0, 5, 0)) << "parameters see the template's placement";
    EXPECT_FALSE(hidden.GetGameObject().ActiveSelf());
    EXPECT_EQ(CrateAt(1).Health, 10);
    EXPECT_EQ(CrateAt(2).Health, 10);
}

TEST_F(LevelEditorTest, BrokenEntriesStopTheLoadNamingFileEntryAndProblem) {
    for (const BrokenEntry& c : brokenEntries) {
        // The broken entry stands between two good ones, so the child count shows both that the
        // load got as far as entry 1 and that it went no further. The loop can reuse the parent
        // because each load clears it first.
        editor.SetLevelData(Layout({{"Crate", true, "", At(0), At(0)}, {c.object, true, c.parameters, At(1), At(0)},
                                    {"Crate", true, "", At(2), At(0)}}));
        ExpectLoadStopsAtEntryOne(c);
        int built = std::string(c.object) == "Crate" ? 2 : 1;  // a bad parameter text still made its copy
        EXPECT_EQ(parent.GetTransform().ChildCount(), built) << "later entries are not created";
    }
}

// The runner's approach, told to the loader as the level flow does each frame:
// an entry is made once the runner is within the layout's stream distance of it,
// the entries due together in layout order, whatever their order along the track.
TEST_F(LevelEditorTest, EntriesDownTheTrackWaitUntilTheRunnerComesNear) {
    // With a stream distance of 40 these fall due at runner positions 0, 60, 50 and 260. The third
    // is due before the second, so a step that passes both shows which order the loader keeps.
    auto layout = Layout({{"Crate", true, R"({"Health": 1})", Down(40), At(0)},
                          {"Crate", true, R"({"Health": 2})", Down(100), At(0)},
                          {"Crate", true, R"({"Health": 3})", Down(90), At(0)},
                          {"Crate", true, R"({"Health": 4})", Down(300), At(0)}});
    layout->streamDistance = 40;
    editor.SetLevelData(layout);
    editor.LoadData();
    Transform& p = parent.GetTransform();
    ASSERT_EQ(p.ChildCount(), 1) << "only the entry exactly the stream distance from the start is made with the level";
    EXPECT_EQ(CrateAt(0).Health, 1);
    EXPECT_EQ(editor.WaitingEntries(), 3u);
    // 90 - 49.99 is 40.01, just over the distance.
    editor.StreamTo(49.99f);
    EXPECT_EQ(p.ChildCount(), 1) << "the crate at 90 is still more than 40 ahead";
    // The runner jumps past 50 in one step, so the entries at 90 (30 ahead) and 100 (exactly 40
    // ahead) fall due in the same call.
    editor.StreamTo(60);
    ASSERT_EQ(p.ChildCount(), 3);
    EXPECT_EQ(CrateAt(1).Health, 2) << "due together, made in layout order";
    EXPECT_EQ(CrateAt(2).Health, 3);
    EXPECT_EQ(CrateAt(2).GetTransform().LocalPosition(), Vector3(0, 0, 90)) << "placed as the entry says";
    // 300 - 259.9 is 40.1, so the last crate still waits and is left for LoadRest, which makes it
    // whatever its distance.
    editor.StreamTo(259.9f);
    EXPECT_EQ(p.ChildCount(), 3);
    editor.LoadRest();
    ASSERT_EQ(p.ChildCount(), 4);
    EXPECT_EQ(CrateAt(3).Health, 4);
    EXPECT_EQ(editor.WaitingEntries(), 0u);
    // Loading again sets the runner back to the start: the first entry is made and the other three
    // wait, though LoadRest had made them all.
    editor.LoadData();
    EXPECT_EQ(p.ChildCount(), 1) << "a new load starts the level over";
    EXPECT_EQ(editor.WaitingEntries(), 3u);
}

// A marked template's entries come sooner than the layout's own distance says:
// with no distance at once wherever they stand, with one once the runner is within
// it, and never later than the layout's distance would make them.
TEST_F(LevelEditorTest, AMarkedTemplateIsMadeFromItsOwnFurtherDistance) {
    // The marked templates carry a Crate as well, so CrateAt can read each entry's health and tell
    // which one was made.
    auto mark = [&](const char* name, float distance) {
        GameObject& road = templates.CreateObject(name);
        road.AddComponent<Crate>();
        road.AddComponent<MadeWithLevel>().streamDistance = distance;
    };
    mark("Rig", 0);
    mark("Road", 100);
    mark("Kerb", 10);
    // Due at runner positions 0, 50, 20, at once, and 40. The kerb's own distance of 10 would make
    // it at 70, but the layout's 40 brings it in at 40, the earlier of the two.
    auto layout = Layout({{"Road", true, R"({"Health": 1})", Down(100), At(0)},
                          {"Road", true, R"({"Health": 2})", Down(150), At(0)},
                          {"Crate", true, R"({"Health": 3})", Down(60), At(0)},
                          {"Rig", true, R"({"Health": 4})", Down(5000), At(0)},
                          {"Kerb", true, R"({"Health": 5})", Down(80), At(0)}});
    layout->streamDistance = 40;
    editor.SetLevelData(layout);
    editor.LoadData();
    Transform& p = parent.GetTransform();
    ASSERT_EQ(p.ChildCount(), 2) << "the road exactly its own distance away and the rig however far";
    EXPECT_EQ(CrateAt(0).Health, 1);
    // Child 1 is the layout's fourth entry: the rig was made at the load, ahead of the second road
    // piece and the crate, which still wait.
    EXPECT_EQ(CrateAt(1).Health, 4);
    editor.StreamTo(19.99f);
    EXPECT_EQ(p.ChildCount(), 2);
    editor.StreamTo(20);
    ASSERT_EQ(p.ChildCount(), 3) << "the crate by the layout's 40";
    EXPECT_EQ(CrateAt(2).Health, 3);
    editor.StreamTo(39.99f);
    EXPECT_EQ(p.ChildCount(), 3) << "a marked distance under the layout's makes nothing later than the layout does";
    editor.StreamTo(40);
    ASSERT_EQ(p.ChildCount(), 4);
    EXPECT_EQ(CrateAt(3).Health, 5);
    editor.StreamTo(49.99f);
    EXPECT_EQ(p.ChildCount(), 4);
    // 150 - 50 is 100, the road's own distance. By the layout's 40 alone this piece would have
    // waited until 110.
    editor.StreamTo(50);
    ASSERT_EQ(p.ChildCount(), 5) << "the second road piece 100 ahead of the runner";
    EXPECT_EQ(CrateAt(4).Health, 2);
}

// With a wake distance, an entry made further ahead than it stands dormant until
// the runner comes that close; what is made with the level never sleeps, and a
// layout without one leaves every entry awake.
TEST_F(LevelEditorTest, EntriesMadeFarAheadStayDormantUntilTheRunnerIsWithinTheWakeDistance) {
    GameObject& rig = templates.CreateObject("Rig");
    rig.AddComponent<Crate>();
    rig.AddComponent<MadeWithLevel>();
    // No stream distance is set, so the default of 150 applies and all five entries are made at
    // the load. That leaves the wake distance as the one thing that sets them apart.
    auto layout = Layout({{"Crate", true, R"({"Health": 1})", Down(60), At(0)},
                          {"Crate", true, R"({"Health": 2})", Down(61), At(0)},
                          {"Rig", true, R"({"Health": 3})", Down(90), At(0)},
                          {"Crate", true, R"({"Health": 4})", Down(140), At(0)},
                          {"Crate", true, R"({"Health": 5})", Down(100), At(0)}});
    // An entry sleeps while it is more than 60 ahead: the crates at 61, 100 and 140 wake at runner
    // positions 1, 40 and 80. The rig at 90 would sleep too if its template were not marked.
    layout->wakeDistance = 60;
    editor.SetLevelData(layout);
    editor.LoadData();
    auto dormant = [&](int i) { return CrateAt(i).GetGameObject().DormantInHierarchy(); };
    ASSERT_EQ(parent.GetTransform().ChildCount(), 5);
    EXPECT_FALSE(dormant(0)) << "exactly the wake distance from the start";
    EXPECT_TRUE(dormant(1)) << "a hair further";
    EXPECT_FALSE(dormant(2)) << "made with the level, awake however far";
    EXPECT_TRUE(dormant(3));
    EXPECT_TRUE(dormant(4));
    // The crates at 61, 140 and 100; the marked rig isn't counted.
    EXPECT_EQ(editor.DormantEntries(), 3u);
    editor.StreamTo(0.99f);
    EXPECT_TRUE(dormant(1));
    editor.StreamTo(1);
    EXPECT_FALSE(dormant(1)) << "woken as the runner comes within 60";
    editor.StreamTo(39.99f);
    EXPECT_TRUE(dormant(4));
    // 100 - 40 is 60, so this crate wakes, though it comes after the one at 140 in the layout.
    // Waking goes by distance, not by layout order.
    editor.StreamTo(40);
    EXPECT_FALSE(dormant(4));
    EXPECT_TRUE(dormant(3));
    // Nothing is left to make here, but LoadRest also wakes the crate at 140, which is still 100
    // ahead of the runner.
    editor.LoadRest();
    EXPECT_FALSE(dormant(3)) << "the whole level made is the whole level awake";
    EXPECT_EQ(editor.DormantEntries(), 0u);

    // The editor holds this same layout, so the change counts from the next load without handing
    // it over again.
    layout->wakeDistance = 0;
    editor.LoadData();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(dormant(i)) << "no wake distance, nothing dormant: entry " << i;
}

// An entry made as the runner nears sleeps as one made at the load would.
TEST_F(LevelEditorTest, AnEntryMadeOnTheWaySleepsUntilTheRunnerIsWithinTheWakeDistance) {
    auto layout = Layout({{"Crate", true, R"({"Health": 1})", Down(0), At(0)},
                          {"Crate", true, R"({"Health": 2})", Down(300), At(0)}});
    // The crate at 300 is made when the runner is at 150 and wakes at 240, which leaves a stretch
    // of 90 in which it exists but sleeps.
    layout->streamDistance = 150;
    layout->wakeDistance = 60;
    editor.SetLevelData(layout);
    editor.LoadData();
    editor.StreamTo(150);
    ASSERT_EQ(parent.GetTransform().ChildCount(), 2);
    // Keeping the reference is fine here because StreamTo only adds or wakes objects; a new load
    // would clear the parent and destroy this one.
    GameObject& far = CrateAt(1).GetGameObject();
    EXPECT_TRUE(far.DormantInHierarchy());
    editor.StreamTo(239.99f);
    EXPECT_TRUE(far.DormantInHierarchy());
    editor.StreamTo(240);
    EXPECT_FALSE(far.DormantInHierarchy());
}

TEST_F(LevelEditorTest, AFaultInAWaitingEntryStopsTheLoadAtOnce) {
    for (const BrokenEntry& c : brokenEntries) {
        // At 500 the broken entry is far beyond the default stream distance of 150, so it would
        // not be made at the load. Its fault must still be reported then, not in the middle of a
        // run.
        editor.SetLevelData(Layout({{"Crate", true, "", Down(0), At(0)}, {c.object, true, c.parameters, Down(500), At(0)}}));
        ExpectLoadStopsAtEntryOne(c);
        // One child for both kinds of fault: unlike a broken entry that is due at once, a waiting
        // one with bad parameter text leaves no copy under the parent.
        EXPECT_EQ(parent.GetTransform().ChildCount(), 1) << "the entry near the start stays";
    }
}

// Near means that the entry's z less the runner's is at most the distance. At 59.9 the entry at
// 100 is 40.1 ahead and not near, at 60 it is; once passed, the difference is negative and it
// stays near.
TEST(LevelStream, AnEntryIsNearFromTheStreamDistanceOnAndOnceItIsPassed) {
    struct Case {
        float entryZ, runnerZ;
        bool near;
    } cases[] = {{100, 59.9f, false}, {100, 60, true}, {100, 61, true}, {100, 150, true}, {-5, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelEditor::IsNear(c.entryZ, c.runnerZ, 40), c.near) << c.entryZ << " " << c.runnerZ;
}

// Layout files in a content folder of their own.
class LevelDataFile : public ::testing::Test {
protected:
    // The old root is read before the new one is set, and loaded content is dropped last, so that
    // layouts come from the new folder. The process id in the name keeps test runs going on at the
    // same time apart.
    void SetUp() override {
        Tessarin::RegisterGameTypes();
        oldRoot = Resources::Root();
        root = std::filesystem::temp_directory_path() / ("layouts-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Levels");
        Resources::SetRoot(root);
        Assets::UnloadAll();
    }
    // The root goes back to the old folder before this one is deleted, so it doesn't point at a
    // folder that is gone.
    void TearDown() override {
        Assets::UnloadAll();
        Resources::SetRoot(oldRoot);
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads it. Writing to the same name again replaces the old text.
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Levels" / name) << text; }
    std::filesystem::path root, oldRoot;
};

TEST_F(LevelDataFile, KeepsEntriesAndParameterTextVerbatim) {
    LevelData data;
    // The line breaks and spaces inside the parameter text must come back unchanged, so it has to
    // be stored as a string and not as parsed JSON.
    data.levelObjects.push_back({"Crate", false, "{\n  \"Health\": 4\n}", At(1), At(2)});
    data.levelObjects.push_back({"Pair", true, "", At(3), At(4)});
    Write("Level 0.json", WriteLevelData(data));
    auto back = LoadLevelDataFile("Levels/Level 0");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->levelObjects.size(), 2u);
    EXPECT_EQ(back->levelObjects[0].ParametersJSON, data.levelObjects[0].ParametersJSON);
    EXPECT_FALSE(back->levelObjects[0].ActiveSelf);
    EXPECT_EQ(back->levelObjects[1].Object, "Pair");
    EXPECT_EQ(back->levelObjects[1].ChildTransfrom.LocalPosition, Vector3(4, 0, 0));
    EXPECT_NE(WriteLevelData(data).find("RootTransfrom"), std::string::npos);
    // A missing file gives null, while one that is there but can't be read as a layout throws, as
    // the next test shows.
    EXPECT_EQ(LoadLevelDataFile("Levels/Level 9"), nullptr) << "no file, no layout";
}

TEST_F(LevelDataFile, MalformedFilesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // The first text isn't JSON at all, so the file is all an error can name. The others parse but
    // hold a wrong type, and the last has it two levels down, inside a placement.
    const Case cases[] = {
        {"{", "Levels/Level 1.json"},
        {R"({"type": "LevelData", "fields": {"levelObjects": [{"Object": 3}]}})", "Object"},
        {R"({"type": "LevelData", "fields": {"levelObjects": [{"RootTransfrom": {"LocalPosition": {"x": "a"}}}]}})",
         "LocalPosition"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same file, so content loaded earlier is dropped first and can't
        // stand in for the new text.
        Assets::UnloadAll();
        Write("Level 1.json", c.text);
        try {
            LoadLevelDataFile("Levels/Level 1");
            ADD_FAILURE() << c.text;
        } catch (const LevelLoadError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("Levels/Level 1.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expect), std::string::npos) << what;
        }
    }
}

// Out of its range, a layout's distance is warned of by name and its fallback used:
// the default for the stream distance, none (everything awake) for the wake distance.
TEST_F(LevelDataFile, ADistanceOutsideItsRangeIsWarnedOfAndItsFallbackUsed) {
    // The pointer to member lets one table and one loop check both distances.
    struct Case {
        const char* name;
        float LevelData::*field;
        const char* value;  // the field's JSON, or "" for none
        float used;
        bool warned;
    } cases[] = {
        {"streamDistance", &LevelData::streamDistance, "", 150, false},
        {"streamDistance", &LevelData::streamDistance, "40", 40, false},
        {"streamDistance", &LevelData::streamDistance, "39.9", 150, true},
        {"streamDistance", &LevelData::streamDistance, "100000", 100000, false},
        {"streamDistance", &LevelData::streamDistance, "100001", 150, true},
        {"streamDistance", &LevelData::streamDistance, "-1", 150, true},
        {"wakeDistance", &LevelData::wakeDistance, "", 0, false},
        {"wakeDistance", &LevelData::wakeDistance, "0", 0, false},
        {"wakeDistance", &LevelData::wakeDistance, "40", 40, false},
        {"wakeDistance", &LevelData::wakeDistance, "39.9", 0, true},
        {"wakeDistance", &LevelData::wakeDistance, "-1", 0, true},
        {"wakeDistance", &LevelData::wakeDistance, "100000", 100000, false},
        {"wakeDistance", &LevelData::wakeDistance, "100001", 0, true},
    };
    for (const Case& c : cases) {
        Assets::UnloadAll();
        std::string at = std::string(c.name) + " " + c.value;
        // The text starts with a comma because it follows the levelObjects member. A case without
        // a value leaves the field out, which tests the default without a warning.
        std::string field = *c.value ? fmt::format(", \"{}\": {}", c.name, c.value) : "";
        Write("Level 2.json", R"({"type": "LevelData", "fields": {"levelObjects": [])" + field + "}}");
        // A new capture for each case, so a warning from an earlier one isn't counted again.
        LogCapture log;
        auto data = LoadLevelDataFile("Levels/Level 2");
        ASSERT_TRUE(data) << at;
        EXPECT_EQ((*data).*c.field, c.used) << at;
        std::string warning = fmt::format("Levels/Level 2.json: {}", c.name);
        bool warned = false;
        // The message has to begin with the file and the field, so a warning about something else,
        // or one that mentions them later on, doesn't count.
        for (const auto& e : log.Entries())
            warned |= e.level == LogLevel::Warning && e.message.find(warning) == 0;
        EXPECT_EQ(warned, c.warned) << at;
    }
}

}  // namespace
