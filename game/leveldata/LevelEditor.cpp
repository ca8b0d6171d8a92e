/*
 * Builds the objects of a level layout under `levelParent` and spreads that work over the run.
 * LoadData clears the old level, makes the near entries at once and queues the others in
 * `waiting`; StreamTo, given the runner's z, makes those that have come due. Made entries that are
 * still far off go dormant until StreamTo or WakeUpTo wakes them. The queue holds indices into the
 * layout kept in `streamed`, which LoadData sets. A broken entry is thrown as a LevelLoadError
 * naming the file and the index.
 */
#include "game/leveldata/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/leveldata/ILevelObject.h"
#include "game/leveldata/LevelCheck.h"
#include "game/leveldata/LevelTemplates.h"
#include "game/leveldata/MadeWithLevel.h"

namespace Tessarin::Tools::LevelEditor {

void LevelEditor::LoadData() {
    if (!levelData) return;
    Clear();
    // Entries made later come from this layout, even if `levelData` is pointed at another one
    // meanwhile.
    streamed = levelData;
    streamDistance = LevelData::StreamDistanceFits(levelData->streamDistance) ? levelData->streamDistance
                                                                               : LevelData::DefaultStreamDistance;
    wakeDistance = LevelData::WakeDistanceFits(levelData->wakeDistance) ? levelData->wakeDistance : 0;
    if (std::string crowded = TooCrowded(*levelData, FileName()); !crowded.empty()) throw LevelLoadError(crowded);
    const engine::Transform& parent = *levelParent;
    float start = parent.Position().z;
    std::vector<Waiting> later;
    for (size_t i = 0; i < levelData->levelObjects.size(); ++i) {
        const LevelObject& entry = levelData->levelObjects[i];
        CheckPlacement(entry, i);
        float z = parent.TransformPoint(entry.RootTransfrom.LocalPosition).z;
        std::string error;
        const engine::GameObject* original = LevelTemplates::Find(entry.Object, error);
        float distance = original ? EntryDistance(*original) : 0;
        // A missing template gives distance 0 and so reaches LoadEntry, which throws: the mistake
        // shows at load, not halfway down the track. A z that is not finite has no usable due
        // point, so that entry is made now too.
        if (distance == 0 || !std::isfinite(z) || IsNear(z, start, distance))
            LoadEntry(entry, i, start);
        else
            later.push_back({z, distance, i});
    }
    // By the runner's z at which each comes due.
    std::stable_sort(later.begin(), later.end(),
                     [](const Waiting& a, const Waiting& b) { return a.z - a.distance < b.z - b.distance; });
    waiting = std::move(later);
    nextWaiting = 0;
    CheckWaitingEntries();
}

void LevelEditor::StreamTo(float runnerZ) {
    std::vector<size_t> indices;
    // The queue is ordered by z minus distance, so the loop may stop at the first entry not due.
    // An entry at z 320 with distance 200 is due at 120 and stands before one at z 300 with
    // distance 150, due at 150.
    for (; nextWaiting < waiting.size() && IsNear(waiting[nextWaiting].z, runnerZ, waiting[nextWaiting].distance);
         ++nextWaiting)
        indices.push_back(waiting[nextWaiting].index);
    if (!indices.empty()) {
        // Due order can differ from layout order; entries due in the same call are made in layout
        // order.
        std::sort(indices.begin(), indices.end());
        // A second owner keeps the layout alive through the loop, should `streamed` be replaced
        // while an entry is made.
        std::shared_ptr<Tools::LevelEditor::LevelData> layout = streamed;
        for (size_t i : indices) LoadEntry(layout->levelObjects[i], i, runnerZ);
    }
    Wake([&](const Sleeper& s) { return IsNear(s.z, runnerZ, wakeDistance); });
}

void LevelEditor::WakeUpTo(float z) {
    Wake([&](const Sleeper& s) { return s.z <= z; });
}

void LevelEditor::SleepIfFar(engine::GameObject& copy, const engine::GameObject& original, size_t index,
                             float runnerZ) {
    float z = copy.GetTransform().Position().z;
    if (wakeDistance == 0 || original.GetComponent<MadeWithLevel>() || !std::isfinite(z) ||
        IsNear(z, runnerZ, wakeDistance))
        return;
    copy.SetDormant(true);
    // `dormant` runs from the farthest z to the nearest, so the next to wake is at the back.
    auto at = std::upper_bound(dormant.begin(), dormant.end(), z, [](float v, const Sleeper& s) { return v > s.z; });
    dormant.insert(at, Sleeper{z, index, engine::Ref<engine::GameObject>(copy)});
}

template <class Due>
void LevelEditor::Wake(Due isDue) {
    // The loop stops at the first sleeper not due, so isDue must hold for the nearer ones whenever
    // it holds for a farther one. Sleepers leave the list before any is woken, and one destroyed
    // in its sleep is passed over.
    std::vector<Sleeper> due;
    for (; !dormant.empty() && isDue(dormant.back()); dormant.pop_back())
        due.push_back(std::move(dormant.back()));
    std::sort(due.begin(), due.end(), [](const Sleeper& a, const Sleeper& b) { return a.index < b.index; });
    for (Sleeper& s : due)
        if (engine::GameObject* go = s.entry.Get()) go->SetDormant(false);
}

// 0 for an entry made with the level; a template's own distance only ever makes its entries sooner.
float LevelEditor::EntryDistance(const engine::GameObject& original) const {
    // With a level distance of 150, a mark of 60 still gives 150 and a mark of 250 gives 250.
    const auto* marked = original.GetComponent<MadeWithLevel>();
    if (!marked) return streamDistance;
    if (marked->streamDistance == 0) return 0;
    return std::max(marked->streamDistance, streamDistance);
}

void LevelEditor::LoadRest() { StreamTo(std::numeric_limits<float>::infinity()); }

// What can be told of a waiting entry without making it, beyond the template its
// distance came from: the form of its parameter text. Each distinct text is read once.
void LevelEditor::CheckWaitingEntries() const {
    std::unordered_set<std::string_view> read;
    for (const Waiting& w : waiting) {
        const LevelObject& entry = streamed->levelObjects[w.index];
        if (entry.ParametersJSON.empty() || !read.insert(entry.ParametersJSON).second) continue;
        try {
            [[maybe_unused]] nlohmann::json parsed = nlohmann::json::parse(entry.ParametersJSON);
        } catch (const std::exception& e) {
            throw EntryError(entry, w.index, std::string("parameters could not be read: ") + e.what());
        }
    }
}

void LevelEditor::CheckPlacement(const LevelObject& entry, size_t index) const {
    if (std::string p = entry.RootTransfrom.Problem(); !p.empty()) throw EntryError(entry, index, "RootTransfrom." + p);
    if (std::string p = entry.ChildTransfrom.Problem(); !p.empty()) throw EntryError(entry, index, "ChildTransfrom." + p);
}

std::string LevelEditor::EntryPlace(const LevelObject& entry, size_t index) const {
    return fmt::format("{}: entry {} (\"{}\")", FileName(), index, entry.Object);
}

LevelLoadError LevelEditor::EntryError(const LevelObject& entry, size_t index, const std::string& problem) const {
    return LevelLoadError(EntryPlace(entry, index) + ": " + problem);
}

void LevelEditor::LoadEntry(const LevelObject& entry, size_t index, float runnerZ) {
    std::string error;
    const engine::GameObject* original = LevelTemplates::Find(entry.Object, error);
    if (!original) throw EntryError(entry, index, error);

    engine::GameObject& copy = GetScene().Instantiate(*original, &*levelParent);
    copy.SetName(original->Name());
    // Parameters go in before activation and placement: they see the template's
    // placement and reach entries stored inactive.
    if (auto* levelObject = copy.GetComponentInChildren<ILevelObject>(false)) {
        try {
            engine::Records::Place place(EntryPlace(entry, index));
            levelObject->LoadParameters(entry.ParametersJSON);
        } catch (const std::exception& e) {
            throw EntryError(entry, index, std::string("parameters could not be read: ") + e.what());
        }
    }
    copy.SetActive(entry.ActiveSelf);
    engine::Transform& t = copy.GetTransform();
    entry.RootTransfrom.ApplyTo(t);
    // ChildTransfrom reaches only the first child; a copy without children ignores it.
    if (t.ChildCount() > 0) entry.ChildTransfrom.ApplyTo(*t.GetChild(0));
    // Comes last because it reads the world z that the placement above has just set.
    SleepIfFar(copy, *original, index, runnerZ);
}

std::string LevelEditor::FileName() const {
    // Prefers the streamed layout, to which the waiting entries belong. "Levels/Level 0" becomes
    // "Levels/Level 0.json".
    const std::string& path = (streamed ? streamed : levelData)->Path();
    return path.empty() ? "level layout" : path.ends_with(".json") ? path : path + ".json";
}

void LevelEditor::Clear() {
    ClearSure = false;
    waiting.clear();
    nextWaiting = 0;
    dormant.clear();
    // The loop relies on immediate destruction: the child count must drop before it is tested
    // again.
    engine::Transform& parent = *levelParent;
    while (parent.ChildCount() > 0) GetScene().DestroyImmediate(parent.GetChild(0)->GetGameObject());
}

// Asking for one confirmation withdraws the other, so a pending clear does not survive a save
// request.
void LevelEditor::SaveDataSure() {
    SaveSure = true;
    ClearSure = false;
}
void LevelEditor::NotSure() { SaveSure = false; }
// Writing a layout belongs to the authoring tools; the game only confirms.
void LevelEditor::SaveData() { SaveSure = false; }
void LevelEditor::ClearQuestion() {
    SaveSure = false;
    ClearSure = true;
}
void LevelEditor::ClearNot() { ClearSure = false; }

}  // namespace Tessarin::Tools::LevelEditor
