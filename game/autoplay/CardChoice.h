#pragma once
#include <array>
#include <optional>
#include <vector>

#include "game/cards/CardUpgradeType.h"

namespace Tessarin {

// A card as a bomb would take it from a platform slot: its kind and what it
// does, the damage POWER adds, the units DISTANCE adds, the scale SIZE gives.
struct CardOnOffer {
    CardUpgradeType kind = CardUpgradeType::Empty;
    float value = 0;
};

// What the three platform slots hold now: a card, or nothing.
using SlotCards = std::array<std::optional<CardOnOffer>, 3>;

// The built-in player's choice of cards for the platforms. Every bomb hops over
// platform 0, 1 and 2 in that order and takes each slot's card as it lands, so
// only the order of POWER (adds) and DOUBLE (doubles what is there) matters;
// one GUIDED card is all a bomb needs, and of several SIZE cards the last one
// passed decides the bomb's size. The choice is the arrangement that makes the
// best bomb; a card that would add nothing stays where it waits.
class CardChoice {
public:
    // For each platform slot, the index in `waiting` of the card to put there,
    // or -1 (the slot keeps what it has, or no card helps). `draggable` (same
    // length as waiting, or empty for all) marks the cards that can be moved
    // now: the chosen arrangement then starts with one of them, as a tutorial
    // asks. A taken slot marked in `swappable` may get a better card dropped
    // onto its own, which then goes where the new one waited.
    static std::array<int, 3> Choose(const SlotCards& slots, const std::vector<CardOnOffer>& waiting,
                                     const std::vector<bool>& draggable = {}, float baseDamage = 10,
                                     std::array<bool, 3> swappable = {false, false, false});

    // How good a bomb is that hops over these slots, for comparing arrangements.
    static float BombWorth(const SlotCards& slots, float baseDamage);
};

}  // namespace Tessarin
