/*
 * Judges a level layout from its entry list and the templates the entries name, and returns what
 * is wrong as text. CheckLevelLayout collects every finding: templates that cannot be found, pairs
 * of stacked entries, then what MissingForPlay reports. TooCrowded is not part of that list and
 * stops at the first overfull stretch it meets. Positions are compared as the layout stores them,
 * local to the level's parent.
 */
#include "game/leveldata/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/leveldata/ILevelObject.h"
#include "game/leveldata/LevelTemplates.h"
#include "game/player/PlayerController.h"
#include "game/targets/ContainerController.h"
#include "game/targets/EnemyController.h"
#include "game/targets/HighScoreHandler.h"

namespace Tessarin::Tools::LevelEditor {

namespace {

// Closer than this, two placements are one spot to the eye and to the physics.
constexpr float SameSpot = 0.05f;

struct Placed {
    size_t index;
    const LevelObject* entry;
    bool tuned;  // carries a parameter block: a container, a card, a gate...
};

// A grid of SameSpot cells, so a level of any size is checked in one pass.
int64_t CellKey(const engine::Vector3& p, int dx, int dy, int dz) {
    // Cell number along one axis, shifted by `d`: 0.12 / 0.05 is 2.4, so cell 2. The clamp leaves
    // 2000001 values an axis, fewer than the factor 2000003, so different cell triples get
    // different keys, and the largest, about 4e18, fits in 64 bits.
    auto cell = [](float v, int d) {
        double c = std::floor(static_cast<double>(v) / SameSpot) + d;
        return static_cast<int64_t>(std::clamp(c, -1.0e6, 1.0e6));
    };
    return (cell(p.x, dx) * 2000003 + cell(p.y, dy)) * 2000003 + cell(p.z, dz);
}

// Each axis is compared by itself: 0.04 apart on all three is still one spot, 0.06 on any one is
// not. Different templates may share a spot unless both are tuned.
bool Stacked(const Placed& a, const Placed& b) {
    engine::Vector3 d = a.entry->RootTransfrom.LocalPosition - b.entry->RootTransfrom.LocalPosition;
    if (std::fabs(d.x) >= SameSpot || std::fabs(d.y) >= SameSpot || std::fabs(d.z) >= SameSpot) return false;
    return a.entry->Object == b.entry->Object || (a.tuned && b.tuned);
}

}  // namespace

std::vector<std::string> CheckLevelLayout(const LevelData& data, const std::string& file) {
    std::vector<std::string> problems;
    auto tell = [&](size_t i, const std::string& what) {
        problems.push_back(fmt::format("{}: entry {} (\"{}\"): {}", file, i, data.levelObjects[i].Object, what));
    };
    std::unordered_multimap<int64_t, Placed> grid;
    for (size_t i = 0; i < data.levelObjects.size(); ++i) {
        const LevelObject& entry = data.levelObjects[i];
        std::string error;
        const engine::GameObject* original = LevelTemplates::Find(entry.Object, error);
        if (!original) {
            tell(i, error);
            continue;
        }
        Placed here{i, &entry, original->GetComponentInChildren<ILevelObject>(true) != nullptr};
        const engine::Vector3& p = entry.RootTransfrom.LocalPosition;
        // Positions less than a cell apart can lie on either side of a cell border, so the 27
        // cells around the entry are searched, not just its own.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto [from, to] = grid.equal_range(CellKey(p, dx, dy, dz));
                    for (auto it = from; it != to; ++it)
                        if (Stacked(it->second, here))
                            tell(i, fmt::format("on the same spot as entry {} (\"{}\")", it->second.index,
                                                it->second.entry->Object));
                }
        // Stored only after the search, so an entry never meets itself and a stacked pair is told
        // under the later entry.
        grid.emplace(CellKey(p, 0, 0, 0), here);
    }
    for (std::string& missing : MissingForPlay(data, file)) problems.push_back(std::move(missing));
    return problems;
}

std::string TooCrowded(const LevelData& data, const std::string& file) {
    struct Target {
        float z;
        size_t index;
    };
    std::vector<Target> targets;
    for (size_t i = 0; i < data.levelObjects.size(); ++i) {
        const LevelObject& entry = data.levelObjects[i];
        std::string error;
        const engine::GameObject* original = LevelTemplates::Find(entry.Object, error);
        if (original && (original->GetComponentInChildren<ContainerController>(true) ||
                         original->GetComponentInChildren<EnemyController>(true)))
            targets.push_back({entry.RootTransfrom.LocalPosition.z, i});
    }
    if (targets.size() <= MostTargetsInAStretch) return "";
    std::sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) { return a.z < b.z; });
    // A window over the targets sorted by z: `last` stands one past the final target within
    // TargetStretch of `first` and never has to move back. With targets at z 0, 4, 10 and 11, the
    // window from 0 holds three, as the far edge counts.
    for (size_t first = 0, last = 0; first < targets.size(); ++first) {
        while (last < targets.size() && targets[last].z <= targets[first].z + TargetStretch) ++last;
        size_t n = last - first;
        if (n <= MostTargetsInAStretch) continue;
        const Target& from = targets[first];
        return fmt::format("{}: entry {} (\"{}\") and {} more containers and enemies within {} units of track from z {}; "
                           "at most {} fit in a stretch that long",
                           file, from.index, data.levelObjects[from.index].Object, n - 1, TargetStretch, from.z,
                           MostTargetsInAStretch);
    }
    return "";
}

std::vector<std::string> MissingForPlay(const LevelData& data, const std::string& file) {
    if (data.levelObjects.empty()) return {file + ": no entries: a level needs at least a rig and a finish zone"};
    bool rig = false, finish = false;
    for (const LevelObject& entry : data.levelObjects) {
        std::string error;
        // An inactive entry, or one whose template cannot be found, supplies neither part, so a
        // switched-off finish zone counts as missing.
        const engine::GameObject* original = entry.ActiveSelf ? LevelTemplates::Find(entry.Object, error) : nullptr;
        if (!original) continue;
        rig = rig || original->GetComponentInChildren<Player::PlayerController>(true);
        finish = finish || original->GetComponentInChildren<HighScoreHandler>(true);
    }
    std::vector<std::string> missing;
    if (!rig) missing.push_back(file + ": no rig (no active entry's template has a PlayerController): nothing runs");
    if (!finish)
        missing.push_back(file + ": no finish zone (no active entry's template has a HighScoreHandler): the level "
                                 "cannot be won");
    return missing;
}

}  // namespace Tessarin::Tools::LevelEditor
