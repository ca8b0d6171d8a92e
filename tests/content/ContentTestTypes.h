#pragma once
// Small component and asset types used by the content files in tests/data.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"

namespace contenttest {

class TestStats : public engine::Asset {
public:
    int reward = 0;
    engine::Color tint;
    std::vector<int> tiers;
    ENGINE_FIELDS(TestStats, reward, tint, tiers)
};

class TestFuse : public engine::Component {
public:
    float delay = 1;
    engine::Ref<engine::GameObject> owner;
    ENGINE_FIELDS(TestFuse, delay, owner)
};

class TestCrate : public engine::Component {
public:
    static inline int awakes = 0;
    float health = 1;
    std::string label;
    engine::Ref<engine::GameObject> lid;
    engine::Ref<TestFuse> fuse;
    std::vector<engine::Ref<engine::Transform>> pieces;
    engine::AssetPtr<TestStats> stats;
    void Awake() override { ++awakes; }
    ENGINE_FIELDS(TestCrate, health, label, lid, fuse, pieces, stats)
};

// Notes the order of Awake calls and whether its reference was already set.
class TestRecorder : public engine::Component {
public:
    static inline std::vector<std::string> log;
    engine::Ref<TestRecorder> other;
    void Awake() override { log.push_back(GetGameObject().Name() + (other ? "+" : "-")); }
    ENGINE_FIELDS(TestRecorder, other)
};

inline void RegisterTestTypes() {
    engine::ComponentRegistry::Register<TestFuse>();
    engine::ComponentRegistry::Register<TestCrate>();
    engine::ComponentRegistry::Register<TestRecorder>();
    engine::AssetTypes::Register<TestStats>();
}

// Points the content folder at `root` for one test and empties the database.
class ContentRoot {
public:
    explicit ContentRoot(const std::filesystem::path& root) {
        RegisterTestTypes();
        engine::Resources::SetRoot(root);
        engine::Assets::UnloadAll();
    }
    ~ContentRoot() {
        engine::Assets::UnloadAll();
        engine::Resources::SetRoot(BOMBTRAIL_CONTENT_DIR);
    }
    ContentRoot(const ContentRoot&) = delete;
    ContentRoot& operator=(const ContentRoot&) = delete;
};

}  // namespace contenttest
