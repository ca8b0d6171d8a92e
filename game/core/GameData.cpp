/*
 * Keeps the wallet in memory, writes each change of it to the store, and applies sound, vibration
 * and game speed as soon as they are set. Awake registers the component in CORE::DATA, applies the
 * stored settings and brings the stored level counter and money into range, so money is meaningful
 * only after it. A change of money runs through MoneySum and ClampMoney, then to the store, then
 * to the UI if the scene is running. SetInitials marks the amount from which LevelBonus and the
 * level's earnings are counted.
 */
#include "game/core/GameData.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/core/CORE.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"

namespace Tessarin::Main {

namespace {
constexpr float baseFixedStep = 0.02f;
// Only a stored 1 reads as on. The fallback covers a key with no stored value, so Sound and
// Vibration begin on, FPS and TutorialFinished off.
bool StoredFlag(const char* key, int fallback) { return Services::GetInt(key, fallback) == 1; }
void StoreFlag(const char* key, bool value) { Services::SetInt(key, value ? 1 : 0); }

// Both the haptics' switch and their amplitude follow the setting: a launch with vibration off turned the
// switch off, so turning vibration on must turn it on again at once, not at the next start.
void ApplyVibration(bool on) {
    Services::SetHapticsEnabled(on);
    Services::SetHapticsAmplitude(on ? 1.0f : 0.0f);
}

int32_t ClampWithWarning(int64_t v, int32_t hi, const char* what) {
    int64_t clamped = std::clamp<int64_t>(v, 0, hi);
    if (clamped != v) engine::Debug::LogWarning("{} {} is outside 0..{}; using {}", what, v, hi, clamped);
    return static_cast<int32_t>(clamped);
}
}  // namespace

int32_t GameData::ClampMoney(int64_t v, const char* what) { return ClampWithWarning(v, MaxMoney, what); }
int32_t GameData::ClampLevelCounter(int64_t v, const char* what) { return ClampWithWarning(v, MaxLevelCounter, what); }

int32_t GameData::MoneyAmount(float amount) {
    // NaN has to be caught before the clamp: it compares false with both bounds, would pass
    // through unchanged, and its cast to an integer is undefined.
    if (std::isnan(amount)) {
        engine::Debug::LogWarning("a money amount is not a number; using 0");
        return 0;
    }
    // Rounded in double: the float nearest MaxMoney is already past it.
    double rounded = std::nearbyint(static_cast<double>(amount));
    return static_cast<int32_t>(std::clamp<double>(rounded, -MaxMoney, MaxMoney));
}

int64_t GameData::MoneySum(int64_t money, int64_t change) {
    int64_t sum = 0;
    // A sum overflows only when both parts have the same sign, so the sign of change tells which
    // end was passed. The cap below then applies: 999,999,990 plus 20 gives 999,999,999.
    if (__builtin_add_overflow(money, change, &sum)) sum = change > 0 ? INT64_MAX : INT64_MIN;
    return std::min<int64_t>(sum, MaxMoney);
}

void GameData::Awake() {
    CORE::DATA = this;
    Services::SetDebugConsole(Debugger());
    Services::SetMasterVolume(Sound() ? 1.0f : 0.0f);
    ApplyVibration(Vibration());
    // A counter out of range is put right once, here, so later reads need no warning.
    int level = LastLevel();
    // LastLevel() is already in range, so a difference from the raw 64-bit value means the stored
    // one was not: 1,000,005 is written back as 999,999.
    if (Services::GetInt64("LastLevel", 0) != level) SetLastLevel(level);
    SetMoney(Services::GetIntInRange("Money", 0, 0, MaxMoney));
}

void GameData::Update() { SetSpeedScroll(); }

void GameData::SetGameState(GameStates state) {
    gameState = state;
    int level = LastLevel() + 1;
    switch (state) {
        case GameStates::Tutorial:
        case GameStates::OnGame: Services::ReportLevelStarted(level); break;
        case GameStates::Win: Services::ReportLevelCompleted(level); break;
        case GameStates::Fail: Services::ReportLevelFailed(level); break;
        case GameStates::PreGame: break;
    }
}

int GameData::LastLevel() const { return Services::GetIntInRange("LastLevel", 0, 0, MaxLevelCounter); }
void GameData::SetLastLevel(int64_t value) { Services::SetInt("LastLevel", ClampLevelCounter(value, "LastLevel")); }

// Adding 0 through MoneySum cuts a too large value silently, which leaves ClampMoney to warn only
// about a negative one: paying 30 out of 20 ends at 0 with a warning.
void GameData::SetMoney(int64_t value) {
    // Earning past the top is no fault: the wallet is simply full.
    money = ClampMoney(MoneySum(value, 0), "Money");
    SaveMoney();
    if (!GetScene().IsRunning()) return;
    if (UIManager* ui = CORE::UI.Get()) ui->SetMoneyText(std::to_string(money));
}

void GameData::AddMoney(int64_t change) { SetMoney(MoneySum(money, change)); }

float GameData::BombDamage(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= BombDamages.size())
        throw std::out_of_range("GameData.BombDamages has no entry for bomb level " + std::to_string(level));
    return BombDamages[static_cast<size_t>(level)];
}

float GameData::GameSpeed() const { return engine::Time::TimeScale(); }
void GameData::SetGameSpeed(float value) {
    engine::Time::SetTimeScale(value);
    engine::Time::SetFixedDeltaTime(value * baseFixedStep);
}

bool GameData::TutorialFinished() const { return StoredFlag("TutorialFinished", 0); }
void GameData::SetTutorialFinished(bool value) { StoreFlag("TutorialFinished", value); }

bool GameData::Sound() const { return StoredFlag("Sound", 1); }
void GameData::SetSound(bool value) {
    StoreFlag("Sound", value);
    Services::SetMasterVolume(value ? 1.0f : 0.0f);
}

bool GameData::Vibration() const { return StoredFlag("Vibration", 1); }
void GameData::SetVibration(bool value) {
    StoreFlag("Vibration", value);
    ApplyVibration(value);
}

bool GameData::FPS() const { return StoredFlag("FPS", 0); }
void GameData::SetFPS(bool value) { StoreFlag("FPS", value); }

bool GameData::Debugger() const { return Services::RemoteBool("Debugger", false); }
bool GameData::RemoteBoolExample() const { return Services::RemoteBool("RemoteBoolExample", false); }
std::string GameData::RemoteStringExample() const {
    return Services::RemoteString("RemoteStringExample", "Text from remote");
}
std::vector<int> GameData::RemoteListExample() const {
    return ParseStarList(Services::RemoteString("RemoteListExample", "1*2*3*3*4"));
}

void GameData::SetInitials() { initMoney = money; }
void GameData::SaveMoney() { Services::SetInt("Money", money); }

// Truncating first leaves MoneyAmount no fraction to round up: earnings of 5 times 1.5 are 7.5,
// which gives 7, where rounding half to even would give 8.
int32_t GameData::LevelBonus(float multiplier) const {
    // Single precision on purpose: the wheel's multipliers are floats.
    return MoneyAmount(std::trunc(static_cast<float>(money - initMoney) * multiplier));
}

// Writes the store only and leaves money as it is, so a second call starts from the same amount
// instead of adding bonus to bonus. With money 120, initMoney 100 and a bonus of 2, LevelBonus is
// 40 and 160 is stored; the next Awake reads it.
void GameData::SaveMoneyWithBonus(float bonus) {
    Services::SetInt("Money", ClampMoney(MoneySum(money, LevelBonus(bonus)), "Money with the bonus"));
}

void GameData::SetSpeedScroll() {
    if (!DynamicGameSpeed) return;
    if (Services::MiddleMouseDown()) SetGameSpeed(1);
    float delta = Services::ScrollDeltaY();
    if (delta == 0) return;
    float t = GameSpeed() + (delta > 0 ? 0.25f : -0.25f);
    SetGameSpeed(engine::Clamp(t, 0, 5));
}

// Each piece must be consumed to its last character, so "3x" throws, and so does an empty piece:
// "", "1**2" and "1*" are all refused. The last piece is added before the loop ends.
std::vector<int> ParseStarList(const std::string& text) {
    std::vector<int> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('*', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int value = 0;
        auto [stop, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value, 10);
        if (ec != std::errc() || stop != piece.data() + piece.size())
            throw std::invalid_argument("\"" + piece + "\" is not a 32-bit decimal integer");
        out.push_back(value);
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

}  // namespace Tessarin::Main
