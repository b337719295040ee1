#include "engine/models/camera.h"

#include <cmath>
#include <vector>

#include "engine/engine.h"
#include "engine/type_registry.h"

namespace citydrive {

void Camera::LateUpdate() {
    if (!target || target->gameObject().destroyed()) return;
    const Vec3 goal = target->position();
    Vec3 p = transform().position();
    const float dt = Time::unscaledDeltaTime();
    const float t = followSharpness <= 0.0f ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
    p.x += (goal.x - p.x) * t;
    p.z += (goal.z - p.z) * t;
    transform().SetPosition(p);
    if (rotateWithTarget) transform().SetRotation(YawDegrees(YawOf(target->rotation())));
}

namespace {
// Enabled cameras of every engine, in the order they were enabled. Props and the traffic spawner ask for the
// main camera every frame, so it is looked up here rather than searched for among all components.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    LiveCameras().push_back(this);
}

void Camera::OnDisable() {
    std::erase(LiveCameras(), this);
}

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    Camera* best = nullptr;
    for (Camera* cam : LiveCameras()) {
        if (&cam->gameObject().scene().engine() != engine || !cam->isActiveAndEnabled()) continue;
        if (!best || cam->depth > best->depth) best = cam;
    }
    return best;
}

CITYDRIVE_COMPONENT(Camera) {
    type.Field("target", &Camera::target)
        .Field("viewHeight", &Camera::viewHeight)
        .Field("followSharpness", &Camera::followSharpness)
        .Field("rotateWithTarget", &Camera::rotateWithTarget)
        .Field("depth", &Camera::depth)
        .Field("background", &Camera::background);
}

}  // namespace citydrive
