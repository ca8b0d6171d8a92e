/*
 * Names the card kinds and checks a kind's asset on loading, so that later code can count on a
 * real kind, at least one finite value and a picture that loads. OnLoaded throws on the first
 * problem it meets.
 */
#include "game/cards/CardData.h"

#include <cmath>
#include <stdexcept>

#include "engine/render/Picture.h"

namespace Tessarin {

std::string CardTypeName(CardUpgradeType type) {
    switch (type) {
        case CardUpgradeType::POWER: return "POWER";
        case CardUpgradeType::DISTANCE: return "DISTANCE";
        case CardUpgradeType::GUIDED: return "GUIDED";
        case CardUpgradeType::DOUBLE: return "DOUBLE";
        case CardUpgradeType::SIZE: return "SIZE";
        case CardUpgradeType::Empty: return "Empty";
    }
    // Reached by numbers outside the enumeration, so that an error message can still show them: 9
    // gives "card kind 9".
    return "card kind " + std::to_string(static_cast<long long>(type));
}

bool IsCardKind(CardUpgradeType type) {
    auto n = static_cast<int32_t>(type);
    // SIZE is 4 and Empty 5, so Empty fails: it marks a slot without a card.
    return n >= 0 && n <= static_cast<int32_t>(CardUpgradeType::SIZE);
}

void CardData::OnLoaded() {
    if (!IsCardKind(CardType))
        throw std::invalid_argument("CardType " + std::to_string(static_cast<long long>(CardType)) +
                                    " is not a card kind (0 POWER to 4 SIZE)");
    if (Stats.empty()) throw std::invalid_argument("Stats is empty: a card needs a value for level 0");
    for (size_t i = 0; i < Stats.size(); ++i)
        if (!std::isfinite(Stats[i])) throw std::invalid_argument("Stats[" + std::to_string(i) + "] is not a finite number");
    if (CardTexTure.empty()) throw std::invalid_argument("CardTexTure names no picture");
    if (!engine::Pictures::Load(CardTexTure))
        throw std::invalid_argument("CardTexTure \"" + CardTexTure + "\" is no picture in the content folder");
}

float CardData::Stat(int index) const {
    // Strict, where PickableCard::StatForLevel clamps: with 3 values, index 3 throws here but
    // gives the last value there.
    if (index < 0 || static_cast<size_t>(index) >= Stats.size())
        throw std::out_of_range(Path() + ": no Stats entry " + std::to_string(index) + " (it has " +
                                std::to_string(Stats.size()) + ")");
    return Stats[static_cast<size_t>(index)];
}

}  // namespace Tessarin
