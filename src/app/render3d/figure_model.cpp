/*
 * Poses a figure as seven scaled pieces: head, trunk, hips, two arms and two legs. The pose first
 * sets a few angles and offsets from the time and the figure's look, then every piece is placed
 * relative to one body matrix. Nothing is kept between calls, so the same item and time give the
 * same pose.
 */
#include "app/render3d/figure_model.h"

#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

namespace citydrive {

namespace {

constexpr Color kSkinTones[] = {
    {0.96f, 0.8f, 0.66f, 1}, {0.86f, 0.65f, 0.48f, 1}, {0.62f, 0.43f, 0.3f, 1}, {0.42f, 0.28f, 0.2f, 1}};
constexpr Color kTrouserTones[] = {
    {0.18f, 0.22f, 0.36f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.45f, 0.38f, 0.28f, 1}};

/// A limb hanging from `pivot`, turned forward by `swing` degrees (and out to the side by `spread`).
glm::mat4 Limb(const glm::mat4& body, Vec3 pivot, float swing, float spread, Vec3 size) {
    // The last transform acts first: the piece is scaled, hung with its top at the pivot, swung,
    // spread and only then placed. Positive swing carries the lower end towards +z, positive
    // spread towards +x, which is why the left arm takes a negative spread.
    glm::mat4 m = glm::translate(body, pivot);
    m = glm::rotate(m, glm::radians(spread), Vec3{0, 0, 1});
    m = glm::rotate(m, glm::radians(-swing), Vec3{1, 0, 0});
    m = glm::translate(m, Vec3{0, -size.y * 0.5f, 0});
    return glm::scale(m, size);
}

glm::mat4 Part(const glm::mat4& body, Vec3 center, Vec3 size) {
    return glm::scale(glm::translate(body, center), size);
}

}  // namespace

void AppendFigureParts(const FigureItem& f, float time, std::vector<MeshInstance>& out) {
    const uint32_t h = f.look;
    const Color skin = kSkinTones[h % std::size(kSkinTones)];
    // The shift skips the two bits that choose the skin, so trousers vary independently of it:
    // look 13 gives entry 1 in both tables.
    const Color legs = kTrouserTones[(h >> 3) % std::size(kTrouserTones)];
    // The offset from the look covers about one full turn, so walkers do not step in time with
    // each other.
    const float phase = time * 6.2831853f * 1.7f + static_cast<float>(h % 628) * 0.01f;
    glm::mat4 body = glm::translate(glm::mat4(1.0f), f.position);
    body = glm::rotate(body, glm::radians(f.yawDegrees), Vec3{0, 1, 0});
    // Scaled after the move, so all later offsets are in the figure's own units and its feet stay
    // at the position.
    body = glm::scale(body, Vec3{f.scale});
    float legSwing = 0, armSwing = 0, bob = 0, breathe = 0;
    float rightArm = 0, rightSpread = 8;
    switch (f.pose) {
        case FigurePose::Walk:
            legSwing = 32.0f * std::sin(phase);
            // Opposite in sign to the leg on the same side, as in a natural walk.
            armSwing = -26.0f * std::sin(phase);
            // Highest when the legs pass each other, zero at full stride.
            bob = 0.04f * std::abs(std::cos(phase));
            rightArm = -armSwing;
            break;
        case FigurePose::Wave:
            rightArm = 170.0f;
            rightSpread = 25.0f + 22.0f * std::sin(time * 6.2831853f * 2.2f);
            breathe = 0.01f * std::sin(time * 3.0f);
            break;
        case FigurePose::Idle:
            breathe = 0.012f * std::sin(time * 2.4f + static_cast<float>(h % 100));
            armSwing = 3.0f * std::sin(time * 2.4f);
            rightArm = -armSwing;
            break;
        case FigurePose::Down:
            // Read from the bottom up: the middle is brought to the origin, the body tipped face
            // down, then raised off the ground. The head, at 1.62, ends 0.72 along +z and 0.15 up.
            body = glm::translate(body, Vec3{0, 0.15f, 0});
            body = glm::rotate(body, glm::radians(90.0f), Vec3{1, 0, 0});
            body = glm::translate(body, Vec3{0, -0.9f, 0});
            legSwing = 10.0f;
            armSwing = 50.0f;
            rightArm = 120.0f;
            break;
    }
    body = glm::translate(body, Vec3{0, bob, 0});
    out.push_back(MakeInstance(Part(body, {0, 1.62f + breathe, 0}, {0.27f, 0.28f, 0.27f}), skin));
    out.push_back(MakeInstance(Part(body, {0, 1.18f + breathe * 0.5f, 0}, {0.46f, 0.58f, 0.26f}), f.clothes));
    out.push_back(MakeInstance(Part(body, {0, 0.86f, 0}, {0.42f, 0.14f, 0.24f}), legs));
    out.push_back(
        MakeInstance(Limb(body, {-0.31f, 1.44f, 0}, armSwing, -8.0f, {0.13f, 0.62f, 0.14f}), f.clothes));
    out.push_back(
        MakeInstance(Limb(body, {0.31f, 1.44f, 0}, rightArm, rightSpread, {0.13f, 0.62f, 0.14f}), f.clothes));
    // A leg of 0.84 hung at 0.86 ends just above the ground.
    out.push_back(MakeInstance(Limb(body, {-0.11f, 0.86f, 0}, legSwing, 0, {0.17f, 0.84f, 0.19f}), legs));
    out.push_back(MakeInstance(Limb(body, {0.11f, 0.86f, 0}, -legSwing, 0, {0.17f, 0.84f, 0.19f}), legs));
}

}  // namespace citydrive
