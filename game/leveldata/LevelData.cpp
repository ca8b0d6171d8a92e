/*
 * Reads a level layout from its content file and turns one back into that file's JSON text.
 * Loading looks for the file, parses it, then repairs the two distances in place, so callers get
 * null, an exception or a layout with both distances in range.
 */
#include "game/leveldata/LevelData.h"

#include <fmt/format.h>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Tessarin::Tools::LevelEditor {

std::shared_ptr<LevelData> LoadLevelDataFile(const std::string& contentPath) {
    // Tested before loading so that a missing file gives null, while one that is there but fails
    // to load throws.
    if (!engine::Resources::Resolve(contentPath, ".json")) return nullptr;
    auto data = engine::Assets::Load<LevelData>(contentPath);
    if (!data) throw LevelLoadError(engine::Assets::LastError());
    // NaN fails this test too; a value of 20 is below the least, 40, and becomes 150.
    if (!LevelData::StreamDistanceFits(data->streamDistance)) {
        engine::Debug::LogWarning("{}.json: streamDistance {} must be from {} to {}; {} is used", contentPath,
                                  data->streamDistance, LevelData::LeastStreamDistance, LevelData::MostStreamDistance,
                                  LevelData::DefaultStreamDistance);
        data->streamDistance = LevelData::DefaultStreamDistance;
    }
    if (!LevelData::WakeDistanceFits(data->wakeDistance)) {
        engine::Debug::LogWarning("{}.json: wakeDistance {} must be 0 or from {} to {}; 0 is used", contentPath,
                                  data->wakeDistance, LevelData::LeastWakeDistance, LevelData::MostStreamDistance);
        data->wakeDistance = 0;
    }
    return data;
}

namespace {
class PlainWriteContext : public engine::WriteContext {
public:
    nlohmann::json WriteReference(const engine::Object*) override { return nullptr; }
    nlohmann::json WriteAsset(const engine::Asset*) override { return nullptr; }
};
}  // namespace

std::string WriteLevelData(const LevelData& data) {
    PlainWriteContext ctx;
    nlohmann::json file{{"type", "LevelData"}, {"fields", engine::WriteFields(engine::FieldsOf<LevelData>(), &data, ctx)}};
    // nlohmann::json sorts object keys, so "fields" comes before "type"; dump throws on text that
    // is not valid UTF-8.
    return file.dump(2);
}

}  // namespace Tessarin::Tools::LevelEditor
