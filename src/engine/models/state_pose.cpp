/*
 * Works out the target place anew each frame from the Animator's current state and moves one
 * bounded step toward it, so a state change halfway turns the slide around from where the object
 * is.
 */
#include "engine/models/state_pose.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/models/animator.h"
#include "engine/time.h"
#include "engine/type_registry.h"

namespace citydrive {

void StatePose::Start() {
    rest_ = transform().localPosition();
    if (animator != nullptr) return;
    for (const Transform* t = &transform(); t != nullptr && animator == nullptr; t = t->parent())
        animator = t->gameObject().GetComponent<Animator>();
    if (animator == nullptr)
        Log::Warningf("StatePose on \"{}\": no Animator here or above; set animator", name());
}

bool StatePose::posed() const {
    // With no Animator, or a destroyed one, the answer is false, so Update heads for the rest
    // place.
    if (animator == nullptr || animator->destroyed()) return false;
    return std::find(states.begin(), states.end(), animator->state()) != states.end();
}

void StatePose::Update() {
    const Vec3 target = posed() ? rest_ + offset : rest_;
    const Vec3 at = transform().localPosition();
    if (at == target) return;
    const float way = glm::length(offset);
    // An offset 3 long with seconds 1.5 and a frame of 0.1 gives a step of 0.2.
    const float step = seconds > 0.0f ? way / seconds * Time::deltaTime() : way;
    const Vec3 left = target - at;
    const float distance = glm::length(left);
    // Landing exactly on target lets the equality test above end later updates early.
    transform().SetLocalPosition(distance <= step ? target : at + left * (step / distance));
}

CITYDRIVE_COMPONENT(StatePose) {
    type.Field("animator", &StatePose::animator)
        .Field("states", &StatePose::states)
        .Field("offset", &StatePose::offset)
        .Field("seconds", &StatePose::seconds);
}

}  // namespace citydrive
