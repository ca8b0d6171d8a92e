/*
 * Runs CheckLevelLayout over layouts built in memory and compares the problems it returns, mostly
 * word for word. Entry makes one placement, Check wraps a list of them in a LevelData and hands
 * back the messages, and the tests walk tables of cases through it. Finish and Rig are shared so
 * that a case can be complete apart from the one thing it tries. Both tests unload the assets at
 * their end, so that templates loaded for one are not left to the next.
 */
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

// Sets only the template path, the active flag and the position; the other fields keep
// LevelObject's defaults, so two entries of one template differ by nothing but these.
LevelObject Entry(const std::string& name, Vector3 at, bool active = true) {
    LevelObject o;
    o.Object = name;
    o.ActiveSelf = active;
    o.RootTransfrom.LocalPosition = at;
    return o;
}

// Stands 90 down the track and the rig at 0, both far from the pairs tried at 20, so neither can
// add a stacking problem of its own.
const LevelObject Finish = Entry("Templates/Finish/FinishZone", {0, 0, 90});
const LevelObject Rig = Entry("Templates/Rig/Rig", {0, 0, 0});

// Types are registered before the check because it looks for components in the templates. The path
// is the prefix expected on the messages.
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
    // The second entry is placed at 20 plus the offset. Floats near 20 lie about 0.000002 apart,
    // so 20.05 minus 20 is not exactly 0.05, and the depth case steps out to 0.051 instead.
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
        // The tried pair goes first, so the messages must name entries 0 and 1.
        auto problems = Check({Entry(c.first, {0, 0, 20}), Entry(c.second, Vector3{0, 0, 20} + c.offset), Rig, Finish});
        ASSERT_EQ(problems.size(), c.stacked ? 1u : 0u) << c.what << (problems.empty() ? "" : ": " + problems[0]);
        if (!c.stacked) continue;
        EXPECT_EQ(problems[0], "Levels/Level 9.json: entry 1 (\"" + c.second + "\"): on the same spot as entry 0 (\"" +
                                   c.first + "\")")
            << c.what;
    }
    Assets::UnloadAll();
}

TEST(LevelCheckTest, ALevelNeedsEntriesAnActiveRigAndFinishZoneAndTemplatesThatExist) {
    const std::string file = "Levels/Level 9.json: ";
    const std::string noRig = file + "no rig (no active entry's template has a PlayerController): nothing runs";
    const std::string noFinish =
        file + "no finish zone (no active entry's template has a HighScoreHandler): the level cannot be won";
    LevelObject hiddenFinish = Finish, hiddenRig = Rig;
    hiddenFinish.ActiveSelf = hiddenRig.ActiveSelf = false;
    const LevelObject crate = Entry("Templates/Targets/SmallCrate", {0, 0, 10});
    struct Case {
        const char* what;
        std::vector<LevelObject> entries;
        std::vector<std::string> problems;
    };
    // An empty layout gets one message of its own instead of noRig and noFinish. Elsewhere the
    // vectors compare in order, so the rig's message must come before the finish zone's.
    const Case cases[] = {
        {"no entries at all", {}, {file + "no entries: a level needs at least a rig and a finish zone"}},
        {"a crate alone", {crate}, {noRig, noFinish}},
        {"no finish zone", {Rig, crate}, {noFinish}},
        {"a switched-off finish zone is never reached", {Rig, hiddenFinish}, {noFinish}},
        {"no rig", {crate, Finish}, {noRig}},
        {"a switched-off rig never runs", {hiddenRig, Finish}, {noRig}},
        {"a rig and a finish zone", {Rig, Finish}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.entries), c.problems) << c.what;

    auto missing = Check({Entry("Templates/Targets/Nope", {0, 0, 10}), Rig, Finish});
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("entry 0 (\"Templates/Targets/Nope\")"), std::string::npos) << missing[0];
    Assets::UnloadAll();
}

}  // namespace
