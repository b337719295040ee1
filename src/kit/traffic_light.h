#pragma once
// Traffic lights at an intersection. Every approach road has its phase (its exit node's
// LaneNode::signalPhase); the phases get green in turn, each followed by amber and then a clearance time in
// which every approach sees red. Opposite approaches may share a phase (two phases: north-south, then
// east-west): then a car turning left waits at its line while an oncoming car is in the intersection, and
// oncoming cars wait while one turning left is in it. With a phase per approach nobody meets oncoming
// traffic. The state follows the scene's scaled time: a light has no per-frame work and stands still while
// time does.
//
// Traffic stops at red, and at amber unless it is too close to stop; a car late through amber still in the
// intersection keeps the next approach waiting at its green until it is out. The player may drive through
// either.
#include <cstdint>

#include "kit/junction.h"

namespace citydrive {

enum class SignalState { Green, Amber, Red };

class TrafficLight : public Junction {
  public:
    float greenTime = 7.0f;      ///< seconds of green per phase, default 7
    float amberTime = 2.5f;      ///< seconds of amber after each green, default 2.5
    float clearanceTime = 1.0f;  ///< seconds of red everywhere before the next green, default 1
    int32_t phaseCount = 4;      ///< approaches that get green in turn, default 4
    float offset = 0.0f;         ///< seconds the cycle is ahead of the clock (staggers neighbours), default 0

    /// Seconds of one full cycle (every phase green once).
    float cycleLength() const;
    /// The light `phase` shows at `time` seconds; a phase outside 0..phaseCount-1 always sees red.
    SignalState StateAt(int32_t phase, float time) const;
    /// The light `phase` shows now.
    SignalState State(int32_t phase) const;

    float commitDistance = 3.0f;  ///< a car nearer its line than this at green is in, metres, default 3

    JunctionAnswer MayEnter(const AiDriving& car, int32_t phase, float distance, float speed) override;
    bool AsksTheTurn() const override { return true; }
};

}  // namespace citydrive
