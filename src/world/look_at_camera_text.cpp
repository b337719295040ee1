/*
 * Turns the label each frame to the camera's orientation by aiming at a point just ahead of
 * itself; without a live camera it keeps its last rotation.
 */
#include "world/look_at_camera_text.h"

#include "engine/models/camera.h"
#include "engine/type_registry.h"

namespace citydrive {

void LookAtCameraText::Update() {
    if (myCamera == nullptr || myCamera->destroyed()) return;
    const Transform& view = myCamera->transform();
    transform().LookAt(transform().position() + view.forward(), view.up());
}

CITYDRIVE_COMPONENT(LookAtCameraText) {
    type.Field("myCamera", &LookAtCameraText::myCamera);
}

}  // namespace citydrive
