#pragma once
// The 3D camera over the scene's camera model. The scene's enabled camera (the vehicle's or the walking
// player's) says what to look at and how much ground to show (`viewHeight`); the rig places a perspective
// eye for one of two views and follows smoothly:
//   - top-down: high above, tilted a little so buildings rise towards the viewer, north up; it pulls out a
//     little with the vehicle's speed, never so far that the vehicle shrinks below a readable size, and
//     leads the way it travels, so more of the road ahead shows than behind;
//   - chase: behind and above the followed object, looking along its heading; closer to a walker than to a
//     vehicle. It never stands in a building or wall nor looks at its subject through one: it pulls in at
//     once to just short of the first one on the line from the subject, and eases back out.
// A hard knock shakes either view a moment.
// The far plane is the save record's camera view distance; fog fades the city out before it.
#include <string>

#include "engine/math.h"

namespace citydrive {

class Camera;
class CameraObstacles;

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
    Vec3 subject{0};     ///< the middle of what is followed (what stands between it and the eye is faded)
};

/// What the rig knows of the object it follows this frame.
struct FollowedSubject {
    float speedKmh = 0;      ///< speed over ground, km/h (0 on foot)
    float forwardSpeed = 0;  ///< m/s along its heading, negative backing up
    float length = 0;        ///< a vehicle's length, m; 0 on foot or unknown
    bool onFoot = true;
};

class CameraRig {
  public:
    void SetView(CameraView view) { view_ = view; }
    CameraView view() const { return view_; }
    /// Forgets the followed place so the next update snaps to it (a new scene, a first frame).
    void Reset() { placed_ = false; }

    /// Moves the eye for this frame: `camera` may be null (a fixed view of the origin), `dt` real seconds
    /// since the last frame.
    ViewMatrices Update(const Camera* camera, const FollowedSubject& subject, float viewDistance,
                        float aspect, float dt);
    /// The boxes the chase view keeps out of (null: none); they must outlive the updates that use them.
    void SetObstacles(const CameraObstacles* obstacles) { obstacles_ = obstacles; }
    /// Shakes the view for a moment; `strength` 0..1 (1: the hardest knock).
    void Shake(float strength);

    /// Share of the picture's height the followed vehicle's length takes at the least in the top-down
    /// view at the focus: 50 pixels at 720 rows, so that the tilt and the lead, which put the vehicle
    /// further off, still leave it 40.
    static constexpr float kMinVehicleShare = 50.0f / 720.0f;
    /// Metres the chase eye keeps from a building's face.
    static constexpr float kWallMargin = 0.6f;

  private:
    Vec3 ChaseEye(Vec3 pivot, Vec3 eye) const;

    CameraView view_ = CameraView::TopDown;
    bool placed_ = false;
    Vec3 eye_{0}, focus_{0};
    Vec3 lead_{0};  ///< how far the top-down view looks ahead of its subject, world units
    float pull_ = 1.0f;
    float shake_ = 0.0f;       ///< strength of the shake left
    float shakeClock_ = 0.0f;  ///< seconds into the shake (its wobble's phase)
    const CameraObstacles* obstacles_ = nullptr;
};

/// The world (x right, y up, z north) in the camera's right-handed frame: z is mirrored once here.
glm::mat4 WorldLookAt(Vec3 eye, Vec3 focus, Vec3 up);

}  // namespace citydrive
