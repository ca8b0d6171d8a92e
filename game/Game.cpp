/*
 * Connects the game's classes to the engine, so that content files can refer to them by type and
 * the runtime has scenes to load. RegisterGame is the full setup: engine components first, then
 * RegisterGameTypes, then four scenes. The types go through static calls and belong to no runtime,
 * while the scenes are put on the runtime passed in. A second runtime therefore needs its own
 * RegisterGame call to get its scenes, even though the types are known by then.
 */
#include "game/Game.h"

#include "engine/Engine.h"
#include "engine/content/AssetTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelEndScreen.h"
#include "game/core/LevelManager.h"
#include "game/core/SDK.h"
#include "game/core/SettingsButton.h"
#include "game/core/TapToPlay.h"
#include "game/core/LevelTitle.h"
#include "game/player/SwipeHint.h"
#include "game/core/UIManager.h"
#include "engine/content/AssetDatabase.h"
#include "game/extensions/FPSDisplay.h"
#include "game/extensions/InfoBox.h"
#include "game/leveldata/LevelEditor.h"
#include "game/leveldata/LevelObjectAttributes.h"
#include "game/leveldata/MadeWithLevel.h"
#include "game/leveldata/PrefabPainterSetting.h"
#include "game/cards/ApplyCardsButton.h"
#include "game/cards/CardController.h"
#include "game/cards/CardData.h"
#include "game/cards/Draggable.h"
#include "game/cards/SnapArea.h"
#include "game/cards/SnapPlane.h"
#include "game/cards/PickableCard.h"
#include "game/cards/PlatformController.h"
#include "game/cards/ProgressBarController.h"
#include "game/cards/StarFill.h"
#include "game/cards/TagController.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/cards/TutorialManager.h"
#include "game/cards/TutorialSM.h"
#include "game/gates/MultiplierGate.h"
#include "game/player/CrowdController.h"
#include "game/player/CrowdControls.h"
#include "game/player/GroundSide.h"
#include "game/player/PillarGenerator.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/SpeedModifier.h"
#include "game/targets/ObstacleController.h"
#include "game/states/StateMachine.h"
#include "game/statedemo/CubeStateMachine.h"
#include "game/autoplay/TapToStart.h"
#include "game/bombs/BombController.h"
#include "game/bombs/BombStackController.h"
#include "game/targets/ContainerController.h"
#include "game/targets/EnemyController.h"
#include "game/targets/FinishCapsule.h"
#include "game/targets/FinishSlot.h"
#include "game/targets/FinishSlotMultiplier.h"
#include "game/targets/HighScoreHandler.h"
#include "game/targets/TargetHolder.h"
#include "game/meta/PlatformCardUpgrade.h"
#include "game/meta/UpgradeButton.h"
#include "game/meta/UpgradeData.h"
#include "game/meta/Handle.h"
#include "game/meta/SpinWheel.h"

namespace Tessarin {

// Takes no runtime, so code that needs only the types can call it without setting up scenes. The
// list is kept by hand: a new class needs its header above and a line here, in the registry that
// fits its kind, before content can use it.
void RegisterGameTypes() {
    using engine::ComponentRegistry;
    // The four data types go to AssetTypes because they are not components on a scene object. An
    // UpgradeData, for one, can be built as an ordinary local value.
    engine::AssetTypes::Register<Tools::LevelEditor::LevelData>();
    engine::AssetTypes::Register<CardData>();
    engine::AssetTypes::Register<Tools::UpgradeSystem::UpgradeData>();
    engine::AssetTypes::Register<Tools::LevelEditor::PrefabPainterSetting>();
    ComponentRegistry::Register<Main::GameData>();
    // The built-in player depends on this one: PlayLevelToItsEnd throws NothingToWin after the
    // first frame if CORE::LEVELMANAGER is empty.
    ComponentRegistry::Register<Main::LevelManager>();
    ComponentRegistry::Register<Main::UIManager>();
    ComponentRegistry::Register<Main::FXManager>();
    ComponentRegistry::Register<Main::SDK>();
    ComponentRegistry::Register<Main::SettingsButton>();
    ComponentRegistry::Register<Main::TapToPlay>();
    ComponentRegistry::Register<Main::LevelTitle>();
    ComponentRegistry::Register<Tools::Player::SwipeHint>();
    ComponentRegistry::Register<Main::LevelEndScreen>();
    ComponentRegistry::Register<Tools::SpinWheel::SpinWheel>();
    ComponentRegistry::Register<Tools::SpinWheel::Handle>();
    ComponentRegistry::Register<Main::Debugger>();
    ComponentRegistry::Register<Tools::States::StateMachine>();
    ComponentRegistry::Register<Tools::LevelEditor::LevelEditor>();
    ComponentRegistry::Register<Tools::LevelEditor::LevelObjectAttributes>();
    ComponentRegistry::Register<Tools::LevelEditor::MadeWithLevel>();
    ComponentRegistry::Register<Tools::Player::PlayerController>();
    ComponentRegistry::Register<Tools::Player::PlayerMovementController>();
    ComponentRegistry::Register<SpeedModifier>();
    ComponentRegistry::Register<GroundSide>();
    ComponentRegistry::Register<PillarGenerator>();
    ComponentRegistry::Register<ObstacleController>();
    ComponentRegistry::Register<TransitionPhaseController>();
    ComponentRegistry::Register<TutorialManager>();
    ComponentRegistry::Register<TutorialSM>();
    ComponentRegistry::Register<ProgressBarController>();
    ComponentRegistry::Register<TagController>();
    ComponentRegistry::Register<PickableCard>();
    ComponentRegistry::Register<StarFill>();
    // Easily confused with PickableCard: a CardController is the slot, looked up among a
    // platform's children, and a PickableCard is the card that comes to lie on it.
    ComponentRegistry::Register<CardController>();
    ComponentRegistry::Register<PlatformController>();
    ComponentRegistry::Register<Draggable>();
    ComponentRegistry::Register<SnapArea>();
    ComponentRegistry::Register<SnapPlane>();
    ComponentRegistry::Register<ApplyCardsButton>();
    ComponentRegistry::Register<Extentions::InfoBox>();
    ComponentRegistry::Register<Extentions::FPSDisplay>();
    // The built-in player steers by the containers this holds. With no instance it starts from the
    // middle line, x = 0, and only gates and obstacles move it off.
    ComponentRegistry::Register<TargetHolder>();
    ComponentRegistry::Register<ContainerController>();
    ComponentRegistry::Register<EnemyController>();
    ComponentRegistry::Register<FinishCapsule>();
    ComponentRegistry::Register<FinishSlot>();
    ComponentRegistry::Register<FinishSlotMultiplier>();
    ComponentRegistry::Register<HighScoreHandler>();
    ComponentRegistry::Register<BombController>();
    // The front bomb of this stack sets the damage by which the built-in player weighs cards. With
    // no stack, or an empty one, it reckons with 10.
    ComponentRegistry::Register<BombStackController>();
    // The class lives in Gameplay::Gate; the short name works because it is also visible in
    // Tessarin.
    ComponentRegistry::Register<MultiplierGate>();
    ComponentRegistry::Register<TapToStart>();
    ComponentRegistry::Register<Tools::Player::CrowdController>();
    ComponentRegistry::Register<Tools::Player::CrowdControls>();
    ComponentRegistry::Register<CubeStateMachine>();
    ComponentRegistry::Register<Tools::UpgradeSystem::UpgradeButton>();
    ComponentRegistry::Register<Tools::UpgradeSystem::PlatformCardUpgrade>();
}

// Call it before loading any of these scenes. The runtime is used only during the call and no
// reference to it is kept here.
void RegisterGame(engine::Runtime& runtime) {
    // The game's content names engine components too (renderers, colliders...).
    engine::RegisterEngineComponents();
    // Stays ahead of the scene lines, so that both engine and game types are known before a scene
    // file is handed over.
    RegisterGameTypes();
    // Each scene gets a number, a name and a content path, here 1, "Game" and "Scenes/Game".
    // Numbering starts at 1; this function assigns no scene 0.
    runtime.RegisterScene(1, "Game", engine::Assets::SceneFile("Scenes/Game"));
    // The runner's own track: steering, speed pads and obstacles on one long stretch.
    runtime.RegisterScene(2, "Runner", engine::Assets::SceneFile("Scenes/Runner"));
    // Samples: a steerable crowd, and a cube driven by a state machine.
    runtime.RegisterScene(3, "Crowd", engine::Assets::SceneFile("Scenes/Crowd"));
    // The name repeats the last part of the path, as for the other three. A further scene needs a
    // number and name not used above.
    runtime.RegisterScene(4, "StateDemo", engine::Assets::SceneFile("Scenes/StateDemo"));
}

}  // namespace Tessarin
