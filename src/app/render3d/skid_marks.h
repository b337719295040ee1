#pragma once
// Dark tyre marks laid behind the rear wheels of a skidding vehicle; they stay a while on the road and fade.
#include <unordered_map>
#include <vector>

#include "app/render3d/gpu_mesh.h"

namespace citydrive {

class SkidMarks {
  public:
    /// Seconds a mark takes to fade away.
    static constexpr float kLifetime = 30.0f;
    /// Marks kept at most; the oldest go first.
    static constexpr size_t kCapacity = 1200;

    /// Lays marks for one wheel (identified by its vehicle and index) at `position` this frame.
    void Track(const void* vehicle, int wheel, Vec3 position, float width, bool skidding, float now);
    /// Forgets wheels not tracked for a while and appends the live marks as flat instances.
    void Append(float now, std::vector<MeshInstance>& out) const;
    size_t size() const { return marks_.size(); }

  private:
    struct Mark {
        Vec3 from, to;
        float width;
        float born;
    };
    struct Wheel {
        Vec3 last;
        bool down = false;
    };
    std::vector<Mark> marks_;
    size_t next_ = 0;
    std::unordered_map<uint64_t, Wheel> wheels_;
};

}  // namespace citydrive
