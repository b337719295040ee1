#include "engine/models/camera.h"

#include <cmath>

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

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    Camera* best = nullptr;
    for (Scene* scene : {&engine->activeScene(), &engine->persistentScene()})
        for (Component* c : scene->components())
            if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->isActiveAndEnabled())
                if (!best || cam->depth > best->depth) best = cam;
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
