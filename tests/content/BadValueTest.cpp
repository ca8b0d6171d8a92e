// Content values that read as JSON but cannot be used as they are: each is an
// error or a warning naming the file, the object, the component and the field,
// and whatever the game keeps is a sane value.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game.h"
#include "game/core/LevelEndScreen.h"
#include "game/core/LevelManager.h"
#include "game/leveldata/LevelData.h"
#include "game/leveldata/MadeWithLevel.h"
#include "game/meta/SpinWheel.h"
#include "game/targets/ContainerController.h"
#include "tests/content/ContentTestTypes.h"

using namespace engine;
using namespace contenttest;

namespace {

// Each test writes small JSON files into its own temporary folder, loads them through the same
// asset calls the game uses, and checks both what was reported and what value was kept. A refused
// template comes back null with its reason in `Assets::LastError()`. One that loads with a value
// put right leaves a warning in the log, so tests that expect warnings hold a `LogCapture` open
// around the load.
class BadValueTest : public ::testing::Test {
protected:
    // The test's name and the process id make the folder unique, so tests run in parallel
    // processes don't overwrite or remove each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("bombtrail-values-" +
                                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                 std::to_string(::getpid()));
    Runtime rt;
    // Members are built in the order they are declared, so `dir` has to stay above `root`, which
    // is made from it.
    ContentRoot root{dir};

    // Types are registered before anything is loaded, because the JSON names components by text
    // such as "LevelManager". The subfolders are made here too, since opening an output file
    // doesn't create missing folders.
    void SetUp() override {
        RegisterEngineComponents();
        Tessarin::RegisterGameTypes();
        for (const char* sub : {"Templates", "Scenes", "Levels", "Sounds"}) std::filesystem::create_directories(dir / sub);
        // Bytes that are no sound at all, under a sound's name.
        Write("Sounds/Noise.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunkjunk");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before the next load reads it. Binary mode keeps each "\n" a single byte.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path, std::ios::binary) << text; }

    // Templates/Bad.json with one root object "Crate" whose node members are `members`.
    AssetPtr<ObjectTemplate> LoadCrate(const std::string& members) {
        // Each call rewrites the same path, so what was loaded under that name is dropped first.
        // Otherwise a loop over many values could be answered with an earlier template.
        Assets::UnloadAll();
        // A comma already stands before `members`, so it must hold at least one JSON member, and
        // several must be separated by commas.
        Write("Templates/Bad.json", R"({"type": "Template", "root": {"name": "Crate", )" + members + "}}");
        return Assets::LoadTemplate("Templates/Bad");
    }
};

// Builds the `components` member for a single component. `One("GameData", R"({"A": 0})")` gives
// `"components": [{"type": "GameData", "fields": {"A": 0}}]`. Nothing is escaped: `fields` must
// already be a complete JSON object.
std::string One(const std::string& type, const std::string& fields) {
    return R"("components": [{"type": ")" + type + R"(", "fields": )" + fields + "}]";
}

// Runs a table of single bad values through `LoadCrate`, one fresh load each, and compares the
// reported text with the place and problem expected for that value.
TEST_F(BadValueTest, EveryValueThatCannotBeUsedIsToldWithItsPlace) {
    struct Case {
        const char* what;
        std::string members;
        std::string message;  // after "Templates/Bad.json: object "Crate", "
        bool loads;           // a warning (the load goes on) rather than an error
    };
    // The part of the message shared by all cases: the file and the object. Each case adds the
    // component, the field and the problem, or just the field where the value sits on the object
    // itself, like `layer`.
    const std::string root = R"(Templates/Bad.json: object "Crate", )";
    // Two outcomes are covered. Values that don't fit the field's type or name no enum member stop
    // the load: 4294967301 is 2^32 + 5, so cutting it to 32 bits would quietly give layer 5.
    // Numbers that fit the type but break the field's range are replaced with a warning. The
    // replacement isn't always the nearest limit: a `sleepDelay` of 2.5 becomes 2, but a
    // `sleepVelocity` of -0.1 becomes 0.8, not 0.
    const Case cases[] = {
        {"a level number beyond an int", One("LevelManager", R"({"customLevelNo": 3e9})"),
         R"(component LevelManager, field "customLevelNo": 3000000000 is out of range (-2147483648 to 2147483647))",
         false},
        {"a level number one past the largest int", One("LevelManager", R"({"customLevelNo": 2147483648})"),
         R"(component LevelManager, field "customLevelNo": 2147483648 is out of range)", false},
        {"a layer that would wrap to 5", R"("layer": 4294967301)",
         R"(field "layer": expected a layer name or a number from 0 to 31)", false},
        {"a layer one past the last", R"("layer": 32)", R"(field "layer": expected a layer name or a number from 0 to 31)",
         false},
        {"a position beyond any float", R"("position": {"x": 1e39})",
         R"(field "position": member "x" is 1e+39, too large for a float)", false},
        {"an all-zero rotation", R"("rotation": {"x": 0, "y": 0, "z": 0, "w": 0})",
         R"(field "rotation": a rotation cannot be all zeros)", false},
        {"no hit points", One("ContainerController", R"({"Data": {"Health": 0}})"),
         R"(component ContainerController, field "Data.Health": 0 must be above 0; 1 is used)", true},
        {"negative hit points", One("ContainerController", R"({"Data": {"Health": -5}})"),
         R"(component ContainerController, field "Data.Health": -5 must be above 0; 1 is used)", true},
        {"a gate divisor of 0", One("GameData", R"({"GateFireRateDivideValue": 0})"),
         R"(component GameData, field "GateFireRateDivideValue": 0 must be above 0; 1 is used)", true},
        {"a negative gate divisor", One("GameData", R"({"GateFireRangeDivideValue": -2})"),
         R"(component GameData, field "GateFireRangeDivideValue": -2 must be above 0; 1 is used)", true},
        {"a list type past the last", One("LevelManager", R"({"LevelListType": 4})"),
         R"(component LevelManager, field "LevelListType": 4 is not a LevelListTypes value (0 to 3))", false},
        {"a colour beyond any float", One("TextMesh", R"({"color": {"r": 1e300}})"),
         R"(component TextMesh, field "color": member "r" is 1e+300, too large for a float)", false},
        {"a body that would wait past the world's own wait to sleep", One("Rigidbody", R"({"sleepDelay": 2.5})"),
         R"(component Rigidbody, field "sleepDelay": 2.5 must be from 0 to 2; 2 is used)", true},
        {"a body that would sleep at a negative speed", One("Rigidbody", R"({"sleepVelocity": -0.1})"),
         R"(component Rigidbody, field "sleepVelocity": -0.1 must be from 0 to 100; 0.8 is used)", true},
        {"a negative collision group", One("Rigidbody", R"({"collisionGroup": -1})"),
         R"(component Rigidbody, field "collisionGroup": -1 must be from 0 to 1048576; 0 is used)", true},
        {"a body in more solver rounds than there are", One("Rigidbody", R"({"solverIterations": 101})"),
         R"(component Rigidbody, field "solverIterations": 101 must be from 0 to 100; 0 is used)", true},
        {"a body in fewer solver rounds than none", One("Rigidbody", R"({"solverIterations": -1})"),
         R"(component Rigidbody, field "solverIterations": -1 must be from 0 to 100; 0 is used)", true},
        {"a joint in more solver rounds than there are", One("Joint", R"({"solverIterations": 101})"),
         R"(component Joint, field "solverIterations": 101 must be from 0 to 100; 0 is used)", true},
        {"a template made further ahead than any level", One("MadeWithLevel", R"({"streamDistance": 100001})"),
         R"(component MadeWithLevel, field "streamDistance": 100001 must be from 0 to 100000; 0 is used)", true},
        {"a template made behind the runner", One("MadeWithLevel", R"({"streamDistance": -1})"),
         R"(component MadeWithLevel, field "streamDistance": -1 must be from 0 to 100000; 0 is used)", true},
        {"a wheel that waits past ten seconds to go on", One("SpinWheel", R"({"reloadDelay": 10.5})"),
         R"(component SpinWheel, field "reloadDelay": must be 0 to 10 seconds; 0.6 is used)", true},
        {"a wheel that would go on before it was tapped", One("SpinWheel", R"({"reloadDelay": -0.5})"),
         R"(component SpinWheel, field "reloadDelay": must be 0 to 10 seconds; 0.6 is used)", true},
        {"earnings counted up for over a minute", One("LevelEndScreen", R"({"countSeconds": 61})"),
         R"(component LevelEndScreen, field "countSeconds": must be 0 to 60 seconds; 0.8 is used)", true},
        {"earnings counted up in negative time", One("LevelEndScreen", R"({"countSeconds": -1})"),
         R"(component LevelEndScreen, field "countSeconds": must be 0 to 60 seconds; 0.8 is used)", true},
        {"more purchases a level than the shop shows", One("UpgradeButton", R"({"phaseCount": 101})"),
         R"(component UpgradeButton, field "phaseCount": 101 purchases a level is more than 100; 100 is used)", true},
        {"a sound file that is no sound", One("AudioSource", R"({"clip": "Sounds/Noise"})"),
         R"(component AudioSource, field "clip": sound "Sounds/Noise")", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a warning from an earlier case can't satisfy this one.
        LogCapture log;
        auto tmpl = LoadCrate(c.members);
        // The report is read from where the outcome puts it: the newest log entry after a load,
        // the last error after a refusal. A load that logged nothing gives an empty string, which
        // fails the search below with a readable result.
        std::string told = tmpl ? (log.Entries().empty() ? "" : log.Entries().back().message) : Assets::LastError();
        EXPECT_EQ(static_cast<bool>(tmpl), c.loads) << told;
        // This is a substring search, so an expected message may stop early, as the one for
        // 2147483648 does before the range in brackets.
        EXPECT_NE(told.find(root + c.message), std::string::npos) << told;
        if (c.loads) {
            // `told` holds only the text, so the severity is checked separately: a value put right
            // must be logged as a warning.
            EXPECT_TRUE(log.Contains(c.message, LogLevel::Warning));
        }
    }
}

// The counterpart of the table above: values on the limits themselves must load unchanged and
// without a warning, which catches a check written with the wrong one of < and <=.
TEST_F(BadValueTest, TheEdgesOfEachRangeStillLoad) {
    LogCapture log;
    // Most values here are the last ones allowed. 3.4028234e38 lies just under the largest float,
    // and `Health` takes a small positive number because its limit, 0, is itself excluded.
    auto tmpl = LoadCrate(R"("layer": 31, "position": {"x": 3.4028234e38},
        "components": [{"type": "LevelManager", "fields": {"customLevelNo": 2147483647, "LevelListType": 3}},
                       {"type": "ContainerController", "fields": {"Data": {"Health": 0.001}}},
                       {"type": "MeshRenderer", "fields": {"mesh": 5}},
                       {"type": "Rigidbody", "fields": {"sleepDelay": 2, "sleepVelocity": 0, "sleepAngularVelocity": 100,
                                                        "collisionGroup": 1048576, "solverIterations": 100}},
                       {"type": "MadeWithLevel", "fields": {"streamDistance": 100000}},
                       {"type": "SpinWheel", "fields": {"reloadDelay": 10}},
                       {"type": "LevelEndScreen", "fields": {"countSeconds": 60}},
                       {"type": "UpgradeButton", "fields": {"phaseCount": 100}}])");
    // The checks below dereference the template, so a refused load has to end the test here.
    ASSERT_TRUE(tmpl) << Assets::LastError();
    GameObject& crate = *tmpl->Root();
    EXPECT_EQ(crate.Layer(), 31);
    EXPECT_EQ(crate.GetComponent<Tessarin::Main::LevelManager>()->customLevelNo, 2147483647);
    EXPECT_FLOAT_EQ(crate.GetComponent<Tessarin::ContainerController>()->Data.Health, 0.001f);
    EXPECT_EQ(crate.GetComponent<MeshRenderer>()->mesh, MeshKind::Quad);
    auto* body = crate.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->sleepDelay, 2);
    // Zero is a real setting here and must not be taken for a missing or bad one, which would show
    // up as the replacement 0.8.
    EXPECT_FLOAT_EQ(body->sleepVelocity, 0);
    EXPECT_FLOAT_EQ(body->sleepAngularVelocity, 100);
    EXPECT_EQ(body->collisionGroup, 1048576);
    EXPECT_EQ(body->solverIterations, 100);
    EXPECT_FLOAT_EQ(crate.GetComponent<Tessarin::Tools::LevelEditor::MadeWithLevel>()->streamDistance, 100000);
    EXPECT_FLOAT_EQ(crate.GetComponent<Tessarin::Tools::SpinWheel::SpinWheel>()->reloadDelay, 10);
    EXPECT_FLOAT_EQ(crate.GetComponent<Tessarin::Main::LevelEndScreen>()->countSeconds, 60);
    // The position and `phaseCount` are not read back above; the successful load and this count
    // are what cover them.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "an edge is no fault";
}

// The table checks that the warning promises 1; this checks that the loaded component really holds
// it, and not the -5 from the file.
TEST_F(BadValueTest, PutRightHitPointsAreWhatTheContainerKeeps) {
    auto tmpl = LoadCrate(One("ContainerController", R"({"Data": {"Health": -5}})"));
    ASSERT_TRUE(tmpl);
    EXPECT_FLOAT_EQ(tmpl->Root()->GetComponent<Tessarin::ContainerController>()->Data.Health, 1);
}

// The number a mesh renderer draws with indexes the mesh tables: nothing outside
// the kinds may get in, whatever its spelling.
TEST_F(BadValueTest, AMeshNumberOutsideTheKindsIsRefused) {
    // Each spelling tries another way in: 6 is the first number past the last kind,
    // 18446744073709551615 is 2^64 - 1 and would turn into -1 in a signed type, 2.5 would pass if
    // its fraction were cut off, and the kind's name in quotes and `true` are not numbers at all.
    for (const char* value : {"99", "100000000", "6", "-1", "18446744073709551615", "2.5", "1e300", "\"Cube\"", "true"}) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(LoadCrate(One("MeshRenderer", std::string(R"({"mesh": )") + value + "}")));
        EXPECT_NE(Assets::LastError().find(R"(Templates/Bad.json: object "Crate", component MeshRenderer, field "mesh": )"),
                  std::string::npos)
            << Assets::LastError();
        // The message must also state the permitted range, so adding a mesh kind means changing
        // this text and the 6 in the list above.
        EXPECT_NE(Assets::LastError().find("MeshKind value (0 to 5)"), std::string::npos) << Assets::LastError();
    }
    // The lowest kind still loads, so the refusals above aren't caused by the component or the
    // field itself.
    EXPECT_TRUE(LoadCrate(One("MeshRenderer", R"({"mesh": 0})")));
    EXPECT_TRUE(LoadCrate(One("MeshRenderer", R"({"mesh": 4.0})"))) << "a whole number written as a float";
}

// Parameter text is written over an existing struct and has no file of its own, so the place in
// the message has to come from whoever is reading the layout.
TEST_F(BadValueTest, ParameterTextWithNoHitPointsIsPutRightAndNamesTheLayoutEntry) {
    Tessarin::ContainerController::PrefabData data;
    LogCapture log;
    {
        // `place` lives only for this inner block. The overwrite must happen while it exists for
        // the warning to start with the layout entry.
        Records::Place place(R"(Levels/Level 0.json: entry 3 ("Templates/Level/Crate"))");
        Records::Overwrite(data, R"({"Health": -2})");
    }
    EXPECT_FLOAT_EQ(data.Health, 1);
    EXPECT_TRUE(log.Contains(
        R"(Levels/Level 0.json: entry 3 ("Templates/Level/Crate"): parameter text: member "Health": -2 must be above 0; 1 is used)",
        LogLevel::Warning));
    // Unlike -2, a number no float can hold isn't replaced but thrown as a `RecordError`. The
    // check after it shows that the failed overwrite left the earlier 1 in place.
    EXPECT_THROW(Records::Overwrite(data, R"({"Health": 1e39})"), RecordError) << "beyond a float";
    EXPECT_FLOAT_EQ(data.Health, 1);
}

// A number JSON cannot hold, in each kind of file: the file, the line and the
// problem in plain words, and the game goes on.
TEST_F(BadValueTest, ANumberTooLargeForJsonIsToldWithFileAndLine) {
    const char* tooLarge = "{\"type\": \"%s\",\n  %s: {\"x\": 1e400}}";
    // Fills in the type and the text leading up to the bad number. The result is cut off at 199
    // characters, so longer arguments would need a larger buffer.
    auto text = [&](const char* type, const char* member) {
        char buf[200];
        std::snprintf(buf, sizeof buf, tooLarge, type, member);
        return std::string(buf);
    };
    // The format closes two braces, here those of the position and of object A, so the array and
    // the scene are closed by the added text. The number follows 46 characters on its line, hence
    // column 47 below.
    Write("Scenes/Bad.json", text("Scene", "\"objects\": [{\"name\": \"A\", \"position\"") + "]}");
    Write("Templates/Bad.json", text("Template", "\"root\": {\"position\"") + "}");
    Write("Levels/Bad.json", text("LevelData", "\"fields\""));
    // Each column is that of the "1" of 1e400.

    LogCapture log;
    rt.RegisterScene(1, "Bad", Assets::SceneFile("Scenes/Bad"));
    // A scene has no return value to test: the failure is logged as an error, the call returns
    // normally, and the active scene is left with no objects.
    rt.LoadSceneNow(1);
    EXPECT_TRUE(log.Contains("Scenes/Bad.json: line 2, column 47: the number 1e400 is too large", LogLevel::Error));
    EXPECT_EQ(rt.ActiveScene().ObjectCount(), 0u);

    // The same fault in a template is reported through a null result and the last error instead of
    // the log.
    EXPECT_FALSE(Assets::LoadTemplate("Templates/Bad"));
    EXPECT_NE(Assets::LastError().find("Templates/Bad.json: line 2, column 30: the number 1e400 is too large"),
              std::string::npos)
        << Assets::LastError();
    // The level loader reports by exception. Returning normally is marked as a failure by hand,
    // since otherwise the test would pass without checking anything.
    try {
        Tessarin::Tools::LevelEditor::LoadLevelDataFile("Levels/Bad");
        ADD_FAILURE() << "a broken layout loaded";
    } catch (const Tessarin::Tools::LevelEditor::LevelLoadError& e) {
        EXPECT_NE(std::string(e.what()).find("Levels/Bad.json: line 2, column 19: the number 1e400 is too large"),
                  std::string::npos)
            << e.what();
    }
}

// Children nested far deeper than any level: refused with a message, at once,
// and without running out of stack.
TEST_F(BadValueTest, DeeplyNestedChildrenAreRefusedNotFollowed) {
    // Builds `levels` objects, each the only child of the one before, with a leaf innermost:
    // `nested(1)` is a root "N" holding "Leaf". The tree is therefore `levels + 1` objects deep.
    auto nested = [](size_t levels) {
        std::string open, close;
        for (size_t i = 0; i < levels; ++i) {
            open += R"({"name": "N", "children": [)";
            close += "]}";
        }
        return R"({"type": "Template", "root": )" + open + R"({"name": "Leaf"})" + close + "}";
    };
    // Every level opens an object and an array, so this text nests about 100,000 deep, far past
    // the 256 the JSON reader accepts.
    Write("Templates/Deep.json", nested(50000));
    EXPECT_FALSE(Assets::LoadTemplate("Templates/Deep"));
    EXPECT_NE(Assets::LastError().find("Templates/Deep.json: line 1, column "), std::string::npos) << Assets::LastError();
    EXPECT_NE(Assets::LastError().find("nested more than 256 levels deep"), std::string::npos) << Assets::LastError();

    // Within the JSON limit, the object tree has its own: 64 objects from the root.
    Write("Templates/Deep.json", nested(63));
    EXPECT_TRUE(Assets::LoadTemplate("Templates/Deep")) << Assets::LastError();
    // The previous load succeeded, so its template is dropped before the same name is loaded with
    // new contents.
    Assets::UnloadAll();
    // One level more makes 65 objects but only 130 levels of JSON, so the refusal must come from
    // the object tree's limit, and the message checked below is the one about children.
    Write("Templates/Deep.json", nested(64));
    EXPECT_FALSE(Assets::LoadTemplate("Templates/Deep"));
    EXPECT_NE(Assets::LastError().find("children nested more than 64 objects deep"), std::string::npos)
        << Assets::LastError();
}

}  // namespace
