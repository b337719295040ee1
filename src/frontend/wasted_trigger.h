#pragma once
#include "engine/component.h"

namespace citydrive {

/// A deadly place: the player entering it (on foot or in the driven vehicle) opens the wasted screen;
/// traffic, pedestrians and loose props pass through without effect.
class WastedTrigger : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace citydrive
