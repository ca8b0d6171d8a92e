#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace Tessarin::Tools::UpgradeSystem {

// One purchasable step of an upgrade: what it costs and the effect value it stores.
struct UpgradeLevel {
    int32_t Price = 0;
    float Value = 0;
    ENGINE_FIELDS(UpgradeLevel, Price, Value)
};

// One upgrade the player can buy between levels. The remote configuration may
// replace its prices and values, each as numbers joined by "*" ("10*25*60");
// a list that is malformed, shorter than the built-in table or holds a negative
// number gives way to the table as a whole, never partly. No remote text is no fault: the table is the
// game's own.
class UpgradeData : public engine::Asset {
public:
    // Content path of the icon's picture.
    std::string Icon;
    // The name on the button, and the settings key of its effect value and progress.
    std::string UpgradeName = "NAME_OF_UPGRADE";
    std::string pricesRemoteKey = "REMOTE_PRICE";
    std::string valuesRemoteKey = "REMOTE_VALUES";
    // The built-in table; its length is the number of purchasable steps.
    std::vector<UpgradeLevel> defaultUpgradeData;
    ENGINE_FIELDS(UpgradeData, Icon, UpgradeName, pricesRemoteKey, valuesRemoteKey, defaultUpgradeData)

    // Refuses an empty name or table, a negative price, a value that is negative
    // or not a finite number and an icon that is not a picture.
    void OnLoaded() override;

    // Parsed once for each reading of the remote configuration (a list may be
    // long), so a reloaded configuration shows at the next call. When the remote
    // list is refused, `problem` (if given) says why, naming the key.
    const std::vector<int>& PricesPerLevel(std::string* problem = nullptr) const;
    const std::vector<float>& ValuesPerLevel(std::string* problem = nullptr) const;
    int StepCount() const { return static_cast<int>(defaultUpgradeData.size()); }

private:
    // A list as made from one reading of the remote configuration.
    template <class T>
    struct MadeList {
        uint64_t revision = UINT64_MAX;  // of the remote configuration it was made from; none yet
        std::vector<T> list;
        std::string problem;  // why the remote list was refused, or empty
    };
    mutable MadeList<int> prices;
    mutable MadeList<float> values;
};

// "1.2*1.5*2" -> {1.2, 1.5, 2}; every piece between separators must be a
// finite decimal number a float can hold (throws std::invalid_argument naming the piece).
std::vector<float> ParseValueList(const std::string& text);

}  // namespace Tessarin::Tools::UpgradeSystem
