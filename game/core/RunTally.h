#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tessarin::Main {

// How often one thing happened in play since the game started. A scene reload
// does not reset it, so a run that plays several levels counts them all.
class Tally {
public:
    // Joins the run report under `name`.
    explicit Tally(const char* name);
    Tally(const Tally&) = delete;
    Tally& operator=(const Tally&) = delete;

    // Counts `amount` more; a tally never goes down and stops at the largest count.
    void Add(int64_t amount = 1);
    Tally& operator++() {
        Add(1);
        return *this;
    }
    int64_t Value() const { return value; }
    const char* Name() const { return name; }

private:
    friend struct RunTally;
    const char* name;
    int64_t value = 0;
};

// The run's tallies. Each is counted where its event happens
// (`++RunTally::bombsThrown`); adding one is its line here, and the run report
// lists it on its own. The values below the counts (the wheel's multiplier, the
// finish distance) are not counts: GameReport shows them, null until they happen.
struct RunTally {
    static inline Tally bombsThrown{"bombsThrown"};                  // a bomb left the last platform
    static inline Tally containersPlaced{"containersPlaced"};        // a container was set out on the track
    static inline Tally containersDestroyed{"containersDestroyed"};  // a container's hit points ran out
    static inline Tally moneyOnOffer{"moneyOnOffer"};                // what a container or enemy set out would pay
    static inline Tally moneyEarned{"moneyEarned"};                  // container pay, pickups, level rewards
    static inline Tally obstacleHits{"obstacleHits"};                // the runner ran into an obstacle
    static inline Tally cardsCollected{"cardsCollected"};            // the runner came near a card on the track
    static inline Tally cardsPlaced{"cardsPlaced"};                  // a slot took over a card it did not hold
    static inline Tally transitionPhases{"transitionPhases"};        // the runner entered a transition zone
    static inline Tally upgradesBought{"upgradesBought"};            // a level of an upgrade bought with money
    static inline Tally moneySpent{"moneySpent"};                    // money paid for upgrades
    // Not a count: the multiplier taken on the reward wheel, the last one when the run claimed more than one.
    static inline std::optional<float> spinMultiplier;
    // Not a count: how far into the finish zone the runner got (the row it ran into, 0 to 110), the last level's.
    static inline std::optional<float> finishDistance;
    static inline Tally enemiesKilled{"enemiesKilled"};              // an enemy died (hit down or caught in a blast)
    static inline Tally tagsCollected{"tagsCollected"};              // a floating tag reached the progress bar
    static inline Tally gatesPassed{"gatesPassed"};                  // the runner took a gate's fire rate or range

    // Every tally back to 0, as at process start (for tests that play several runs in one process).
    static void Reset();
    // {"bombsThrown": 3, ...}: every tally by name.
    static nlohmann::json ToJson();
};

}  // namespace Tessarin::Main
