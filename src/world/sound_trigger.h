#pragma once
// A sound zone: when the player (whatever they currently are, on foot or the driven vehicle) enters, its
// cue plays once; it plays again only after the player has left and come back.
#include <string>

#include "engine/component.h"

namespace citydrive {

class SoundTrigger : public Component {
  public:
    std::string TriggerFor;        ///< which cue the zone plays; "Taxi" plays the taxi call; scene data
    bool isTriggerActive = false;  ///< the player is inside; default false

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace citydrive
