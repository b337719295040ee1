#pragma once
#include <algorithm>
// A street pedestrian: walks the sidewalk network (LaneNode with `sidewalk` set), or its own `route` when it
// has one, at a stroll, on its body. Struck by a moving body at a relative speed above `runOverSpeed` it is
// run over: it stops for good and its run-over hook is called once. The hook is `runOverHook` when code has
// bound one; otherwise the operation named `runOverOperation` on a component of its object (the game's
// pedestrian manager registers "killPedestrian").
//
// Far from the player (the traffic spawner decides, see SetSimplified) it walks the same way without its
// body, moved through its transform, and takes the body back when it comes near.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "kit/body_switch.h"
#include "kit/walk_around.h"

namespace citydrive {

class LaneNode;
class Rigidbody;

class StreetPedestrian : public Component {
  public:
    float walkSpeed = 1.4f;      ///< strolling speed, metres per second, default 1.4
    float turnSpeed = 360.0f;    ///< how fast it turns to face its way, degrees per second, default 360
    float reachDistance = 0.8f;  ///< a point counts as reached this close, metres, default 0.8
    float runOverSpeed = 10.0f;  ///< relative speed above which a strike runs it over, units/s, default 10
    std::string runOverOperation = "killPedestrian";  ///< operation called when run over (no hook bound)
    std::vector<GameObject*> route;  ///< its own points, walked in order and looped; default none (sidewalks)
    int32_t currentPoint = 0;        ///< index into `route` of the point it walks to, default 0
    LaneNode* targetNode = nullptr;  ///< sidewalk node it walks to; found nearby when unset; default none
    Rigidbody* rigidbody = nullptr;  ///< its body; found on the object when left unset
    bool runOver = false;            ///< it has been run over; read-only for others

    /// Called once when it is run over (instead of the named operation). Code binds it; not scene data.
    std::function<void(StreetPedestrian&)> runOverHook;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(Collision& collision) override;

    /// Runs it over now, as a strike would (once; later calls do nothing).
    void RunOver();
    /// Makes a spent pedestrian walk again (the traffic spawner reuses only those that were not run over).
    void Revive();

    /// Far from the player: walks on without its body (on), or takes the body back walking (off). Only one
    /// on a live body that was not run over can go without it; returns whether it now does.
    bool SetSimplified(bool simplified);
    /// True while it walks without its body.
    bool simplified() const { return body_.off(); }
    /// Without its body, it moves once every `stride` times as many steps (as far each time); 1 by default.
    void SetSimplifiedStride(int stride) { simpleStride_ = std::max(1, stride); }

  private:
    bool NextPoint(Vec3& point);
    /// The way it walks this step from its point; false when it has none.
    bool WalkDirection(Vec3& direction, float& distance, Vec3* point);
    /// Its heading in degrees, from the one it last set while nothing else turned it.
    float Heading();
    void Face(float heading);
    void Restore(float speed);

    LaneNode* previousNode_ = nullptr;
    BodySwitch body_;
    int simpleCountdown_ = 0;        ///< physics steps to its next move without a body
    int simpleStride_ = 1;           ///< moves without a body come this many times rarer, and go farther
    Vec3 simplePoint_{0, 0, 0};      ///< the point it last turned to face without a body
    Vec3 facingDirection_{0, 0, 0};  ///< unit direction of `heading_`
    float heading_ = 0.0f;           ///< heading it last set, degrees
    Quat facing_{0, 0, 0, 0};        ///< the rotation that heading gave (none yet: no quaternion is zero)
    Vec3 direction_{0, 0, 0};        ///< the way it walked last, unit
    WalkAround walkAround_;          ///< steps it round vehicles standing in its way
};

}  // namespace citydrive
