#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One line of a debug console page: a button, an integer field or a switch,
// each reading and writing the game through its callbacks.
struct DebugOption {
    enum class Kind { Action, Int, Bool };
    Kind kind = Kind::Action;
    std::string label;
    std::function<void()> action;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
};

class DebugPage {
public:
    explicit DebugPage(std::string name) : name(std::move(name)) {}
    const std::string& Name() const { return name; }
    const std::vector<DebugOption>& Options() const { return options; }
    DebugPage& AddAction(std::string label, std::function<void()> action);
    DebugPage& AddInt(std::string label, std::function<int()> get, std::function<void(int)> set);
    DebugPage& AddBool(std::string label, std::function<bool()> get, std::function<void(bool)> set);
    void Clear() { options.clear(); }

private:
    std::string name;
    std::vector<DebugOption> options;
};

// The pages the in-game debug console shows. The game adds its page; the
// console can be switched off as a whole (remote configuration does that).
namespace DebugConsolePages {
// The page of that name, made on first use.
DebugPage& Page(const std::string& name);
void Remove(const std::string& name);
const std::vector<std::unique_ptr<DebugPage>>& All();
bool Enabled();
void SetEnabled(bool enabled);
bool FrameTimeOverlay();
void SetFrameTimeOverlay(bool shown);
}  // namespace DebugConsolePages

}  // namespace engine
