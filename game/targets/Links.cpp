#include "game/targets/Links.h"

#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Layers.h"

namespace Tessarin::Links {

namespace {
struct StandIns {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<const engine::Anchor*, std::string> texts;
    int money = 0;
    engine::Event<> levelStart, transitionStarted, transitionEnded;
};
StandIns& S() {
    static StandIns s;
    return s;
}
}  // namespace

int GetInt(const std::string& key, int fallback) {
    auto it = S().ints.find(key);
    return it == S().ints.end() ? fallback : it->second;
}
float GetFloat(const std::string& key, float fallback) {
    auto it = S().floats.find(key);
    return it == S().floats.end() ? fallback : it->second;
}
void SetInt(const std::string& key, int value) { S().ints[key] = value; }
void SetFloat(const std::string& key, float value) { S().floats[key] = value; }

void SetText(engine::Component* label, const std::string& text) {
    if (!label) throw engine::MissingReferenceError("text label is not set");
    S().texts[label->GetAnchor()] = text;
}
std::string GetText(const engine::Component* label) {
    if (!label) return {};
    auto it = S().texts.find(label->GetAnchor());
    return it == S().texts.end() ? std::string() : it->second;
}

void PlayFeedback(const std::string&) {}
void PlayParticles(engine::Component*) {}
void FireAnimatorTrigger(engine::GameObject&, const std::string&) {}

int Money() { return S().money; }
void SetMoney(int value) { S().money = value; }
void SaveMoney() { SetInt("Money", S().money); }
int InGameMoneyDrop() { return 10; }
float BombDamage(int level) { return 1.0f + static_cast<float>(level); }
float CardStat(int, int tier) { return 2.0f + static_cast<float>(tier); }

bool HasPlayer() { return false; }
engine::Vector3 PlayerPosition() { return {0, 0, -1000}; }
float PlayerRange() { return 8; }
float PlayerFireRate() { return 1.5f; }
std::vector<engine::Transform*> PlayerPlatforms() { return {}; }

engine::Event<>& OnLevelStart() { return S().levelStart; }
engine::Event<>& OnTransitionStarted() { return S().transitionStarted; }
engine::Event<>& OnTransitionEnded() { return S().transitionEnded; }

void SetColliderEnabled(engine::GameObject&, bool) {}
void SetKinematic(engine::GameObject&, bool) {}
void AddImpulse(engine::GameObject&, const engine::Vector3&) {}

std::vector<engine::GameObject*> BodiesIn(engine::GameObject&) { return {}; }

std::vector<engine::GameObject*> OverlapSphere(const engine::Vector3& centre, float radius, const std::string& layer) {
    std::vector<engine::GameObject*> out;
    int wanted = engine::Layers::NameToLayer(layer);
    auto& scene = engine::Runtime::Current().ActiveScene();
    for (engine::Transform* root : scene.Roots())
        root->GetGameObject().Walk([&](const engine::GameObject& go) {
            if (go.Layer() == wanted && glm::length(go.GetTransform().Position() - centre) <= radius)
                out.push_back(const_cast<engine::GameObject*>(&go));
            return true;
        }, false);
    return out;
}

void ResetForTests() {
    S().ints.clear();
    S().floats.clear();
    S().texts.clear();
    S().money = 0;
}

}  // namespace Tessarin::Links
