#pragma once
// The 3D camera over the scene's camera model. The scene's enabled camera (the vehicle's or the walking
// player's) says what to look at and how much ground to show (`viewHeight`); the rig places a perspective
// eye for one of two views and follows smoothly:
//   - top-down: high above, tilted a little so buildings rise towards the viewer, north up; it pulls out a
//     little with the vehicle's speed;
//   - chase: behind and above the followed object, looking along its heading.
// The far plane is the save record's camera view distance; fog fades the city out before it.
#include <string>

#include "engine/math.h"

namespace citydrive {

class Camera;

enum class CameraView { TopDown, Chase };

/// The view's names as the preference store keeps them ("top", "chase").
const char* CameraViewName(CameraView view);
CameraView CameraViewFromName(const std::string& name);

struct ViewMatrices {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Vec3 eye{0};
    Vec3 focus{0};  ///< the point looked at, on the ground
    float farPlane = 350;
    bool chase = false;  ///< seen from behind the followed object rather than from above
};

class CameraRig {
  public:
    /// Preference key of the chosen view.
    static constexpr const char* kPreferenceKey = "cameraView";

    void SetView(CameraView view) { view_ = view; }
    CameraView view() const { return view_; }
    /// Forgets the followed place so the next update snaps to it (a new scene, a first frame).
    void Reset() { placed_ = false; }

    /// Moves the eye for this frame: `camera` may be null (a fixed view of the origin), `speedKmh` is the
    /// followed vehicle's speed, `dt` real seconds since the last frame.
    ViewMatrices Update(const Camera* camera, float speedKmh, float viewDistance, float aspect, float dt);

  private:
    CameraView view_ = CameraView::TopDown;
    bool placed_ = false;
    Vec3 eye_{0}, focus_{0};
    float pull_ = 1.0f;
};

/// The world (x right, y up, z north) in the camera's right-handed frame: z is mirrored once here.
glm::mat4 WorldLookAt(Vec3 eye, Vec3 focus, Vec3 up);

}  // namespace citydrive
