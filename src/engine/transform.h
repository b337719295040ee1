#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace citydrive {

class GameObject;

/// Position, rotation and scale of an object, relative to its parent. World values are computed through the
/// parent chain on demand; nothing is cached, so a moved parent carries its children at once.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Touch();
    }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        Touch();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Touch();
        ++layoutEpoch_;
    }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    /// Turns the forward axis toward a world point, keeping `up` as close as it can.
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);
    /// Rotates by Euler degrees about the local axes (or world axes when `world` is set).
    void Rotate(const Vec3& eulerDegrees, bool world = false);
    void Translate(const Vec3& offset, bool world = true);

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    /// A parent that is this transform or one of its descendants is refused (logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Top-most ancestor (itself when it has no parent).
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; null when out of range.
    Transform* GetChild(int index) const;
    /// Descendant by a "/"-separated path of names ("Door/Hinge"); null when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;

    /// Grows whenever this transform or one of its ancestors is changed in any way, so an unchanged stamp
    /// means an unchanged world pose (the stamps come from one counter, and the newest change wins).
    uint64_t poseStamp() const;
    /// The same stamp over this transform and its ancestors below `top` (excluded): what the pose relative
    /// to `top` depends on. `top` must be this transform or an ancestor.
    uint64_t poseStampBelow(const Transform& top) const;
    /// Grows on every re-parenting and every scale change anywhere, which is what relative layouts of
    /// shapes and the search for an owning body depend on beyond the poses.
    static uint64_t layoutEpoch() { return layoutEpoch_; }
    /// From now on every change to this transform's pose moves watchedPoseEpoch. Watching a set of
    /// transforms that seldom move, and their ancestors, lets one number tell whether any of them moved,
    /// where their stamps would have to be visited one by one.
    void WatchPose() const { watched_ = true; }
    static uint64_t watchedPoseEpoch() { return watchedPoseEpoch_; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void DetachFromParent();
    void Touch() {
        stamp_ = ++stampCounter_;
        if (watched_) ++watchedPoseEpoch_;
    }

    static inline uint64_t stampCounter_ = 0;
    static inline uint64_t layoutEpoch_ = 0;
    static inline uint64_t watchedPoseEpoch_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    uint64_t stamp_ = ++stampCounter_;
    mutable bool watched_ = false;
};

}  // namespace citydrive
