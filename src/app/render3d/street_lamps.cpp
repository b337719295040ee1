#include "app/render3d/street_lamps.h"

#include <cmath>

#include "app/render3d/mesh_builder.h"

namespace citydrive {

std::vector<StreetLamp> StreetLamps::Place(const std::vector<GroundPiece>& ground) {
    std::vector<StreetLamp> lamps;
    for (const GroundPiece& piece : ground) {
        if (piece.kind != GroundKind::Road || piece.circle) continue;
        // A stretch runs along its longer side; squares are intersections and get none.
        const bool alongZ = piece.size.y >= piece.size.x;
        const float length = alongZ ? piece.size.y : piece.size.x;
        const float width = alongZ ? piece.size.x : piece.size.y;
        if (length < 2.0f * width || length < 2.0f * kClearOfEnds + 1.0f) continue;
        const glm::mat4 frame = PlaceYaw(piece.center, piece.yawDegrees);
        const Vec3 along = Vec3(frame * glm::vec4(alongZ ? 0 : 1, 0, alongZ ? 1 : 0, 0));
        const Vec3 across = Vec3(frame * glm::vec4(alongZ ? 1 : 0, 0, alongZ ? 0 : 1, 0));
        const float usable = length - 2.0f * kClearOfEnds;
        const int count = 1 + static_cast<int>(std::floor(usable / kSpacing));
        const float first = -0.5f * static_cast<float>(count - 1) * kSpacing;
        for (int i = 0; i < count; ++i) {
            const float side = i % 2 == 0 ? 1.0f : -1.0f;
            StreetLamp lamp;
            lamp.foot = piece.center + along * (first + kSpacing * static_cast<float>(i)) +
                        across * (side * (0.5f * width + kKerbGap));
            lamp.foot.y = 0;
            const Vec3 inward = -across * side;
            lamp.yawDegrees = glm::degrees(std::atan2(inward.x, inward.z));
            lamps.push_back(lamp);
        }
    }
    return lamps;
}

}  // namespace citydrive
