/*
 * Turns the scene camera's position, view height and target into view and projection matrices.
 * Each update works out an ideal eye and look point, then eases the stored ones towards them, so
 * the result depends on earlier calls. While `placed_` is false the blends are 1 and the state
 * snaps. Chase without a target uses the top-down placement.
 */
#include "app/render3d/camera_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/models/camera.h"
#include "engine/transform.h"

namespace citydrive {

namespace {

constexpr float kFieldOfView = 40.0f;    // degrees, vertical
constexpr float kTopDownTilt = 24.0f;    // degrees from straight down
constexpr float kMaxPullOut = 0.3f;      // share of distance added at top speed
constexpr float kPullOutSpeed = 110.0f;  // km/h at which the pull-out is full

}  // namespace

const char* CameraViewName(CameraView view) {
    return view == CameraView::Chase ? "chase" : "top";
}

CameraView CameraViewFromName(const std::string& name) {
    return name == "chase" ? CameraView::Chase : CameraView::TopDown;
}

glm::mat4 WorldLookAt(Vec3 eye, Vec3 focus, Vec3 up) {
    // glm::lookAt works in a right-handed frame, so eye, focus and up are mirrored in z, and world
    // points pass through the same mirror first: (0, 0, 5) enters as (0, 0, -5). The mirror also
    // reverses triangle winding.
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), Vec3{1, 1, -1});
    const Vec3 m{1, 1, -1};
    return glm::lookAt(eye * m, focus * m, up * m) * mirror;
}

ViewMatrices CameraRig::Update(const Camera* camera, float speedKmh, float viewDistance, float aspect,
                               float dt) {
    Vec3 focus{0};
    float viewHeight = 60.0f;
    float heading = 0.0f;
    const Transform* target = camera ? camera->target : nullptr;
    if (camera) {
        const Vec3 p = camera->transform().position();
        focus = {p.x, 0, p.z};
        viewHeight = std::max(4.0f, camera->viewHeight);
    }
    if (target) heading = YawOf(target->rotation());
    // The exponential keeps the easing independent of the frame rate: 1/60 s covers about 9.5% of
    // the gap. A negative dt counts as 0.
    const float blend = placed_ ? 1.0f - std::exp(-std::max(0.0f, dt) * 6.0f) : 1.0f;
    // Reversing counts as well: 55 km/h either way gives 1.15, and from 110 km/h on it stays at
    // 1.3.
    const float pullTarget = 1.0f + kMaxPullOut * std::clamp(std::abs(speedKmh) / kPullOutSpeed, 0.0f, 1.0f);
    pull_ += (pullTarget - pull_) * (placed_ ? 1.0f - std::exp(-std::max(0.0f, dt) * 1.5f) : 1.0f);

    Vec3 eye;
    Vec3 look;
    if (view_ == CameraView::Chase && target) {
        const Vec3 p = target->position();
        const float a = glm::radians(heading);
        const Vec3 forward{std::sin(a), 0, std::cos(a)};
        // A view height of 60 puts the eye 9.6 behind the target and about 4 up.
        const float back = std::clamp(viewHeight * 0.16f, 7.0f, 16.0f);
        eye = Vec3{p.x, 0, p.z} - forward * back + Vec3{0, back * 0.42f, 0};
        look = Vec3{p.x, 1.2f, p.z} + forward * 5.0f;
    } else {
        // The ground seen top to bottom at the focus matches the camera's view height.
        const float distance = viewHeight * 0.5f / std::tan(glm::radians(kFieldOfView * 0.5f)) * pull_;
        const float tilt = glm::radians(kTopDownTilt);
        eye = focus + Vec3{0, distance * std::cos(tilt), -distance * std::sin(tilt)};
        look = focus;
    }
    if (!placed_) {
        eye_ = eye;
        focus_ = look;
        placed_ = true;
    } else {
        eye_ += (eye - eye_) * blend;
        focus_ += (look - focus_) * blend;
    }
    ViewMatrices out;
    out.eye = eye_;
    out.focus = focus_;
    out.farPlane = std::max(60.0f, viewDistance);
    out.chase = view_ == CameraView::Chase && target;
    // From above, the y axis would lie close to the line of sight and steady the picture poorly; z
    // puts north at the top.
    const Vec3 up = view_ == CameraView::Chase && target ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    out.view = WorldLookAt(eye_, focus_, up);
    const float near = view_ == CameraView::Chase ? 0.3f : 1.0f;
    // The eye's distance from the focus is added so that the height of the eye does not use up the
    // view distance.
    out.projection = glm::perspective(glm::radians(kFieldOfView), std::max(0.1f, aspect), near,
                                      out.farPlane + glm::length(eye_ - focus_));
    return out;
}

}  // namespace citydrive
