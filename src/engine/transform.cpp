/*
 * Computes world poses by walking the parent chain, and turns world-space edits back into local
 * values through the parent's inverse. Setters end in Touch, which draws a new stamp that the pose
 * stamp queries pick up. Re-parenting changes the parent link and both child lists together and
 * advances the layout epoch.
 */
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"

namespace citydrive {

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// With own stamp 5, parent 9 and grandparent 7 the result is 9. The next change on the chain draws
// a number above all issued so far, so the maximum must rise.
uint64_t Transform::poseStamp() const {
    uint64_t stamp = stamp_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = std::max(stamp, t->stamp_);
    return stamp;
}

// Gives 0 when `top` is this transform itself, as nothing lies between them.
uint64_t Transform::poseStampBelow(const Transform& top) const {
    uint64_t stamp = 0;
    for (const Transform* t = this; t && t != &top; t = t->parent_) stamp = std::max(stamp, t->stamp_);
    return stamp;
}

// Multiplies axis by axis and ignores rotations, so under a rotated, unevenly scaled parent it
// only approximates the real stretch.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

void Transform::SetRotation(const Quat& world) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Touch();
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    const Vec3 dir = worldPoint - position();
    // A target at our own position gives no direction, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool world) {
    // A quaternion product applies its right factor first: delta on the left turns about world
    // axes, on the right about the object's own.
    const Quat delta = EulerDegrees(eulerDegrees);
    if (world) {
        SetRotation(delta * rotation());
    } else {
        SetLocalRotation(localRotation_ * delta);
    }
}

void Transform::Translate(const Vec3& offset, bool world) {
    SetPosition(position() + (world ? offset : rotation() * offset));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. With local position x = 1,
// scale 2 and no rotation or parent, world x = 5 becomes (5 - 1) / 2 = 2.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale flattens its axis and has no inverse; 0 keeps infinities and NaN out of the
    // result.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    Touch();
    ++layoutEpoch_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make every walk up the chain endless. A null parent passes and makes this a
    // root.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Errorf("SetParent: '{}' cannot become a child of its own descendant '{}'", owner_->name(),
                    newParent->gameObject().name());
        return;
    }
    // Pose and active state must be read before the links change, as all three depend on the old
    // ancestors.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const bool wasActive = owner_->activeInHierarchy();
    owner_->OnParentChanging(newParent);
    DetachFromParent();
    parent_ = newParent;
    // DetachFromParent returns early for a former root, so the stamp must also be renewed here.
    Touch();
    ++layoutEpoch_;
    if (parent_) parent_->children_.push_back(this);
    // Only position and rotation are restored; the local scale stays, so the world size may
    // change.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner_->OnParentChanged(wasActive);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// An empty path gives this transform. Each step takes the first live child of that name and never
// backtracks: with two children called "Door", "Door/Hinge" looks only in the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == name && !child->gameObject().destroyed()) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, which callers must allow for.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace citydrive
