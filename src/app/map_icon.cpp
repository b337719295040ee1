/*
 * Turns an icon kind into filled shapes on a CanvasDraw. PaintMapIcon runs Shape twice, first
 * larger in the dark colour and then at the asked size on top, so what sticks out becomes the
 * outline. The corner helpers go counter-clockwise from the top, and Shape scales the radius per
 * icon.
 */
#include "app/map_icon.h"

#include <cmath>
#include <vector>

#include "app/canvas_draw.h"

namespace citydrive {

namespace {

constexpr Color kOutline{0.0f, 0.0f, 0.0f, 0.85f};
constexpr float kTurn = 6.2831853f;

/// The corners of a regular `sides`-gon round `center`, the first straight up (canvas y is up).
std::vector<Vec2> Regular(Vec2 center, float radius, int sides, float startTurn = 0.25f) {
    // A quarter turn points straight up, so four sides put corners at the top, left, bottom and
    // right: the diamond.
    std::vector<Vec2> corners;
    for (int i = 0; i < sides; ++i) {
        const float a = kTurn * (startTurn + static_cast<float>(i) / static_cast<float>(sides));
        corners.push_back(center + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    return corners;
}

std::vector<Vec2> StarCorners(Vec2 center, float radius) {
    std::vector<Vec2> corners;
    for (int i = 0; i < 10; ++i) {
        const float a = kTurn * (0.25f + static_cast<float>(i) / 10.0f);
        // Even corners are the tips, odd ones the notches between them.
        const float r = i % 2 == 0 ? radius : radius * 0.45f;
        corners.push_back(center + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return corners;
}

void Shape(CanvasDraw& draw, MapIcon icon, Vec2 c, float r, Color color) {
    switch (icon) {
        case MapIcon::Circle:
        case MapIcon::Count:
            draw.FillCircle(c, r, color);
            return;
        case MapIcon::Square:
            draw.FillRect({c.x - r * 0.85f, c.y - r * 0.85f, r * 1.7f, r * 1.7f}, color);
            return;
        case MapIcon::Diamond:
            draw.FillPolygon(Regular(c, r * 1.15f, 4), color);
            return;
        case MapIcon::Triangle:
            draw.FillPolygon(Regular(c, r * 1.2f, 3), color);
            return;
        case MapIcon::Hexagon:
            draw.FillPolygon(Regular(c, r * 1.05f, 6), color);
            return;
        case MapIcon::Star: {
            // Drawn as five triangles and the middle, since the painter fills convex shapes.
            const std::vector<Vec2> star = StarCorners(c, r * 1.3f);
            // Tip i joins the notches on either side; adding 9 modulo 10 steps back one without
            // going negative, so tip 0 takes corners 1 and 9.
            for (int i = 0; i < 10; i += 2)
                draw.FillPolygon({star[static_cast<size_t>(i)], star[static_cast<size_t>((i + 1) % 10)],
                                  star[static_cast<size_t>((i + 9) % 10)]},
                                 color);
            std::vector<Vec2> middle;
            for (int i = 1; i < 10; i += 2) middle.push_back(star[static_cast<size_t>(i)]);
            draw.FillPolygon(middle, color);
            return;
        }
        case MapIcon::Cross:
            draw.FillRect({c.x - r, c.y - r * 0.35f, r * 2.0f, r * 0.7f}, color);
            draw.FillRect({c.x - r * 0.35f, c.y - r, r * 0.7f, r * 2.0f}, color);
            return;
    }
}

}  // namespace

void PaintMapIcon(CanvasDraw& draw, MapIcon icon, Vec2 center, float radius, Color color) {
    // Drawn first, or it would cover the colour. The 1.3 is added before Shape's factors, so the
    // rim varies: a square's sides show 0.85 * 1.3, about 1.1 units.
    Shape(draw, icon, center, radius + 1.3f, kOutline);
    Shape(draw, icon, center, radius, color);
}

}  // namespace citydrive
