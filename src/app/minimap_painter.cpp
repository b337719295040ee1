/*
 * Paints the corner map and the full map from the places, goals and route kept in its members.
 * Each Paint call refreshes the places, stops when there are no streets, and then takes one of the
 * two paths. Both set up a WorldView with centre, scale and screen centre, and the helpers put
 * world points on the canvas through it, so streets, route and dots line up. Later shapes cover
 * earlier ones, so the order of calls is the stacking order. The corner map's zoom depends on
 * earlier frames, as its span eases towards the wanted one.
 */
#include "app/minimap_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/canvas_draw.h"
#include "app/overlay_layout.h"
#include "app/text_painter.h"
#include "app/world_view.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/models/waypoint_marker.h"
#include "engine/physics/rigidbody.h"
#include "kit/speed_units.h"

namespace citydrive {

namespace {

constexpr Color kBackground{0.05f, 0.07f, 0.09f, 0.78f};
constexpr Color kRoad{0.62f, 0.64f, 0.68f, 1.0f};
constexpr Color kFrame{0.9f, 0.9f, 0.95f, 0.9f};
constexpr Color kPlayer = MapPlaces::kPlayerColor;
constexpr Color kRoute{0.2f, 0.85f, 1.0f, 0.95f};
constexpr Color kOutline{0.0f, 0.0f, 0.0f, 0.8f};
constexpr float kZoomPerKmh = 3.0f;   // corner map: world units more across per km/h
// The share is per frame, not per second: at 0.04 about half the gap is left after 17 frames.
constexpr float kZoomFollow = 0.04f;  // share of the way to the wanted span it goes each frame

// Without a player the map centres on the main camera, and without a camera on the origin, so
// there is a centre in each case.
Vec3 Focus(const GameObject* player) {
    if (player) return player->transform().position();
    if (const Camera* camera = Camera::Main()) return camera->transform().position();
    return {0, 0, 0};
}

float SpeedKmh(const GameObject* player) {
    if (!player) return 0.0f;
    const auto* body = player->GetComponent<Rigidbody>();
    if (!body) return 0.0f;
    const Vec3 v = body->velocity();
    // Vertical speed is left out, so a fall or a jump does not zoom the map out.
    return std::sqrt(v.x * v.x + v.z * v.z) * kKmhPerMps;
}

/// The streets the map shows: ones wholly outside `area` (the canvas rectangle drawing is clipped to) are
/// left out, which leaves the picture as it is and spares most of a big city's streets.
void PaintRoads(const std::vector<const Renderer*>& roads, const WorldView& view,
                const RectTransform::Rect& area, CanvasDraw& draw) {
    // The distance from the view's centre to the farthest corner of the area gives a circle that
    // holds the area however the map is turned. For the 190-wide corner map at a span of 220 that
    // is about 134 canvas units, or 156 world units.
    const float farX =
        std::max(std::abs(area.x - view.screenCenter.x), std::abs(area.x + area.width - view.screenCenter.x));
    const float farY = std::max(std::abs(area.y - view.screenCenter.y),
                                std::abs(area.y + area.height - view.screenCenter.y));
    const float reach = std::sqrt(farX * farX + farY * farY) / view.pixelsPerUnit;
    for (const Renderer* r : roads) {
        if (!r->isActiveAndEnabled()) continue;
        const Transform& t = r->transform();
        const Vec3 p = t.position();
        const Vec3 scale = t.lossyScale();
        // The length is size.y scaled by z, since the street lies flat. The absolute values keep a
        // mirrored street's sizes positive.
        const float w = r->size.x * std::abs(scale.x), l = r->size.y * std::abs(scale.z);
        // The view's centre is a 2D point whose y holds the world z.
        const float dx = p.x - view.center.x, dz = p.z - view.center.y;
        // Half the street's diagonal is added because its position is its middle: a long street
        // can cross the map while its middle lies far outside.
        const float within = reach + 0.5f * std::sqrt(w * w + l * l) + 1.0f;
        if (dx * dx + dz * dz > within * within) continue;
        const float a = glm::radians(YawOf(t.rotation()));
        // At yaw 0 right is +x and forward +z; at yaw 90 right is -z and forward +x. Both are half
        // lengths, measured from the middle.
        const Vec3 right = Vec3{std::cos(a), 0, -std::sin(a)} * (w * 0.5f);
        const Vec3 forward = Vec3{std::sin(a), 0, std::cos(a)} * (l * 0.5f);
        // The corners go round the outline in order; swapping two would make the polygon cross
        // itself.
        const Vec2 corners[] = {view.ToCanvas(p - right - forward), view.ToCanvas(p + right - forward),
                                view.ToCanvas(p + right + forward), view.ToCanvas(p - right + forward)};
        draw.FillPolygon(corners, 4, kRoad);
    }
}

void PaintPlaces(const MapPlaces& places, const WorldView& view, float radius, CanvasDraw& draw) {
    for (const MapPlaces::Place& place : places.places()) {
        if (!place.object->activeInHierarchy()) continue;  // a starter of a finished level, say
        const MapPlaces::Kind& kind = places.kinds()[place.kind];
        PaintMapIcon(draw, kind.icon, view.ToCanvas(place.object->transform().position()), radius,
                     kind.color);
    }
}

Color MarkerTint(const WaypointMarker& marker) {
    // The icon's colour multiplies the marker's channel by channel, so 0.5 and 0.5 give 0.25. A
    // marker without an icon keeps its own colour.
    Color tint = marker.color;
    if (marker.icon)
        tint = {tint.r * marker.icon->color.r, tint.g * marker.icon->color.g, tint.b * marker.icon->color.b,
                tint.a * marker.icon->color.a};
    return tint;
}

void PaintRoute(const std::vector<Vec3>& route, const Vec3& from, const WorldView& view, float thickness,
                CanvasDraw& draw) {
    // The line starts at the current position because the route is reused until the player has
    // moved some way, and its first point may lag behind. An empty route draws nothing.
    Vec2 last = view.ToCanvas(from);
    for (const Vec3& p : route) {
        const Vec2 next = view.ToCanvas(p);
        draw.Line(last, next, kRoute, thickness);
        last = next;
    }
}

/// The player's arrow at canvas point `c`, pointing along unit `f`.
void PaintPlayer(Vec2 c, Vec2 f, float size, CanvasDraw& draw) {
    // This is the heading turned a quarter to the right: (0, 1) gives (1, 0).
    const Vec2 r{f.y, -f.x};
    const float o = 1.6f;  // the dark rim that keeps the white arrow readable on the pale streets
    // For size 6 the arrow reaches 9 ahead and 6 behind and to each side. The rim goes to about
    // 11.9 ahead, 7.6 behind and 8.6 sideways, so it must be painted first.
    draw.FillPolygon({c + f * (size * 1.5f + o * 1.8f), c - f * (size + o) + r * (size + o * 1.6f),
                      c - f * (size + o) - r * (size + o * 1.6f)},
                     kOutline);
    draw.FillPolygon({c + f * (size * 1.5f), c - f * size + r * size, c - f * size - r * size}, kPlayer);
}

void PaintPlayer(const GameObject* player, const WorldView& view, float size, CanvasDraw& draw) {
    if (!player) return;
    const float a = glm::radians(YawOf(player->transform().rotation()));
    // The tiny upward part keeps a zero direction from normalizing to NaN.
    const Vec2 f = glm::normalize(view.Direction(std::sin(a), std::cos(a)) + Vec2{0, 1e-6f});
    PaintPlayer(view.ToCanvas(player->transform().position()), f, size, draw);
}

/// The districts' names, large and faint under everything, and the main streets' along them.
void PaintLabels(const MapPlaces& places, const WorldView& view, TextPainter& text) {
    for (const MapPlaces::Label& label : places.labels()) {
        const Vec2 at = view.ToCanvas(label.at);
        if (!label.street) {
            text.DrawCentered(label.text, {0.85f, 0.9f, 1.0f, 0.55f}, 22, true, at);
        } else if (!label.alongZ) {
            text.DrawCentered(label.text, {1.0f, 0.95f, 0.7f, 0.95f}, 15, false, at + Vec2{0, 9});
        } else {
            // Down a north-south street, one letter under the other beside it.
            float y = at.y + 6.0f * static_cast<float>(label.text.size());
            for (char ch : label.text) {
                // A space draws nothing but still takes its 12 units, which keeps the words of a
                // name apart.
                if (ch != ' ')
                    text.DrawCentered(std::string(1, ch), {1.0f, 0.95f, 0.7f, 0.95f}, 14, false,
                                      {at.x + 11.0f, y});
                y -= 12.0f;
            }
        }
    }
}

}  // namespace

// Canvas y grows upward, so the top-right corner is reached by subtracting side and margin from
// both canvas sizes.
RectTransform::Rect MinimapPainter::Area() {
    constexpr float side = 190.0f, margin = 12.0f;
    return {RectTransform::kCanvasWidth - side - margin, RectTransform::kCanvasHeight - side - margin, side,
            side};
}

RectTransform::Rect MinimapPainter::FullArea() {
    // Between the advert banner's strips at the top and the bottom of the screen, so it covers no part.
    const float banner = overlay_layout::Banner(true).height;
    const float side = RectTransform::kCanvasHeight - 2.0f * (banner + 6.0f);
    return {150.0f, (RectTransform::kCanvasHeight - side) * 0.5f, side, side};
}

float MinimapPainter::SpanAt(float speedKmh) {
    // At 60 km/h the span is 220 + 180 = 400; the cap of 560 is reached at about 113 km/h.
    // Negative speeds count as standing still.
    return std::clamp(kWorldSpan + std::max(0.0f, speedKmh) * kZoomPerKmh, kWorldSpan, kMaxSpan);
}

void MinimapPainter::Paint(Engine& engine, const GameObject* player, CanvasDraw& draw) {
    Paint(engine, player, Options{}, draw, nullptr);
}

void MinimapPainter::Paint(Engine& engine, const GameObject* player, const Options& options, CanvasDraw& draw,
                           TextPainter* text) {
    // The refresh comes first, as the street check and both maps read what it gathers.
    places_.Refresh(engine);
    if (places_.roads().empty()) return;
    if (options.fullMap) {
        PaintFull(engine, player, draw, text);
    } else {
        PaintCorner(engine, player, options.northUp, draw);
    }
}

void MinimapPainter::PaintCorner(Engine& engine, const GameObject* player, bool northUp, CanvasDraw& draw) {
    const RectTransform::Rect area = Area();
    const Vec3 focus = Focus(player);
    // With 400 wanted, a span of 220 goes to 227.2 and then to about 234.1, so a sudden change of
    // speed does not make the map jump.
    span_ += (SpanAt(SpeedKmh(player)) - span_) * kZoomFollow;
    WorldView view;
    view.center = {focus.x, focus.z};
    view.pixelsPerUnit = area.width / span_;
    view.screenCenter = area.center();
    if (!northUp && player) view.yawDegrees = YawOf(player->transform().rotation());

    draw.FillRect(area, kBackground);
    draw.Clip(area);
    PaintRoads(places_.roads(), view, area, draw);
    const std::vector<const WaypointMarker*>& goals = markers_.Goals(engine, focus);
    if (goals.empty()) {
        // Dropping the old route makes the next goal start with a new search, even when it lies
        // close to the last one.
        route_.Clear();
    } else {
        // The route leads to the first goal alone; the others get just their dots.
        PaintRoute(route_.To(engine.activeScene(), focus, goals.front()->transform().position()), focus, view,
                   3.0f, draw);
    }
    PaintPlaces(places_, view, 3.5f, draw);
    // The clip is lifted so that goal dots on the edge stay whole: the largest, 15.5 with its rim,
    // sits 7 inside the edge and so crosses it.
    draw.ClearClip();
    // Markers beyond the map's edge sit on the edge, in their direction, so the way to the goal always shows.
    const float inner = area.width * 0.5f - 7.0f;
    for (const WaypointMarker* marker : goals) {
        Vec2 offset = view.ToCanvas(marker->transform().position()) - view.screenCenter;
        const float reach = std::max(std::abs(offset.x), std::abs(offset.y));
        // Scaling both parts by one factor keeps the direction: with inner at 88, (176, 100)
        // becomes (88, 50). A goal at the very centre is never divided by zero, as it is not
        // beyond the edge.
        if (reach > inner) offset *= inner / reach;
        const float radius = std::clamp(5.0f * marker->size, 2.0f, 14.0f);
        draw.FillCircle(view.screenCenter + offset, radius + 1.5f, kOutline);
        draw.FillCircle(view.screenCenter + offset, radius, MarkerTint(*marker));
    }
    draw.Clip(area);
    PaintPlayer(player, view, 6.0f, draw);
    draw.ClearClip();
    // The frame comes after the clip is lifted, so its stroke is not cut at the area's edge.
    draw.OutlineRect(area, kFrame, 2.0f);
    if (!northUp) {  // which way north lies
        const Vec2 n = glm::normalize(view.Direction(0.0f, 1.0f));
        draw.FillCircle(area.center() + n * (area.width * 0.5f - 9.0f), 4.0f, {0.95f, 0.3f, 0.25f, 1.0f});
    }
}

void MinimapPainter::PaintFull(Engine& engine, const GameObject* player, CanvasDraw& draw,
                               TextPainter* text) {
    const RectTransform::Rect area = FullArea();
    const Vec2 low = places_.low(), high = places_.high();
    // The longer side of the city sets the scale for both axes, with 4% to spare: 1000 by 800
    // gives 1040. The floor of 1 keeps the scale finite when the bounds have no extent.
    const float span = std::max({high.x - low.x, high.y - low.y, 1.0f}) * 1.04f;
    WorldView view;
    view.center = (low + high) * 0.5f;
    view.pixelsPerUnit = area.width / span;
    view.screenCenter = area.center();
    const Vec3 focus = Focus(player);

    draw.FillRect({0, 0, RectTransform::kCanvasWidth, RectTransform::kCanvasHeight}, {0, 0, 0, 0.55f});
    draw.FillRect(area, {0.05f, 0.07f, 0.09f, 0.95f});
    draw.Clip(area);
    PaintRoads(places_.roads(), view, area, draw);
    const std::vector<const WaypointMarker*>& goals = markers_.Goals(engine, focus);
    // The route is shared with the corner map, so switching maps needs no new search while player
    // and goal stay near where they were.
    if (!goals.empty())
        PaintRoute(route_.To(engine.activeScene(), focus, goals.front()->transform().position()), focus, view,
                   2.5f, draw);
    if (text) PaintLabels(places_, view, *text);
    PaintPlaces(places_, view, 5.5f, draw);
    // Goals are not pulled to the edge here; one beyond the city's bounds is cut off by the clip.
    for (const WaypointMarker* marker : goals) {
        const Vec2 at = view.ToCanvas(marker->transform().position());
        draw.FillCircle(at, 7.0f, kOutline);
        draw.FillCircle(at, 5.5f, MarkerTint(*marker));
    }
    PaintPlayer(player, view, 7.0f, draw);
    draw.ClearClip();
    draw.OutlineRect(area, kFrame, 2.0f);

    // The legend, to the right of the map.
    const float x = area.x + area.width + 30.0f;
    // This is the middle of the current legend row. A symbol must be drawn before its label,
    // because the label moves y down to the next row.
    float y = area.y + area.height - 30.0f;
    const auto label = [&](const std::string& words) {
        if (text) text->Draw(words, false, {1, 1, 1, 1}, 20, TextAlignment::Left, {x + 24, y - 14, 360, 28});
        // The row advances even without a text painter, so the symbols keep their places.
        y -= 32.0f;
    };
    const auto line = [&](Color color, const std::string& words, bool ring) {
        if (ring) draw.FillCircle({x + 8, y}, 8.0f, kOutline);
        draw.FillCircle({x + 8, y}, ring ? 6.0f : 5.0f, color);
        label(words);
    };
    if (text)
        text->Draw("<b>City map</b>  (M closes it)", true, {1, 1, 1, 1}, 24, TextAlignment::Left,
                   {x, y - 14, 380, 30});
    y -= 44.0f;
    PaintPlayer({x + 8, y}, {0, 1}, 7.0f, draw);
    label("You");
    line(kRoute, "Way to the goal", false);
    line({1, 1, 1, 1}, "Goal", true);
    // Each kind's row uses the same icon and colour as its dots on the map.
    for (const MapPlaces::Kind& kind : places_.kinds()) {
        PaintMapIcon(draw, kind.icon, {x + 8, y}, 6.0f, kind.color);
        label(kind.label);
    }
}

}  // namespace citydrive
