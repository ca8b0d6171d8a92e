/*
 * Builds the objects the core-manager tests run on, in code instead of from a scene file.
 * BuildCoreManagers creates the service objects, then the HUD through BuildHud, then the effects,
 * the data and the level manager, and hands back pointers to the last four. Objects whose managers
 * depend on references or children are assembled inactive and switched on last, so creation order
 * and activation order both matter here.
 */
#pragma once
#include "engine/core/Runtime.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/FeedbackTarget.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/SDK.h"
#include "game/core/UIManager.h"
#include "game/extensions/FPSDisplay.h"

namespace GameTest {

// Counts the plays of the feedback player it sits beside.
class PlayCounter : public engine::Component, public engine::IFeedbackTarget {
public:
    int plays = 0;
    void PlayFeedback() override { ++plays; }
};

// Borrowed pointers to components that live on the scene's objects; they are usable only as long
// as those objects exist.
struct CoreManagers {
    Tessarin::Main::UIManager* ui = nullptr;
    Tessarin::Main::FXManager* fx = nullptr;
    Tessarin::Main::GameData* data = nullptr;
    Tessarin::Main::LevelManager* levels = nullptr;
};

// The RectTransform goes on first, so the widget a caller adds to the returned object already has
// one beside it.
inline engine::GameObject& HudElement(engine::Scene& s, const char* name, engine::Transform& parent) {
    auto& go = s.CreateObject(name, &parent);
    go.AddComponent<engine::RectTransform>();
    return go;
}

// The HUD: a canvas with the labels, the settings toggles and panels, and the manager.
inline Tessarin::Main::UIManager& BuildHud(engine::Scene& s) {
    auto& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    // Inactive while it is being filled: the manager is added before its labels and toggles exist,
    // and must not start with null references. SetActive(true) at the end lets it start with the
    // fields set below.
    canvas.SetActive(false);
    engine::Transform& c = canvas.GetTransform();
    auto& ui = canvas.AddComponent<Tessarin::Main::UIManager>();
    ui.levelText = &HudElement(s, "LevelText", c).AddComponent<engine::Text>();
    ui.moneyText = &HudElement(s, "MoneyText", c).AddComponent<engine::Text>();
    ui.errorText = &HudElement(s, "ErrorText", c).AddComponent<engine::Text>();
    ui.upgradeButtonParent = &HudElement(s, "UpgradeButtons", c);
    auto& panel = HudElement(s, "FPSPanel", c);
    // The counter display and the text it writes to share the panel's object, so hiding the panel
    // hides both.
    panel.AddComponent<Tessarin::Extentions::FPSDisplay>().fpsText = &panel.AddComponent<engine::Text>();
    ui.fpsPanel = &panel;
    ui.soundToggle = &HudElement(s, "Sound", c).AddComponent<engine::Toggle>();
    ui.vibrationToggle = &HudElement(s, "Vibration", c).AddComponent<engine::Toggle>();
    ui.fpsToggle = &HudElement(s, "FPS", c).AddComponent<engine::Toggle>();
    ui.applyArea = &HudElement(s, "ApplyArea", c);
    // Starts hidden, which lets a test detect the moment the manager shows it.
    ui.applyArea->SetActive(false);
    canvas.SetActive(true);
    return ui;
}

// The core managers of the game scene, built headless in code in the scene's
// order: the HUD registers before the data; the feedback players exist before
// the registry wakes and collects them.
inline CoreManagers BuildCoreManagers(engine::Scene& s) {
    CoreManagers m;
    s.CreateObject("SDK").AddComponent<Tessarin::Main::SDK>();
    s.CreateObject("Debugger").AddComponent<Tessarin::Main::Debugger>();
    m.ui = &BuildHud(s);
    auto& fxObject = s.CreateObject("FXManager");
    fxObject.SetActive(false);
    m.fx = &fxObject.AddComponent<Tessarin::Main::FXManager>();
    for (const char* name : {"OnStart", "OnWin", "OnLose", "OnHit", "OnHitHard", "Light"}) {
        auto& go = s.CreateObject(name, &fxObject.GetTransform());
        auto& player = go.AddComponent<engine::FeedbackPlayer>();
        // One step with no delay, aimed at the counter on the same object: each Play of this
        // player adds one to plays at once, which is what the fixture's Plays() reads by name.
        player.steps.push_back({engine::FeedbackKind::Play, 0, &go.AddComponent<PlayCounter>()});
    }
    fxObject.SetActive(true);
    m.data = &s.CreateObject("GameData").AddComponent<Tessarin::Main::GameData>();
    m.levels = &s.CreateObject("LevelManager").AddComponent<Tessarin::Main::LevelManager>();
    return m;
}

}  // namespace GameTest
