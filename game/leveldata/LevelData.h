#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "game/leveldata/LevelObject.h"

namespace Tessarin::Tools::LevelEditor {

// A level layout: the placed objects, created in list order. Made in the
// authoring menu "Level Data/New Level" (default file name "LevelData"); stored
// as a content file {"type": "LevelData", "fields": {"levelObjects": [...]}}.
class LevelData : public engine::Asset {
public:
    std::vector<LevelObject> levelObjects;
    // What the level is called where a player or a level designer sees it (the run report, the balance table).
    std::string levelName;
    // How far ahead of the runner (world units along the track) an entry is made:
    // entries further down wait until the runner comes this close. The default
    // keeps what is made beyond the fog: it ends 120 units from the camera, which
    // rides 8 behind the runner, and a ground piece reaches 20 before its position.
    float streamDistance = DefaultStreamDistance;
    // How far ahead of the runner a made entry wakes: entries made further down
    // stand dormant (drawn, but out of the physics world and with no per-frame
    // work) until the runner comes this close. 0, the default, keeps every entry
    // awake from the moment it is made. Made-with-the-level entries never sleep.
    float wakeDistance = 0;

    static constexpr float DefaultStreamDistance = 150;
    // Nearer than this, a gate or a container could be made inside the reach of
    // the bombs (at most 30) and the built-in player's look-ahead.
    static constexpr float LeastStreamDistance = 40;
    static constexpr float MostStreamDistance = 100000;
    static bool StreamDistanceFits(float d) { return d >= LeastStreamDistance && d <= MostStreamDistance; }
    // Nearer than this, the built-in player (looking 30 ahead) or a gate (moving once
    // the runner is within 30) could meet a dormant entry. A bomb wakes what it could
    // land on as it is thrown (LevelManager::WakeUpTo): with distance cards it can
    // fly further than any fixed distance but the whole level.
    static constexpr float LeastWakeDistance = 40;
    static bool WakeDistanceFits(float d) { return d == 0 || (d >= LeastWakeDistance && d <= MostStreamDistance); }

    ENGINE_FIELDS(LevelData, levelObjects, levelName, streamDistance, wakeDistance)
};

// A layout that cannot be read or built. The message names the file and, for a
// placed object, the entry index.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layout at a content path such as "Levels/Level 0". Null when no such file
// exists; throws LevelLoadError when the file is there but broken. A
// streamDistance outside LeastStreamDistance to MostStreamDistance is warned of
// (naming the file) and the default is used; a wakeDistance neither 0 nor from
// LeastWakeDistance to MostStreamDistance is warned of and 0 used.
std::shared_ptr<LevelData> LoadLevelDataFile(const std::string& contentPath);
// The layout as the text of its content file, entries in order, parameter text verbatim.
std::string WriteLevelData(const LevelData& data);

}  // namespace Tessarin::Tools::LevelEditor
