/*
 * Walks the road pieces, spaces lamps evenly about the middle of each long enough stretch and
 * drops those that would stand on or near another road. Everything is computed in the piece's own
 * axes and turned into the world by its yaw. The result depends only on the ground pieces and
 * their order.
 */
#include "app/render3d/street_lamps.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/matrix.hpp>

#include "app/render3d/mesh_builder.h"

namespace citydrive {

namespace {

/// Whether `p` lies on `piece` or within `margin` metres of it.
bool OnOrNear(const GroundPiece& piece, const Vec3& p, float margin) {
    // The point is taken into the piece's frame, where the test is a plain rectangle check. Its
    // height is replaced by the piece's own, so only the ground position counts.
    const glm::mat4 toPiece = glm::inverse(PlaceYaw(piece.center, piece.yawDegrees));
    const Vec3 local = Vec3(toPiece * glm::vec4(p.x, piece.center.y, p.z, 1));
    return std::fabs(local.x) <= piece.size.x * 0.5f + margin &&
           std::fabs(local.z) <= piece.size.y * 0.5f + margin;
}

}  // namespace

std::vector<StreetLamp> StreetLamps::Place(const std::vector<GroundPiece>& ground) {
    std::vector<StreetLamp> lamps;
    // Gathered beforehand because a lamp has to be checked against roads that come later in the
    // list as well.
    std::vector<const GroundPiece*> roads;
    for (const GroundPiece& piece : ground)
        if (piece.kind == GroundKind::Road && !piece.circle) roads.push_back(&piece);
    for (const GroundPiece& piece : ground) {
        if (piece.kind != GroundKind::Road || piece.circle) continue;
        // A stretch runs along its longer side; squares are intersections and get none.
        const bool alongZ = piece.size.y >= piece.size.x;
        const float length = alongZ ? piece.size.y : piece.size.x;
        const float width = alongZ ? piece.size.x : piece.size.y;
        if (length < 2.0f * width || length < 2.0f * kClearOfEnds + 1.0f) continue;
        const glm::mat4 frame = PlaceYaw(piece.center, piece.yawDegrees);
        // The fourth component is 0, so the frame turns these directions without adding the
        // piece's position.
        const Vec3 along = Vec3(frame * glm::vec4(alongZ ? 0 : 1, 0, alongZ ? 1 : 0, 0));
        const Vec3 across = Vec3(frame * glm::vec4(alongZ ? 1 : 0, 0, alongZ ? 0 : 1, 0));
        const float usable = length - 2.0f * kClearOfEnds;
        // A stretch 100 long has 82 usable, so 1 + 2 = 3 lamps at -30, 0 and 30 from its centre.
        // One 40 long has 22 usable and gets a single lamp in the middle.
        const int count = 1 + static_cast<int>(std::floor(usable / kSpacing));
        const float first = -0.5f * static_cast<float>(count - 1) * kSpacing;
        int kept = 0;  // the sides alternate among the lamps that stand
        for (int i = 0; i < count; ++i) {
            const float side = kept % 2 == 0 ? 1.0f : -1.0f;
            StreetLamp lamp;
            lamp.foot = piece.center + along * (first + kSpacing * static_cast<float>(i)) +
                        across * (side * (0.5f * width + kKerbGap));
            lamp.foot.y = 0;
            const Vec3 inward = -across * side;
            // The angle is measured from +z towards +x: an inward direction of +x gives 90
            // degrees.
            lamp.yawDegrees = glm::degrees(std::atan2(inward.x, inward.z));
            // A street drawn through its crossings as one piece would have lamps standing in them.
            bool inCrossing = false;
            // Pieces are told apart by address; without that check every lamp would be rejected by
            // its own road, whose edge is only kKerbGap away.
            for (const GroundPiece* other : roads)
                inCrossing = inCrossing || (other != &piece && OnOrNear(*other, lamp.foot, kClearOfEnds));
            if (inCrossing) continue;
            lamps.push_back(lamp);
            ++kept;
        }
    }
    return lamps;
}

}  // namespace citydrive
