/*
 * Writes small JSON content files into a throwaway folder, asks the asset loader for them and
 * compares its last error message with the expected text. The fixture points the content root at
 * that folder before a test writes anything, and the tests then load by path without the .json
 * ending. Besides the message, they check what a failed load leaves behind: no template in the
 * database, no object in the scene and no Awake call. The asset database and the last error are
 * shared state, so cases that rewrite the same file unload everything first.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/content/ContentTestTypes.h"

using namespace engine;
using namespace contenttest;

namespace {

// A throwaway content folder with one template, Templates/Bad.json, per case.
class LoadErrorTest : public ::testing::Test {
protected:
    // One folder per test: CTest runs the tests of this suite side by side.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("bombtrail-content-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                 "-" + std::to_string(::getpid()));
    // Members are built in this order and destroyed in reverse: dir must exist before root reads
    // it, and root empties the asset database while the Runtime is still alive.
    Runtime rt;
    ContentRoot root{dir};

    // Runs after the members are built, so the content root already names dir although the folder
    // is only created here. The folders must come before the writes, because an ofstream does not
    // create parent folders and its failure to open would go unnoticed.
    void SetUp() override {
        std::filesystem::create_directories(dir / "Templates");
        std::filesystem::create_directories(dir / "Data");
        Write("Data/Stats.json", R"({"type": "TestStats", "fields": {"reward": 1}})");
        Write("Templates/Good.json", R"({"type": "Template", "root": {"name": "Good"}})");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load follows. Opening it truncates, which lets a case replace the file of the one before.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }
};

// A crate template whose one component has `fields`, with a child "Lid".
std::string Crate(const std::string& fields) {
    // The text of `fields` is pasted in unescaped, so it must be a complete JSON object, braces
    // included. References inside it use paths from the root, such as "Crate" or "Crate/Lid".
    return R"({"type": "Template", "root": {"name": "Crate", "components": [{"type": "TestCrate", "fields": )" + fields +
           R"(}], "children": [{"name": "Lid"}]}})";
}

TEST_F(LoadErrorTest, EveryProblemNamesFileObjectFieldAndWhatIsWrong) {
    struct Case {
        const char* what;
        std::string file;
        std::string expected;
    };
    const std::string at = R"(Templates/Bad.json: object "Crate", component TestCrate, )";
    // Positions in the messages follow two conventions. List elements count from 0: in the pieces
    // case the first entry is a valid reference and the 5 after it is "pieces[1]". Columns count
    // from 1: in the malformed text the comma after "Crate" is character 46, so the brace that may
    // not follow it is at column 47.
    const Case cases[] = {
        {"unresolved reference", Crate(R"({"lid": {"object": "Crate/Nope"}})"),
         at + R"(field "lid": no object "Crate/Nope" in this file)"},
        {"reference of the wrong kind", Crate(R"({"fuse": {"object": "Crate/Lid"}})"),
         at + R"(field "fuse": object "Crate/Lid" has no component of type TestFuse)"},
        {"named component of the wrong type", Crate(R"({"fuse": {"object": "Crate", "component": "TestCrate"}})"),
         at + R"(field "fuse": component TestCrate of object "Crate" is not a TestFuse)"},
        {"value of the wrong kind", Crate(R"({"health": "lots"})"), at + R"(field "health": expected a number)"},
        {"list element of the wrong kind", Crate(R"({"pieces": [{"object": "Crate"}, 5]})"),
         at + R"(field "pieces[1]": expected a reference)"},
        {"missing asset", Crate(R"({"stats": "Data/Missing"})"),
         at + R"(field "stats": cannot load "Data/Missing": Data/Missing.json: no such content file)"},
        {"asset of the wrong type", Crate(R"({"stats": "Templates/Good"})"),
         at + R"(field "stats": "Templates/Good" is a Template, not a TestStats)"},
        {"unknown component type",
         R"({"type": "Template", "root": {"name": "Crate", "children": [{"name": "Lid", "components": [{"type": "Nope"}]}]}})",
         R"(Templates/Bad.json: object "Crate/Lid": unknown component type "Nope")"},
        {"unknown layer", R"({"type": "Template", "root": {"name": "Crate", "layer": "Lava"}})",
         R"(Templates/Bad.json: object "Crate", field "layer": no layer named "Lava")"},
        {"malformed JSON", R"({"type": "Template", "root": {"name": "Crate",}})",
         "Templates/Bad.json: line 1, column 47: unexpected '}'"},
        {"a key given twice", R"({"type": "Template", "root": {"name": "Crate"}, "root": {"name": "Lid"}})",
         R"(Templates/Bad.json: the key "root" is given twice in one object)"},
        {"a key given twice deeper down", Crate(R"({"health": 1, "health": 2})"),
         R"(Templates/Bad.json: the key "health" is given twice in one object)"},
        {"unknown asset type", R"({"type": "Teplate", "root": {}})", R"(Templates/Bad.json: unknown asset type "Teplate")"},
        {"no type", R"([1, 2])", "Templates/Bad.json: a content file is a JSON object naming its type"},
        {"missing nested template", R"({"type": "Template", "root": {"name": "Crate", "children": [{"template": "Templates/None"}]}})",
         R"(Templates/Bad.json: object "Crate": cannot load template "Templates/None": Templates/None.json: no such content file)"},
        {"template that includes itself", R"({"type": "Template", "root": {"template": "Templates/Bad"}})",
         R"(cannot load template "Templates/Bad": "Templates/Bad" refers back to itself)"},
        {"bad override path", R"({"type": "Template", "root": {"template": "Templates/Good", "overrides": {"Nope": {}}}})",
         R"(Templates/Bad.json: object "Good": no object "Nope" inside template instance)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, assets loaded by an earlier case would stay in the database and blur the
        // checks on what this case left there.
        Assets::UnloadAll();
        Write("Templates/Bad.json", c.file);
        EXPECT_FALSE(Assets::LoadTemplate("Templates/Bad"));
        // Searches for a part of the message, since the loader may put text about an outer file in
        // front of the expected words.
        EXPECT_NE(Assets::LastError().find(c.expected), std::string::npos) << Assets::LastError();
        // Nothing of the broken template is left behind.
        EXPECT_FALSE(AssetDatabase::Instance().IsLoaded("Templates/Bad"));
        // Some cases refer to Templates/Good, which is valid and may stay loaded after the
        // failure. It consists of a single root object, so the database may hold one object then
        // and none otherwise.
        size_t goodObjects = AssetDatabase::Instance().IsLoaded("Templates/Good") ? 1 : 0;
        EXPECT_EQ(AssetDatabase::Instance().Templates().ObjectCount(), goodObjects);
    }
}

TEST_F(LoadErrorTest, MissingAndUnsafePathsGiveNoneWithTheReason) {
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"Templates/Nothing", "Templates/Nothing.json: no such content file"},
        {"../Templates/Good", "path leaves the content folder"},
        {"/etc/passwd", "absolute path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(Assets::LoadTemplate(c.path));
        EXPECT_NE(Assets::LastError().find(c.expected), std::string::npos) << Assets::LastError();
        // Comes after the message check, so that the error examined above is the one LoadTemplate
        // set. Instantiating by path must fail with null for the same paths.
        EXPECT_EQ(Assets::Instantiate(c.path), nullptr);
    }
    // Good exists and is well formed, so only the requested type is wrong. No file refers to it
    // here, hence the whole message is compared, without a leading file and field.
    EXPECT_FALSE(Assets::Load<TestStats>("Templates/Good"));
    EXPECT_EQ(Assets::LastError(), "\"Templates/Good\" is a Template, not a TestStats");
}

TEST_F(LoadErrorTest, BrokenSceneLeavesTheSceneEmptyAndRunsNoHook) {
    // The counter is static and outlives a single test, so it starts from zero here.
    TestCrate::awakes = 0;
    std::filesystem::create_directories(dir / "Scenes");
    // "Fine" is valid and stands before "Broken", so a loader that kept or woke objects as it read
    // them would leave one object or one Awake call behind, and the two zero checks at the end
    // would catch it.
    Write("Scenes/Bad.json", R"({"type": "Scene", "objects": [
        {"name": "Fine", "components": [{"type": "TestCrate"}]},
        {"name": "Broken", "components": [{"type": "TestCrate", "fields": {"lid": {"object": "Gone"}}}]}]})");
    Scene& scene = rt.ActiveScene();
    EXPECT_FALSE(Assets::LoadScene("Scenes/Bad", scene));
    EXPECT_NE(Assets::LastError().find(R"(Scenes/Bad.json: object "Broken", component TestCrate, field "lid": no object "Gone")"),
              std::string::npos)
        << Assets::LastError();
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(TestCrate::awakes, 0);
}

}  // namespace
