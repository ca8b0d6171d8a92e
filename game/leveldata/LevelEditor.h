#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/leveldata/LevelData.h"

namespace Tessarin::Tools::LevelEditor {

// Builds a level layout into objects under a parent transform. In the game the
// level flow sets LevelData and calls LoadData once per scene load; the save and
// clear confirmations serve the authoring tools.
class LevelEditor : public engine::Component {
public:
    bool SaveSure = false;
    bool ClearSure = false;
    std::shared_ptr<Tools::LevelEditor::LevelData> levelData;
    engine::Ref<engine::Transform> levelParent;

    ENGINE_FIELDS(LevelEditor, levelData, levelParent)

    const std::shared_ptr<Tools::LevelEditor::LevelData>& LevelData() const { return levelData; }
    void SetLevelData(std::shared_ptr<Tools::LevelEditor::LevelData> data) { levelData = std::move(data); }

    // Replaces everything under levelParent with the layout's first stretch: in
    // layout order, the entries within the layout's streamDistance of the level's
    // start (the parent's z, or their MadeWithLevel template's further distance)
    // and those whose template is MadeWithLevel with no distance. The others
    // wait for StreamTo; their templates are looked up and their parameter texts
    // read as JSON now, so such a fault stops the load here too. A missing template
    // or malformed parameter text stops the load with LevelLoadError (file, entry
    // index, problem); the entries before it stay.
    void LoadData();
    // With the layout's wakeDistance set, an entry made further than it ahead of
    // the runner (the level's start, at the load) is made dormant
    // (GameObject::SetDormant), unless its template is MadeWithLevel.
    //
    // Makes, in layout order, every waiting entry that the runner at world z
    // `runnerZ` has come near (IsNear), then wakes, in layout order, every dormant
    // one it has come within wakeDistance of. Throws LevelLoadError as LoadData does.
    void StreamTo(float runnerZ);
    // Wakes, in layout order, every dormant entry at world z `z` or nearer: what a
    // bomb thrown that far could land on.
    void WakeUpTo(float z);
    // Makes and wakes every entry: the whole level, for what needs all of it built.
    void LoadRest();
    size_t WaitingEntries() const { return waiting.size() - nextWaiting; }
    // Made dormant and not yet woken (one destroyed meanwhile still counts until its time comes).
    size_t DormantEntries() const { return dormant.size(); }
    // Destroys everything under levelParent; nothing waits any more.
    void Clear();

    // An entry at world z `entryZ` is made once the runner is at most `distance`
    // behind it, and at once if the runner has passed it.
    static bool IsNear(float entryZ, float runnerZ, float distance) { return entryZ - runnerZ <= distance; }

    void SaveDataSure();
    void NotSure();
    void SaveData();
    void ClearQuestion();
    void ClearNot();

private:
    struct Waiting {
        float z;         // world z of the entry's position
        float distance;  // how far ahead of the runner it is made
        size_t index;
    };
    struct Sleeper {
        float z;  // world z of the entry's position
        size_t index;
        engine::Ref<engine::GameObject> entry;
    };
    float EntryDistance(const engine::GameObject& original) const;
    void LoadEntry(const LevelObject& entry, size_t index, float runnerZ);
    void SleepIfFar(engine::GameObject& copy, const engine::GameObject& original, size_t index, float runnerZ);
    template <class Due>
    void Wake(Due due);
    void CheckWaitingEntries() const;
    // A placement too far out or too large to play is a load error naming the entry and field.
    void CheckPlacement(const LevelObject& entry, size_t index) const;
    std::string FileName() const;
    // "<file>: entry <index> ("<template>")", where a fault in the entry is told.
    std::string EntryPlace(const LevelObject& entry, size_t index) const;
    LevelLoadError EntryError(const LevelObject& entry, size_t index, const std::string& problem) const;

    std::shared_ptr<Tools::LevelEditor::LevelData> streamed;  // the layout the waiting entries come from
    std::vector<Waiting> waiting;                            // by the runner's z they are due at, then layout order
    size_t nextWaiting = 0;                                  // those before it are made
    float streamDistance = LevelData::DefaultStreamDistance;
    float wakeDistance = 0;
    std::vector<Sleeper> dormant;  // furthest first: the next to wake is at the back
};

}  // namespace Tessarin::Tools::LevelEditor
