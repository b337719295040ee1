#include "app/render3d/camera_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render3d/camera_obstacles.h"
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

void CameraRig::Shake(float strength) {
    if (!(strength > 0)) return;
    if (shake_ < 0.05f) shakeClock_ = 0;
    shake_ = std::min(1.0f, std::max(shake_, strength));
}

Vec3 CameraRig::ChaseEye(Vec3 pivot, Vec3 eye) const {
    if (!obstacles_) return eye;
    const float length = glm::length(eye - pivot);
    if (!(length > 1e-3f)) return eye;
    const float hit = obstacles_->FirstHit(pivot, eye, kWallMargin);
    if (hit >= length) return eye;
    // Just short of the first box, and never behind the subject's own middle.
    return pivot + (eye - pivot) * (std::max(0.0f, hit - 0.05f) / length);
}

ViewMatrices CameraRig::Update(const Camera* camera, const FollowedSubject& subject, float viewDistance,
                               float aspect, float dt) {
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
    dt = std::isfinite(dt) ? std::max(0.0f, dt) : 0.0f;
    const float blend = placed_ ? 1.0f - std::exp(-dt * 6.0f) : 1.0f;
    const float pullTarget =
        1.0f + kMaxPullOut * std::clamp(std::abs(subject.speedKmh) / kPullOutSpeed, 0.0f, 1.0f);
    pull_ += (pullTarget - pull_) * (placed_ ? 1.0f - std::exp(-dt * 1.5f) : 1.0f);
    const float a = glm::radians(heading);
    const Vec3 forward{std::sin(a), 0, std::cos(a)};

    Vec3 eye;
    Vec3 look;
    Vec3 middle = focus;
    const bool chase = view_ == CameraView::Chase && target;
    if (chase) {
        const Vec3 p = target->position();
        // A walker is framed close, at about head height; a vehicle from further back and higher.
        // (High enough over a walker that the roof of the car just left stays under the picture.)
        const float back = subject.onFoot ? 4.2f : std::clamp(viewHeight * 0.16f, 7.0f, 16.0f);
        const float rise = subject.onFoot ? 3.1f : back * 0.42f;
        const float lookHeight = subject.onFoot ? 1.0f : 1.2f;
        const float ahead = subject.onFoot ? 2.5f : 5.0f;
        middle = Vec3{p.x, subject.onFoot ? 1.2f : 1.0f, p.z};
        eye = Vec3{p.x, 0, p.z} - forward * back + Vec3{0, rise, 0};
        look = Vec3{p.x, lookHeight, p.z} + forward * ahead;
        lead_ = Vec3{0};
    } else {
        // The ground seen top to bottom at the focus matches the camera's view height, pulled out with the
        // speed, but never so far that the vehicle's length takes less than its share of the picture.
        float shown = viewHeight * pull_;
        if (subject.length > 0) shown = std::min(shown, subject.length / kMinVehicleShare);
        // Ahead of a moving vehicle lies up to a fifth of the picture more road than behind it.
        const float going = std::clamp(subject.forwardSpeed / 16.0f, -0.6f, 1.0f);
        Vec3 leadTarget = subject.onFoot ? Vec3{0} : forward * (going * shown * 0.2f);
        // Less up and down the picture than across: the mission panels take its top.
        leadTarget.z = std::clamp(leadTarget.z, -shown * 0.1f, shown * 0.1f);
        lead_ += (leadTarget - lead_) * (placed_ ? 1.0f - std::exp(-dt * 1.2f) : 1.0f);
        focus += lead_;
        const float distance = shown * 0.5f / std::tan(glm::radians(kFieldOfView * 0.5f));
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
    // The eye pulls in at once when a building comes between (the smoothing eases it out again).
    if (chase) eye_ = ChaseEye(middle, eye_);
    ViewMatrices out;
    out.eye = eye_;
    out.focus = focus_;
    out.subject = middle;
    if (shake_ > 0.01f) {
        shakeClock_ += dt;
        const float size = shake_ * 0.012f * glm::length(eye_ - focus_);
        const Vec3 wobble{std::sin(shakeClock_ * 97.0f), std::sin(shakeClock_ * 71.0f + 1.3f) * 0.6f,
                          std::sin(shakeClock_ * 83.0f + 2.1f)};
        out.eye += wobble * size;
        out.focus += wobble * (size * 0.5f);
        if (chase) out.eye = ChaseEye(middle, out.eye);
        shake_ *= std::exp(-dt * 7.0f);
    } else {
        shake_ = 0;
    }
    out.farPlane = std::max(60.0f, viewDistance);
    out.chase = chase;
    const Vec3 up = chase ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
    out.view = WorldLookAt(out.eye, out.focus, up);
    const float near = view_ == CameraView::Chase ? 0.3f : 1.0f;
    out.projection = glm::perspective(glm::radians(kFieldOfView), std::max(0.1f, aspect), near,
                                      out.farPlane + glm::length(out.eye - out.focus));
    return out;
}

}  // namespace citydrive
