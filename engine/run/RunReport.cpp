#include "engine/run/RunReport.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace RunReport {
namespace {
std::function<void(nlohmann::json&)>& Hook() {
    static std::function<void(nlohmann::json&)> hook;
    return hook;
}
}  // namespace

void SetGameFields(std::function<void(nlohmann::json&)> fill) { Hook() = std::move(fill); }

nlohmann::json Build(const Runtime& runtime, double wallMs) {
    nlohmann::json j = nlohmann::json::object();
    if (Hook()) {
        try {
            Hook()(j);
        } catch (const std::exception& e) {
            Debug::LogError("run report: the game's fields failed: {}", e.what());
        }
    }
    j["frames"] = runtime.Time().frameCount;
    j["seconds"] = std::round(runtime.Time().time * 1000.0) / 1000.0;
    j["wallMs"] = std::round(wallMs * 10.0) / 10.0;
    return j;
}
}  // namespace RunReport

namespace AppPaths {
namespace {
std::string& Dir() {
    static std::string dir = ".";
    return dir;
}
}  // namespace
const std::string& DataDir() { return Dir(); }
void SetDataDir(std::string dir) { Dir() = std::move(dir); }
}  // namespace AppPaths

}  // namespace engine
