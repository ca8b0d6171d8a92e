/*
 * Keeps the run's counts in one list that each Tally joins when constructed, so Reset and ToJson
 * reach them all without naming any.
 */
#include "game/core/RunTally.h"

#include <limits>

namespace Tessarin::Main {

namespace {
// Created on first use, so tallies constructed during static initialization find the list ready.
std::vector<Tally*>& All() {
    static std::vector<Tally*> all;
    return all;
}
}  // namespace

Tally::Tally(const char* n) : name(n) { All().push_back(this); }

void Tally::Add(int64_t amount) {
    if (amount <= 0) return;
    constexpr int64_t most = std::numeric_limits<int64_t>::max();
    // Compares against the room left, since adding first could overflow.
    value = value > most - amount ? most : value + amount;
}

void RunTally::Reset() {
    for (Tally* t : All()) t->value = 0;
    spinMultiplier.reset();
    finishDistance.reset();
}

nlohmann::json RunTally::ToJson() {
    nlohmann::json j = nlohmann::json::object();
    for (const Tally* t : All()) j[t->Name()] = t->Value();
    return j;
}

}  // namespace Tessarin::Main
