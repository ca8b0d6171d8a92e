/*
 * Builds pages of debug options and holds them, with the console's two switches, in one
 * function-local static. Page() finds or creates a page, and the Add functions append one option
 * each and return the same page, so a whole page can be filled in one chained expression. Each Add
 * function fills only the callbacks that belong to its kind, so a reader has to check `kind`
 * before calling one.
 */
#include "engine/debug/DebugPages.h"

#include <algorithm>

namespace engine {

DebugPage& DebugPage::AddAction(std::string label, std::function<void()> action) {
    DebugOption o;
    o.kind = DebugOption::Kind::Action;
    o.label = std::move(label);
    o.action = std::move(action);
    options.push_back(std::move(o));
    return *this;
}

DebugPage& DebugPage::AddInt(std::string label, std::function<int()> get, std::function<void(int)> set) {
    DebugOption o;
    o.kind = DebugOption::Kind::Int;
    o.label = std::move(label);
    o.getInt = std::move(get);
    o.setInt = std::move(set);
    options.push_back(std::move(o));
    return *this;
}

DebugPage& DebugPage::AddBool(std::string label, std::function<bool()> get, std::function<void(bool)> set) {
    DebugOption o;
    o.kind = DebugOption::Kind::Bool;
    o.label = std::move(label);
    o.getBool = std::move(get);
    o.setBool = std::move(set);
    options.push_back(std::move(o));
    return *this;
}

namespace DebugConsolePages {
namespace {
struct State {
    std::vector<std::unique_ptr<DebugPage>> pages;
    bool enabled = true;
    bool overlay = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

// Names are compared one by one. Pages sit behind unique_ptr, so a returned reference survives
// growth of the vector and ends only when that page is removed.
DebugPage& Page(const std::string& name) {
    for (auto& p : S().pages)
        if (p->Name() == name) return *p;
    S().pages.push_back(std::make_unique<DebugPage>(name));
    return *S().pages.back();
}

// Destroys the page, so references obtained from Page() dangle afterwards. An unknown name changes
// nothing.
void Remove(const std::string& name) {
    auto& v = S().pages;
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p->Name() == name; }), v.end());
}

const std::vector<std::unique_ptr<DebugPage>>& All() { return S().pages; }
bool Enabled() { return S().enabled; }
void SetEnabled(bool enabled) { S().enabled = enabled; }
bool FrameTimeOverlay() { return S().overlay; }
void SetFrameTimeOverlay(bool shown) { S().overlay = shown; }
}  // namespace DebugConsolePages

}  // namespace engine
