/*
 * Sends each message to a coloured stderr logger and to every live LogCapture. Captures register
 * themselves on construction and leave on destruction, so Write only walks a shared list of
 * pointers. The console level filters the logger alone. The queries on a capture scan its own
 * entries.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

// Holds plain pointers without owning them. LogCapture cannot be copied, so each address stays
// valid until its destructor removes it.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l = std::make_shared<spdlog::logger>("bombtrail", sink);
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // At this starting level Verbose, mapped to debug, stays off the console until
        // SetConsoleLevel lowers the threshold.
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose: return spdlog::level::debug;
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

namespace Debug {

void Write(LogLevel level, const std::string& message) {
    Logger().log(ToSpd(level), message);
    // The level is stored unfiltered, so a test can find a Verbose message that the console
    // dropped.
    for (LogCapture* c : Captures()) c->entries.push_back({level, message});
}

void SetConsoleLevel(LogLevel minimum) { Logger().set_level(ToSpd(minimum)); }

}  // namespace Debug

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
    auto& c = Captures();
    // Removal goes by address, so captures may end in a different order than they began.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(const std::string& fragment, LogLevel level) const {
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(const std::string& fragment) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const LogEntry& e) { return e.message.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

}  // namespace engine
