#pragma once
// A waypoint gate on a scripted route: the first car driven along a mission route that enters it moves on
// to its next route point; traffic and parked cars pass through and leave the gate armed. Fires once.
#include "engine/component.h"

namespace citydrive {

class AiCarTriggerPoint : public Component {
  public:
    bool isTriggered = false;  ///< the gate has fired; default false

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace citydrive
