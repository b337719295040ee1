#pragma once
// Going round a walker in the vehicle's way, as a player does rather than creep along behind at walking
// pace: goals on the pavement (a collect level's coins) put the vehicle on the sidewalks the pedestrians
// walk. After a moment behind the walker the vehicle swings out to a side the buildings leave free and
// aims a few metres beyond it, until the walker is behind; then the navigator takes over again.
#include <optional>

#include "engine/math.h"

namespace citydrive {

class GameObject;
class ObstacleMap;
class Rigidbody;

class WalkerPass {
  public:
    float patience = 1.0f;    ///< seconds behind a walker before going round it, default 1
    float sideOffset = 3.0f;  ///< how far to the side of the walker the vehicle passes, metres, default 3
    float aimBeyond = 6.0f;   ///< how far beyond the walker the pass aims, metres, default 6
    float passedBy = 3.0f;    ///< the pass is over once the walker is this far behind, metres, default 3
    float timeLimit = 8.0f;   ///< a pass that takes longer is given up, seconds, default 8

    /// The walker (a street pedestrian still on its feet) that `body` is, or null.
    static GameObject* WalkerOf(const Rigidbody* body);

    /// One frame with `walker` the body in the way (null: none) while driving from `here` toward `target`;
    /// a pass begins once the walker has been in the way for `patience` and a side is free on `obstacles`
    /// (null: both are). A walker beyond the target is not in the way: the target comes first.
    void Follow(GameObject* walker, const Vec3& here, const Vec3& target, const ObstacleMap* obstacles,
                float dt);
    /// While passing, the point to steer at this frame; nothing once the pass is over.
    std::optional<Vec3> Aim(const Vec3& here, float dt);
    /// The walker being passed, or null.
    const GameObject* passing() const { return walker_; }
    void Reset();

  private:
    /// Where the pass aims: beside the walker on `side` (+1 right, -1 left), `ahead` metres past it.
    Vec3 PassPoint(const Vec3& walkerAt, float side, float ahead) const;

    GameObject* walker_ = nullptr;
    GameObject* followed_ = nullptr;
    Vec3 direction_{0, 0, 1};
    float side_ = 1.0f;
    float followTime_ = 0.0f;
    float passTime_ = 0.0f;
};

}  // namespace citydrive
