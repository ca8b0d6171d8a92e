/*
 * Converts plain records to JSON text and back by their declared fields, for text that does not
 * come from a content file of its own. Writing goes through RecordWriter. Reading parses the text,
 * fills the record through RecordReader, runs the caller's optional check and then either throws
 * RecordError with the first error or logs the warnings. Place objects form a shared stack that
 * tells those warnings where the text came from.
 */
#include "engine/content/Records.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/JsonText.h"
#include "engine/core/Log.h"

namespace engine::Records {

namespace {

// One stack for the whole process, without a lock. PlaceText uses the innermost entry.
std::vector<std::string>& Places() {
    static std::vector<std::string> places;
    return places;
}

// "Levels/Level 0.json: entry 3 (\"Crate\"): " for warnings, or nothing.
std::string PlaceText() { return Places().empty() ? "" : Places().back() + ": "; }

// Records hold plain values; assets are named by content path.
class RecordWriter : public WriteContext {
public:
    nlohmann::json WriteReference(const Object*) override { return nullptr; }
    nlohmann::json WriteAsset(const Asset* asset) override {
        // An asset without a content path has no name to write, so it becomes null just as a
        // missing one does.
        if (!asset || asset->Path().empty()) return nullptr;
        return asset->Path();
    }
};

// Collects problems instead of throwing, so reading can go on after an error; OverwriteInPlace
// throws afterwards.
class RecordReader : public ReadContext {
public:
    std::vector<std::string> fields;
    std::string firstError;

    void ReadReference(const nlohmann::json&, std::type_index, std::function<void(Object*)>) override {
        Error("scene objects cannot be named in parameter text");
    }
    void ReadAsset(const nlohmann::json& value, std::type_index, std::function<void(std::shared_ptr<Asset>)> assign) override {
        if (!value.is_string()) {
            Error("expected a content path or null");
            return;
        }
        auto asset = Assets::LoadAsset(value.get<std::string>());
        if (!asset) Error(Assets::LastError());
        else assign(std::move(asset));
    }
    void ReadAssetOf(const nlohmann::json& value, std::type_index wanted, bool (*fits)(const Asset*),
                     std::function<void(std::shared_ptr<Asset>)> assign) override {
        // Capturing by reference works because ReadAsset calls the lambda before it returns and
        // does not store it.
        ReadAsset(value, wanted, [&](std::shared_ptr<Asset> a) {
            if (fits(a.get())) assign(std::move(a));
            else Error("\"" + a->Path() + "\" is not a " + TypeName(wanted));
        });
    }
    void Error(const std::string& message) override {
        // Later errors are dropped, so the exception names the first problem met.
        if (firstError.empty()) firstError = Placed(message);
    }
    void Warning(const std::string& message) override { warnings.push_back("parameter text: " + Placed(message)); }
    std::vector<std::string> warnings;

private:
    std::string Placed(const std::string& message) const {
        std::string path;
        // "Drops", "[1]", "Item" becomes "Drops[1].Item".
        for (const auto& f : fields) path += (path.empty() || f.front() == '[') ? f : "." + f;
        return path.empty() ? message : "member \"" + path + "\": " + message;
    }

public:
    void PushField(const std::string& name) override { fields.push_back(name); }
    void PopField() override { fields.pop_back(); }
};

}  // namespace

// Pushes on construction and pops on destruction, so Place objects must end in the reverse order
// of their creation, as scoped locals do.
Place::Place(std::string where) { Places().push_back(std::move(where)); }
Place::~Place() { Places().pop_back(); }

nlohmann::json ToJson(const std::vector<FieldInfo>& fields, const void* record) {
    RecordWriter writer;
    return WriteFields(fields, record, writer);
}

std::string Write(const std::vector<FieldInfo>& fields, const void* record) { return ToJson(fields, record).dump(4); }

// The record is written directly, not through a copy, so it may already hold some new values when
// this throws.
void OverwriteInPlace(const std::vector<FieldInfo>& fields, void* record, std::string_view text, CheckFn check) {
    // Empty text leaves the record as it is. Text of spaces alone goes on to the parser and
    // throws, with byte 0 in the message.
    if (text.empty()) return;
    JsonProblem problem;
    auto json = ParseJson(text, problem);
    if (!json)
        throw RecordError("parameter text is not valid JSON (at byte " + std::to_string(problem.byte) +
                          "): " + problem.Text());
    if (!json->is_object()) throw RecordError("parameter text must be a JSON object, not " + std::string(json->type_name()));
    RecordReader reader;
    // The empty callback lets unknown members at this level pass without a warning.
    ReadFields(fields, record, *json, reader, [](const std::string&) {});
    // The check runs after a clean read, so it does not see a half-read record. It can report
    // through the reader, which is why firstError is tested again below.
    if (reader.firstError.empty() && check) check(record, reader);
    if (!reader.firstError.empty()) throw RecordError("parameter text: " + reader.firstError);
    // Reached on success alone: when an error is thrown, the gathered warnings are not logged.
    for (const auto& w : reader.warnings) Debug::LogWarning("{}{}", PlaceText(), w);
}

}  // namespace engine::Records
