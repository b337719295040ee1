#pragma once
// An animation of an object's place driven by a state machine: while the Animator is in one of `states`
// the object slides to its rest place plus `offset` (in its parent's axes), otherwise back to its rest
// place, taking `seconds` for the whole way. A sliding door, a barrier that lifts, a lid that opens: the
// state machine says what is open, this makes it seen. The rest place is where the object stands when the
// component starts. The slide follows scaled time, so it stands still while time is stopped.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

class Animator;

class StatePose : public Component {
  public:
    Animator* animator = nullptr;     ///< the state machine followed; default: the nearest up the hierarchy
    std::vector<std::string> states;  ///< states in which the object takes its posed place; default none
    Vec3 offset{0, 0, 0};             ///< the posed place from the rest place, parent's axes; default none
    float seconds = 1.0f;             ///< time the whole way takes, scaled seconds; 0 jumps; default 1

    void Start() override;
    void Update() override;

    /// Whether the state machine is in one of `states` (the object is posed or on its way there).
    bool posed() const;

  private:
    Vec3 rest_{0, 0, 0};
};

}  // namespace citydrive
