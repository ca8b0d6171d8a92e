/*
 * Times copying object templates and loading a level layout, using content generated for the run.
 * ContentFixture registers the bench types, has WriteContent fill a temporary folder and points
 * the resource root at it; the benchmarks then load through Assets, and the fixture's destructor
 * puts the root back and deletes the folder. The root and the loaded assets are shared by the
 * whole process, so fixtures must not overlap. The names in the ENGINE_FIELDS lists are also the
 * keys WriteContent writes, so the two change together.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include <fstream>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Records.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

struct Span {
    float from = 0, to = 1;
    ENGINE_FIELDS(Span, from, to)
};

// Each part in the generated template fills four references: root, next and two pieces. The
// 50-object template therefore holds 200 of them.
class BenchPart : public Component {
public:
    float weight = 1;
    int hits = 3;
    std::string label;
    Ref<GameObject> root;
    Ref<Transform> next;
    // A game part's short list (a crate's pieces, a gate's planks): kept in place.
    ShortList<Ref<Transform>, 4> pieces;
    ENGINE_FIELDS(BenchPart, weight, hits, label, root, next, pieces)
};

// A level object with a parameter block, like a container.
class BenchTarget : public Component {
public:
    struct PrefabData {
        float Health = 10;
        int Reward = 5;
        bool Moving = false;
        Vector3 Offset{};
        Span Range;
        ENGINE_FIELDS(PrefabData, Health, Reward, Moving, Offset, Range)
    };
    // Kept as a separate record so that an entry's ParametersJSON can be written over it without
    // reaching the model reference.
    PrefabData data;
    Ref<Transform> model;
    ENGINE_FIELDS(BenchTarget, data, model)
};

struct BenchTransformInfo {
    Vector3 LocalPosition{};
    Quaternion LocalRotation{1, 0, 0, 0};
    Vector3 LocalScale{1, 1, 1};
    ENGINE_FIELDS(BenchTransformInfo, LocalPosition, LocalRotation, LocalScale)
};

struct BenchLevelObject {
    AssetPtr<ObjectTemplate> Object;
    bool ActiveSelf = true;
    std::string ParametersJSON;
    BenchTransformInfo RootTransfrom, ChildTransfrom;
    ENGINE_FIELDS(BenchLevelObject, Object, ActiveSelf, ParametersJSON, RootTransfrom, ChildTransfrom)
};

class BenchLayout : public Asset {
public:
    std::vector<BenchLevelObject> levelObjects;
    ENGINE_FIELDS(BenchLayout, levelObjects)
};

// Returns the JSON of one object without children, which the caller appends. Reference paths start
// with the template root's name, as in "Big/C0/G0". The braces matter: a list made up of key and
// value pairs becomes a JSON object, so the extra pair around the component is what makes
// "components" an array of one.
nlohmann::json Part(const std::string& name, const std::string& rootPath, const std::string& nextPath) {
    return {{"name", name},
            {"position", {{"x", 1}, {"y", 0.5}, {"z", 2}}},
            {"components",
             {{{"type", "BenchPart"},
               {"fields",
                {{"weight", 2.5},
                 {"hits", 4},
                 {"label", "part " + name},
                 {"root", {{"object", rootPath}}},
                 {"next", {{"object", nextPath}}},
                 {"pieces", {{{"object", nextPath}}, {{"object", rootPath}}}}}}}}}};
}

// Templates/Big: a root, 7 children, 6 grandchildren each: 50 objects with references
// across the tree. Templates/Target0..4: small level objects. Levels/Layout: 500 entries.
std::filesystem::path WriteContent() {
    // The process id keeps two bench processes apart; within one process every call gives the same
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("bombtrail-content-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Templates");
    std::filesystem::create_directories(dir / "Levels");
    nlohmann::json root = Part("Big", "Big", "Big/C0");
    for (int c = 0; c < 7; ++c) {
        std::string cp = "Big/C" + std::to_string(c);
        // A child's next points down to its first grandchild, while the grandchildren's next
        // points back up to it, so references run both ways through the tree.
        nlohmann::json child = Part("C" + std::to_string(c), "Big", cp + "/G0");
        for (int g = 0; g < 6; ++g) child["children"].push_back(Part("G" + std::to_string(g), "Big", cp));
        // push_back stores a copy, so the grandchildren have to be in child before this line.
        root["children"].push_back(child);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(dir / "Templates/Big.json") << nlohmann::json{{"type", "Template"}, {"root", root}}.dump(1);
    for (int t = 0; t < 5; ++t) {
        std::string name = "Target" + std::to_string(t);
        // Model has to stay the first child: the layout benchmark applies ChildTransfrom to child
        // 0.
        nlohmann::json node = {{"name", name},
                               {"components", {{{"type", "BenchTarget"}, {"fields", {{"model", {{"object", name + "/Model"}}}}}}}},
                               {"children", {{{"name", "Model"}}, {{"name", "Shadow"}}, {{"name", "Label"}}}}};
        std::ofstream(dir / ("Templates/" + name + ".json")) << nlohmann::json{{"type", "Template"}, {"root", node}}.dump();
    }
    nlohmann::json entries = nlohmann::json::array();
    for (int i = 0; i < 500; ++i) {
        // Entries take three lanes in turn and advance 2 units each: entry 4 lands at x 0, z 8.
        auto placement = [&](float z) {
            return nlohmann::json{{"LocalPosition", {{"x", i % 3 - 1}, {"y", 0}, {"z", z}}},
                                  {"LocalRotation", {{"x", 0}, {"y", 0}, {"z", 0}, {"w", 1}}},
                                  {"LocalScale", {{"x", 1}, {"y", 1}, {"z", 1}}}};
        };
        // Entries cycle through the five targets, and those whose index divides by 7 are inactive,
        // 72 of the 500. The parameters are JSON text held in a string, so they need a second
        // parse per entry; they give three of the five fields, and only one end of Range.
        entries.push_back({{"Object", "Templates/Target" + std::to_string(i % 5)},
                           {"ActiveSelf", i % 7 != 0},
                           {"ParametersJSON", "{\n    \"Health\": " + std::to_string(10 + i % 20) +
                                                  ",\n    \"Moving\": true,\n    \"Range\": {\"to\": 4}\n}"},
                           {"RootTransfrom", placement(i * 2.0f)},
                           {"ChildTransfrom", placement(0)}});
    }
    std::ofstream(dir / "Levels/Layout.json")
        << nlohmann::json{{"type", "BenchLayout"}, {"fields", {{"levelObjects", entries}}}}.dump(2);
    return dir;
}

class ContentFixture {
public:
    Runtime rt;
    std::filesystem::path dir;
    ContentFixture() {
        ComponentRegistry::Register<BenchPart>();
        ComponentRegistry::Register<BenchTarget>();
        AssetTypes::Register<BenchLayout>();
        dir = WriteContent();
        Resources::SetRoot(dir);
        // Comes after the root change, so nothing loaded from the former root is served for the
        // new one.
        Assets::UnloadAll();
    }
    // This body runs before the member rt is destroyed, so the runtime still exists while the
    // assets are unloaded.
    ~ContentFixture() {
        Assets::UnloadAll();
        Resources::SetRoot(BOMBTRAIL_CONTENT_DIR);
        std::filesystem::remove_all(dir);
    }
};

void Place(Transform& t, const BenchTransformInfo& info) {
    t.SetLocalPositionAndRotation(info.LocalPosition, info.LocalRotation);
    t.SetLocalScale(info.LocalScale);
}

// Copies `tmpl` 1,000 times into `scene` per iteration; clearing the scene is not timed.
void CopyThousandTimes(benchmark::State& state, const ObjectTemplate& tmpl, Scene& scene) {
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) tmpl.Instantiate(scene);
        state.PauseTiming();
        // Empties the scene so that each iteration starts from the same size instead of adding to
        // the last one's copies.
        scene.DestroyAll();
        state.ResumeTiming();
    }
    // The rate divides the copies by the measured time and the inversion turns that into time per
    // copy: 10 iterations in 0.5 s are 10,000 copies, or 50 microseconds each.
    state.counters["us_per_copy"] = benchmark::Counter(state.iterations() * 1000.0,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Instantiate50ObjectTemplate1000Times(benchmark::State& state) {
    // Must be declared first, since the load below needs its folder and types, and being first it
    // is destroyed last.
    ContentFixture f;
    auto tmpl = Assets::LoadTemplate("Templates/Big");
    if (!tmpl) {
        state.SkipWithError(Assets::LastError().c_str());
        return;
    }
    Scene& scene = f.rt.ActiveScene();
    CopyThousandTimes(state, *tmpl, scene);
}
BENCHMARK(BM_Instantiate50ObjectTemplate1000Times)->Unit(benchmark::kMillisecond);

// What the level loader does: read the layout file, then copy, parameterise,
// activate and place every entry under the level parent.
void BM_Load500EntryLayout(benchmark::State& state) {
    ContentFixture f;
    Scene& scene = f.rt.ActiveScene();
    GameObject& level = scene.CreateObject("Level");
    for (auto _ : state) {
        // Only the layout is dropped here, so each iteration reads and parses its file again; the
        // templates it names are not unloaded by this call.
        AssetDatabase::Instance().Unload("Levels/Layout");
        auto layout = Assets::Load<BenchLayout>("Levels/Layout");
        if (!layout) {
            state.SkipWithError(Assets::LastError().c_str());
            return;
        }
        for (const auto& e : layout->levelObjects) {
            GameObject& go = scene.Instantiate(*e.Object->Root(), &level.GetTransform());
            go.SetName(e.Object->Root()->Name());
            // Parameters go in before SetActive and the placing below; a copy without a
            // BenchTarget just skips this step.
            if (auto* target = go.GetComponentInChildren<BenchTarget>()) Records::Overwrite(target->data, e.ParametersJSON);
            go.SetActive(e.ActiveSelf);
            Place(go.GetTransform(), e.RootTransfrom);
            if (go.GetTransform().ChildCount() > 0) Place(*go.GetTransform().GetChild(0), e.ChildTransfrom);
        }
        // Clearing is left out of the timing. The loop ends only because DestroyImmediate takes
        // the child away at once, which lowers the count on each pass.
        state.PauseTiming();
        while (level.GetTransform().ChildCount() > 0) scene.DestroyImmediate(level.GetTransform().GetChild(0)->GetGameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load500EntryLayout)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// The same copies without the lifecycle: what the copy itself costs.
void BM_CopyOnlyIntoStoppedScene(benchmark::State& state) {
    ContentFixture f;
    auto tmpl = Assets::LoadTemplate("Templates/Big");
    // A scene apart from the runtime's active one. Declared after the fixture, it is destroyed
    // before the fixture unloads the assets.
    Scene scene(nullptr, "Stopped", false);
    CopyThousandTimes(state, *tmpl, scene);
}
BENCHMARK(BM_CopyOnlyIntoStoppedScene)->Unit(benchmark::kMillisecond);
}  // namespace
