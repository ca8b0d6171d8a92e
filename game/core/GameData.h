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
    // The money and level counter the game accepts, stored or set. Anything
    // outside is clamped with a warning (money earned past the top just stops
    // there), and every sum the game makes of them (a reward, a bonus, the next
    // level) stays far from the 32-bit limit.
    static constexpr int32_t MaxMoney = 999'999'999;
    static constexpr int32_t MaxLevelCounter = 999'999;
    // v clamped into 0..MaxMoney (0..MaxLevelCounter), with a warning naming `what` when it was outside.
    static int32_t ClampMoney(int64_t v, const char* what);
    static int32_t ClampLevelCounter(int64_t v, const char* what);
    // A money amount computed in floating point (income times a base, a
    // wheel's bonus), rounded half to even and kept within ±MaxMoney.
    static int32_t MoneyAmount(float amount);
    // `money` changed by `change` (earned, or paid when negative), stopping at
    // MaxMoney: a sum of money never wraps, however large its parts. Below 0 is
    // left to ClampMoney to warn of. Every sum of money is made here.
    static int64_t MoneySum(int64_t money, int64_t change);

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
    // A gate's number is divided by these before it changes the fire rate or range.
    void CheckFields(engine::FieldCheck& check) {
        check.Above("GateFireRateDivideValue", GateFireRateDivideValue, 0.0f, 1.0f);
        check.Above("GateFireRangeDivideValue", GateFireRangeDivideValue, 0.0f, 1.0f);
    }

    void Awake() override;
    void Update() override;

    GameStates GameState() const { return gameState; }
    void SetGameState(GameStates state);

    int LastLevel() const;
    void SetLastLevel(int64_t value);

    int Money() const { return money; }
    void SetMoney(int64_t value);
    // The money changed by `change` (see MoneySum), stored (as SetMoney does) and shown.
    void AddMoney(int64_t change);
    int totalMoneyFromLevel() const { return money - initMoney; }
    // A bomb's damage at its model level; throws std::out_of_range past the table.
    float BombDamage(int level) const;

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
    // Throws std::invalid_argument on a piece that is not a 32-bit integer.
    std::vector<int> RemoteListExample() const;

    void SetInitials();
    void SaveMoney();
    void SaveMoneyWithBonus(float bonus);
    // The money on top that a multiplier makes of the level's earnings: their
    // product, truncated toward zero (1.5 of 15 is 22).
    int32_t LevelBonus(float multiplier) const;
    void SetSpeedScroll();
};

// "1*2*3" -> {1, 2, 3}; every piece between separators must be a 32-bit decimal integer
// (throws std::invalid_argument naming the piece).
std::vector<int> ParseStarList(const std::string& text);

}  // namespace Tessarin::Main
