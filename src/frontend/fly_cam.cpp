/*
 * Adds pointer movement to a stored yaw and pitch, builds the rotation from them, then moves the
 * object along its own axes.
 */
#include "frontend/fly_cam.h"

#include <algorithm>

#include "engine/input.h"
#include "engine/type_registry.h"

namespace citydrive {

void FlyCam::Update() {
    const Input& input = Input::Current();
    rotationX += input.GetAxis("Mouse X") * lookSpeed;
    // At 80 degrees with the default speed, an axis value of 1 gives 95, stored as 90. The excess
    // is dropped, so moving back responds at once.
    rotationY = std::clamp(rotationY + input.GetAxis("Mouse Y") * lookSpeed, -90.0f, 90.0f);

    const Quat yaw = glm::angleAxis(glm::radians(rotationX), kUp);
    const Quat pitch = glm::angleAxis(glm::radians(rotationY), -kRight);
    // Pitch applies first and yaw second, which keeps the view free of roll.
    transform().SetLocalRotation(yaw * pitch);

    Vec3 position = transform().position();
    position += transform().forward() * moveSpeed * input.GetAxis("Vertical");
    position += transform().right() * moveSpeed * input.GetAxis("Horizontal");
    transform().SetPosition(position);
}

CITYDRIVE_COMPONENT(FlyCam) {
    type.Field("lookSpeed", &FlyCam::lookSpeed)
        .Field("moveSpeed", &FlyCam::moveSpeed)
        .Field("rotationX", &FlyCam::rotationX)
        .Field("rotationY", &FlyCam::rotationY);
}

}  // namespace citydrive
