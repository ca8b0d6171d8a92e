#pragma once
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Verbose, Info, Warning, Error };

// The debug log: plain messages, warnings and errors through one spdlog sink.
namespace Debug {
void Write(LogLevel level, const std::string& message);
inline void Log(const std::string& m) { Write(LogLevel::Info, m); }
inline void LogWarning(const std::string& m) { Write(LogLevel::Warning, m); }
inline void LogError(const std::string& m) { Write(LogLevel::Error, m); }
inline void LogVerbose(const std::string& m) { Write(LogLevel::Verbose, m); }
template <class... A>
void Log(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void LogWarning(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void LogError(fmt::format_string<A...> f, A&&... a) { Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...)); }
// Quiet the console (tests, headless runs); captures still see everything.
void SetConsoleLevel(LogLevel minimum);
}  // namespace Debug

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Records every log message while it exists (tests read what the game said).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    bool Contains(const std::string& fragment, LogLevel level) const;
    bool Contains(const std::string& fragment) const;
    size_t Count(LogLevel level) const;
    void Clear() { entries.clear(); }

private:
    friend void Debug::Write(LogLevel, const std::string&);
    std::vector<LogEntry> entries;
};

}  // namespace engine
