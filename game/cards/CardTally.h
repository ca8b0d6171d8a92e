#pragma once

namespace Tessarin {

// What the cards did in this run, for the run report to read: cards collected
// on the track, cards a platform slot took over at the end of a transition
// phase, and transition phases begun. Counted from the process's start or the
// last Reset.
struct CardTally {
    static inline int cardsCollected = 0;
    static inline int cardsPlaced = 0;
    static inline int transitionPhases = 0;
    static void Reset() { cardsCollected = cardsPlaced = transitionPhases = 0; }
};

}  // namespace Tessarin
