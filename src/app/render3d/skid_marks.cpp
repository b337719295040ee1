/*
 * Turns the path of each skidding wheel into short segments, which Track stores in a ring of
 * limited size and Append emits as flat boxes that fade with age.
 */
#include "app/render3d/skid_marks.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace citydrive {

void SkidMarks::Track(const void* vehicle, int wheel, Vec3 position, float width, bool skidding, float now) {
    const uint64_t key =
        (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(vehicle)) << 3) ^ static_cast<uint64_t>(wheel);
    Wheel& w = wheels_[key];
    if (!skidding) {
        w.down = false;
        return;
    }
    // The first skidding frame only sets the starting point.
    if (!w.down) {
        w.down = true;
        w.last = position;
        return;
    }
    const float step = glm::length(position - w.last);
    // last stays put, so small steps add up: at 0.15 a frame the third frame lays a mark of 0.45.
    if (step < 0.4f) return;
    // A longer jump lays no mark, but the track goes on from the new place.
    if (step < 6.0f) {
        const Mark mark{w.last, position, width, now};
        if (marks_.size() < kCapacity) {
            marks_.push_back(mark);
        } else {
            // Once full, next_ points at the oldest mark.
            marks_[next_] = mark;
            next_ = (next_ + 1) % kCapacity;
        }
    }
    w.last = position;
}

void SkidMarks::Append(float now, std::vector<MeshInstance>& out) const {
    for (const Mark& m : marks_) {
        const float age = now - m.born;
        if (age < 0 || age > kLifetime) continue;
        const Vec3 d = m.to - m.from;
        const float length = glm::length(Vec2{d.x, d.z});
        if (length < 1e-3f) continue;
        const Vec3 middle = (m.from + m.to) * 0.5f;
        glm::mat4 t = glm::translate(glm::mat4(1.0f), {middle.x, 0.045f, middle.z});
        t = glm::rotate(t, std::atan2(d.x, d.z), Vec3{0, 1, 0});
        t = glm::scale(t, {m.width, 0.01f, length + 0.05f});
        const float fade = 1.0f - age / kLifetime;
        out.push_back(MakeInstance(t, {0.05f, 0.05f, 0.06f, 0.55f * fade}));
    }
}

}  // namespace citydrive
