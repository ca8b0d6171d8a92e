#include "game/autoplay/CardChoice.h"

#include <algorithm>
#include <cmath>


namespace Tessarin {

namespace {
// A guided bomb always finds its target, where a thrown one can miss; a larger one meets more, a further one
// reaches the next target sooner. These weigh the upgrades against the damage.
constexpr float GuidedGain = 1.6f;
constexpr float DistanceGainPerUnit = 0.03f;
}  // namespace

float CardChoice::BombWorth(const SlotCards& slots, float baseDamage) {
    float damage = baseDamage, scale = 1, distance = 0;
    bool guided = false;
    for (const auto& slot : slots) {
        if (!slot) continue;
        switch (slot->kind) {
            case CardUpgradeType::POWER: damage += slot->value; break;
            case CardUpgradeType::DOUBLE: damage *= 2; break;
            case CardUpgradeType::GUIDED: guided = true; break;
            case CardUpgradeType::SIZE: scale = slot->value; break;
            case CardUpgradeType::DISTANCE: distance += slot->value; break;
            default: break;
        }
    }
    return damage * (guided ? GuidedGain : 1) * std::sqrt(std::max(scale, 0.0f)) * (1 + DistanceGainPerUnit * distance);
}

std::array<int, 3> CardChoice::Choose(const SlotCards& slots, const std::vector<CardOnOffer>& waiting,
                                      const std::vector<bool>& draggable, float baseDamage,
                                      std::array<bool, 3> swappable) {
    auto movable = [&](int i) { return draggable.empty() || (static_cast<size_t>(i) < draggable.size() && draggable[static_cast<size_t>(i)]); };
    std::array<int, 3> best{-1, -1, -1}, pick{-1, -1, -1};
    float bestWorth = BombWorth(slots, baseDamage);
    int bestCount = 0;
    // The cards are tried strongest first (each alone on a bomb), so of arrangements as good as each other the
    // one with the stronger cards on the front platforms is found first.
    std::vector<int> order(waiting.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    auto alone = [&](int i) { return BombWorth({waiting[static_cast<size_t>(i)], std::nullopt, std::nullopt}, baseDamage); };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return alone(a) > alone(b); });
    // Every way of giving each open slot one waiting card or none: at most 7 × 6 × 5 with six cards waiting.
    auto tryAll = [&](auto&& self, int slot, SlotCards now, int count, bool startsMovable) -> void {
        if (slot == 3) {
            if (count > 0 && !startsMovable) return;
            float worth = BombWorth(now, baseDamage);
            // Clearly better, or as good with fewer cards moved.
            if (worth > bestWorth + 1e-4f || (std::abs(worth - bestWorth) <= 1e-4f && count < bestCount)) {
                bestWorth = worth;
                bestCount = count;
                best = pick;
            }
            return;
        }
        const auto at = static_cast<size_t>(slot);
        if (now[at] && !swappable[at]) return self(self, slot + 1, now, count, startsMovable);
        for (int c : order) {
            if (std::find(pick.begin(), pick.end(), c) != pick.end()) continue;
            pick[at] = c;
            SlotCards next = now;
            next[at] = waiting[static_cast<size_t>(c)];
            self(self, slot + 1, next, count + 1, startsMovable || movable(c));
            pick[at] = -1;
        }
        self(self, slot + 1, now, count, startsMovable);
    };
    tryAll(tryAll, 0, slots, 0, false);
    return best;
}

}  // namespace Tessarin
