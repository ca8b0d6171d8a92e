#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "game/Game.h"
#include "game/leveldata/LevelCheck.h"

using namespace engine;
using namespace Tessarin::Tools::LevelEditor;

namespace {

LevelObject Entry(const std::string& name, Vector3 at, bool active = true) {
    LevelObject o;
    o.Object = name;
    o.ActiveSelf = active;
    o.RootTransfrom.LocalPosition = at;
    return o;
}

const LevelObject Finish = Entry("Templates/Finish/FinishZone", {0, 0, 90});

std::vector<std::string> Check(std::vector<LevelObject> entries) {
    RegisterEngineComponents();
    Tessarin::RegisterGameTypes();
    LevelData data;
    data.levelObjects = std::move(entries);
    return CheckLevelLayout(data, "Levels/Level 9.json");
}

TEST(LevelCheckTest, StackedPlacementsAreToldWithBothEntries) {
    struct Case {
        const char* what;
        std::string first, second;
        Vector3 offset;
        bool stacked;
    };
    const std::string crate = "Templates/Targets/SmallCrate", pad = "Templates/Runner/SpeedPad",
                      ground = "Templates/Track/Ground", rig = "Templates/Rig/Rig";
    const Case cases[] = {
        {"the same crate twice", crate, crate, {0, 0, 0}, true},
        {"just inside the same spot", crate, crate, {0.049f, 0, 0}, true},
        {"just outside it", crate, crate, {0.05f, 0, 0}, false},
        {"across a grid cell, in depth", crate, crate, {0, 0, -0.03f}, true},
        {"just inside it, in height", crate, crate, {0, 0.049f, 0}, true},
        {"just outside it, in height", crate, crate, {0, 0.05f, 0}, false},
        {"just inside it, in depth", crate, crate, {0, 0, 0.049f}, true},
        {"just outside it, in depth (0.05 is not a float away from 20)", crate, crate, {0, 0, 0.051f}, false},
        {"0.08 away in depth", crate, crate, {0, 0, -0.08f}, false},
        {"two placed objects of different kinds", crate, pad, {0, 0.01f, 0}, true},
        {"a track piece under the rig is meant", rig, ground, {0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        auto problems = Check({Entry(c.first, {0, 0, 20}), Entry(c.second, Vector3{0, 0, 20} + c.offset), Finish});
        ASSERT_EQ(problems.size(), c.stacked ? 1u : 0u) << c.what << (problems.empty() ? "" : ": " + problems[0]);
        if (!c.stacked) continue;
        EXPECT_EQ(problems[0], "Levels/Level 9.json: entry 1 (\"" + c.second + "\"): on the same spot as entry 0 (\"" +
                                   c.first + "\")")
            << c.what;
    }
    Assets::UnloadAll();
}

TEST(LevelCheckTest, ALevelNeedsAnActiveFinishZoneAndTemplatesThatExist) {
    auto none = Check({Entry("Templates/Targets/SmallCrate", {0, 0, 10})});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0], "Levels/Level 9.json: no finish zone (no entry's template has a HighScoreHandler)");

    LevelObject hidden = Finish;
    hidden.ActiveSelf = false;
    EXPECT_EQ(Check({hidden}).size(), 1u) << "a switched-off finish zone is never reached";
    EXPECT_TRUE(Check({Finish}).empty());

    auto missing = Check({Entry("Templates/Targets/Nope", {0, 0, 10}), Finish});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("entry 0 (\"Templates/Targets/Nope\")"), std::string::npos) << missing[0];
    Assets::UnloadAll();
}

}  // namespace
