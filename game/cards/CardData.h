#pragma once
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "game/cards/CardUpgradeType.h"

namespace Tessarin {

// What one card kind is worth: its value per level (a card on the track) or per
// tier (a platform slot's star count, for DISTANCE and SIZE), and its picture.
class CardData : public engine::Asset {
public:
    // Which kind this asset describes; the game data's lists are checked against it.
    CardUpgradeType CardType = CardUpgradeType::POWER;
    std::vector<float> Stats;
    // Content path of the kind's picture.
    std::string CardTexTure;
    ENGINE_FIELDS(CardData, CardType, Stats, CardTexTure)

    // Refuses a kind outside POWER to SIZE, an empty or non-finite stat list and a missing picture.
    void OnLoaded() override;
    // Stats[index]; throws std::out_of_range naming this asset when there is none.
    float Stat(int index) const;
};

// The caption of a card kind: its name as the enumeration spells it.
std::string CardTypeName(CardUpgradeType type);
// True for POWER to SIZE, the kinds a card can be.
bool IsCardKind(CardUpgradeType type);

}  // namespace Tessarin
