#pragma once
// Card data made in code for scenes built by hand: one CardData and one
// background material per kind, in kind order, as the game scene gives them.
#include <memory>
#include <vector>

#include "game/cards/CardData.h"
#include "game/core/GameData.h"

namespace Tessarin::Testing {

inline void GiveCardTables(Main::GameData& data, std::vector<float> distance = {2, 3, 4, 5, 6},
                           std::vector<float> size = {1.25f, 1.5f, 1.75f, 2, 2.25f},
                           std::vector<float> power = {2, 3, 4, 6}) {
    data.CardDatas.entries.clear();
    data.CardBgMaterials.entries.clear();
    for (int i = 0; i < 5; ++i) {
        auto card = std::make_shared<CardData>();
        card->CardType = static_cast<CardUpgradeType>(i);
        card->CardTexTure = "Pictures/Cards/" + CardTypeName(card->CardType) + ".png";
        card->SetPath("Cards/" + CardTypeName(card->CardType));
        switch (card->CardType) {
            case CardUpgradeType::POWER: card->Stats = power; break;
            case CardUpgradeType::DISTANCE: card->Stats = distance; break;
            case CardUpgradeType::SIZE: card->Stats = size; break;
            default: card->Stats = {0};
        }
        data.CardDatas.entries.push_back(card);
        auto bg = std::make_shared<engine::Material>();
        bg->color = engine::Color{0.1f * static_cast<float>(i), 0.5f, 0.5f, 1};
        data.CardBgMaterials.entries.push_back(bg);
    }
}

}  // namespace Tessarin::Testing
