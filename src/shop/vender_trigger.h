#pragma once
// The sales spot of the showroom: the player standing on it opens the shop panel, walking off closes it. A
// car the player drove onto the spot is taken out of the world when the player (on foot) arrives, so the
// showroom's own drivable car is the one to drive away; the player who got out of it stands where it stood,
// at the panel. A vehicle a running level uses (a police car on a call) is never taken: the level goes on
// with it.
#include "engine/component.h"

namespace citydrive {

class CarVendorManager;

class VenderTrigger : public Component {
  public:
    CarVendorManager* vendorManager = nullptr;  ///< the showroom's controller; scene data, default none
    bool isOtherCarInside = false;       ///< a player-driven vehicle is inside the volume; default false
    GameObject* carToDispose = nullptr;  ///< the root object of that vehicle; default none

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace citydrive
