#include "game/leveldata/LevelData.h"

#include <fmt/format.h>

#include "engine/core/Resources.h"

namespace Tessarin::Tools::LevelEditor {

namespace {

// Layout files hold only plain values; the first problem stops the read.
class LayoutReadContext : public engine::ReadContext {
public:
    explicit LayoutReadContext(std::string file) : file(std::move(file)) {}
    void ReadReference(const nlohmann::json&, std::type_index, std::function<void(engine::Object*)>) override {
        Error("references are not allowed in a level layout");
    }
    void ReadAsset(const nlohmann::json&, std::type_index, std::function<void(std::shared_ptr<engine::Asset>)>) override {
        Error("assets are not allowed in a level layout");
    }
    void Error(const std::string& message) override {
        throw LevelLoadError(fmt::format("{}: {}: {}", file, Path(), message));
    }
    void PushField(const std::string& name) override { path.push_back(name); }
    void PopField() override { path.pop_back(); }

private:
    std::string Path() const {
        std::string out;
        for (const auto& p : path) out += (out.empty() || p.front() == '[' ? "" : ".") + p;
        return out.empty() ? "layout" : out;
    }
    std::string file;
    std::vector<std::string> path;
};

}  // namespace

std::shared_ptr<LevelData> ParseLevelData(const std::string& text, const std::string& fileName) {
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw LevelLoadError(fmt::format("{}: not valid JSON: {}", fileName, e.what()));
    }
    if (!json.is_object() || !json.contains("levelObjects"))
        throw LevelLoadError(fmt::format("{}: expected an object with a \"levelObjects\" array", fileName));
    auto data = std::make_shared<LevelData>();
    data->SetPath(fileName);
    LayoutReadContext ctx(fileName);
    engine::ReadFields(engine::FieldsOf<LevelData>(), data.get(), json, ctx, [](const std::string&) {});
    return data;
}

std::shared_ptr<LevelData> LoadLevelDataFile(const std::string& contentPath) {
    auto text = engine::Resources::ReadText(contentPath, ".json");
    if (!text) return nullptr;
    auto data = ParseLevelData(*text, contentPath + ".json");
    data->SetPath(contentPath);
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
    return engine::WriteFields(engine::FieldsOf<LevelData>(), &data, ctx).dump(2);
}

}  // namespace Tessarin::Tools::LevelEditor
