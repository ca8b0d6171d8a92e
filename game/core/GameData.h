#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/cards/ByCardKind.h"
#include "game/cards/CardData.h"
#include "game/core/GameStates.h"

namespace Tessarin::Main {

// The game state, the money, the persisted player settings, the tuning tables
// the gameplay shares and the remote-configuration reads. Every settings read
// goes to the store and every write is immediate: nothing is cached.
class GameData : public engine::Component {
public:
    bool DynamicGameSpeed = false;
    int32_t money = 0;
    int32_t initMoney = 0;
    engine::Ref<engine::GameObject> playerCamera;
    GameStates gameState = GameStates::PreGame;
    ByCardKind<CardData> CardDatas;
    ByCardKind<engine::Material> CardBgMaterials;
    std::vector<float> BombDamages;
    float GateFireRateDivideValue = 1;
    float GateFireRangeDivideValue = 1;
    int32_t MoneyValuePerLevel = 20;
    int32_t InGameMoneyDrop = 10;
    int32_t EndGameMoneyDrop = 20;

    ENGINE_FIELDS(GameData, DynamicGameSpeed, playerCamera, gameState, CardDatas, CardBgMaterials, BombDamages,
                  GateFireRateDivideValue, GateFireRangeDivideValue, MoneyValuePerLevel, InGameMoneyDrop,
                  EndGameMoneyDrop)

    void Awake() override;
    void Update() override;

    GameStates GameState() const { return gameState; }
    void SetGameState(GameStates state);

    int LastLevel() const;
    void SetLastLevel(int value);

    int Money() const { return money; }
    void SetMoney(int value);
    int totalMoneyFromLevel() const { return money - initMoney; }

    float GameSpeed() const;
    void SetGameSpeed(float value);

    bool TutorialFinished() const;
    void SetTutorialFinished(bool value);
    bool Sound() const;
    void SetSound(bool value);
    bool Vibration() const;
    void SetVibration(bool value);
    bool FPS() const;
    void SetFPS(bool value);

    bool Debugger() const;
    bool RemoteBoolExample() const;
    std::string RemoteStringExample() const;
    // Throws std::invalid_argument / std::out_of_range on a piece that is not a 32-bit integer.
    std::vector<int> RemoteListExample() const;

    void SetInitials();
    void SaveMoney();
    void SaveMoneyWithBonus(float bonus);
    void SetSpeedScroll();
};

// "1*2*3" -> {1, 2, 3}; every piece between separators must be a decimal integer.
std::vector<int> ParseStarList(const std::string& text);

}  // namespace Tessarin::Main
