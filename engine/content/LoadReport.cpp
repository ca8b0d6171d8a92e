/*
 * Builds the messages for one content file from the place the reader has set: object, component
 * and a stack of field names. Errors are stored until the caller asks for them, while warnings go
 * straight to the log and do not make Failed() true.
 */
#include "engine/content/LoadReport.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// A file full of the same mistake would otherwise bury the first message.
constexpr size_t MaxErrors = 20;
}  // namespace

std::string LoadReport::Where() const {
    std::string where = file;
    std::string sep = ": ";
    if (!object.empty()) {
        where += sep + "object \"" + object + "\"";
        sep = ", ";
    }
    if (!component.empty()) {
        where += sep + "component " + component;
        sep = ", ";
    }
    if (!fields.empty()) {
        std::string path;
        // An index joins without a dot: "Items", "[2]", "Name" becomes "Items[2].Name".
        for (const auto& f : fields) path += (path.empty() || f.front() == '[') ? f : "." + f;
        where += sep + "field \"" + path + "\"";
    }
    return where;
}

void LoadReport::Error(const std::string& problem) {
    // The 21st error is replaced by this closing line and later ones are dropped, so the list
    // holds at most 21 entries.
    if (errors.size() == MaxErrors) errors.push_back(file + ": more errors follow");
    if (errors.size() > MaxErrors) return;
    errors.push_back(Where() + ": " + problem);
}

void LoadReport::Warning(const std::string& problem) { Debug::LogWarning(Where() + ": " + problem); }

std::string LoadReport::Message() const {
    std::string m;
    for (const auto& e : errors) m += (m.empty() ? "" : "\n") + e;
    return m;
}

}  // namespace engine
