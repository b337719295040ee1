#include "app/minimap_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/canvas_draw.h"
#include "app/world_view.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/renderer.h"
#include "engine/models/waypoint_marker.h"

namespace citydrive {

namespace {

constexpr Color kBackground{0.05f, 0.07f, 0.09f, 0.78f};
constexpr Color kRoad{0.62f, 0.64f, 0.68f, 1.0f};
constexpr Color kFrame{0.9f, 0.9f, 0.95f, 0.9f};
constexpr Color kPlayer{1.0f, 0.85f, 0.1f, 1.0f};

}  // namespace

RectTransform::Rect MinimapPainter::Area() {
    constexpr float side = 190.0f, margin = 12.0f;
    return {RectTransform::kCanvasWidth - side - margin, RectTransform::kCanvasHeight - side - margin, side,
            side};
}

void MinimapPainter::Paint(Engine& engine, const GameObject* player, CanvasDraw& draw) {
    std::vector<const Renderer*> roads;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (Component* c : scene->components())
            if (auto* r = dynamic_cast<Renderer*>(c); r && r->layer == kRoadLayer && r->isActiveAndEnabled())
                roads.push_back(r);
    if (roads.empty()) return;

    const RectTransform::Rect area = Area();
    Vec3 focus{0, 0, 0};
    if (player)
        focus = player->transform().position();
    else if (const Camera* camera = Camera::Main())
        focus = camera->transform().position();
    WorldView view;
    view.center = {focus.x, focus.z};
    view.pixelsPerUnit = area.width / kWorldSpan;
    view.screenCenter = area.center();

    draw.FillRect(area, kBackground);
    draw.Clip(area);
    for (const Renderer* r : roads) {
        const Transform& t = r->transform();
        const Vec3 scale = t.lossyScale();
        const float w = r->size.x * std::abs(scale.x), l = r->size.y * std::abs(scale.z);
        const float a = glm::radians(YawOf(t.rotation()));
        const Vec3 p = t.position();
        const Vec3 right = Vec3{std::cos(a), 0, -std::sin(a)} * (w * 0.5f);
        const Vec3 forward = Vec3{std::sin(a), 0, std::cos(a)} * (l * 0.5f);
        draw.FillPolygon({view.ToCanvas(p - right - forward), view.ToCanvas(p + right - forward),
                          view.ToCanvas(p + right + forward), view.ToCanvas(p - right + forward)},
                         kRoad);
    }
    draw.ClearClip();
    // Markers beyond the map's edge sit on the edge, in their direction, so the way to the goal always shows.
    const float inner = area.width * 0.5f - 7.0f;
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (Component* c : scene->components()) {
            auto* marker = dynamic_cast<WaypointMarker*>(c);
            if (!marker || !marker->visibleOnDisplay() || marker->destroyed()) continue;
            Vec2 offset = view.ToCanvas(marker->transform().position()) - view.screenCenter;
            const float reach = std::max(std::abs(offset.x), std::abs(offset.y));
            if (reach > inner) offset *= inner / reach;
            Color tint = marker->color;
            if (marker->icon)
                tint = {tint.r * marker->icon->color.r, tint.g * marker->icon->color.g,
                        tint.b * marker->icon->color.b, tint.a * marker->icon->color.a};
            const float radius = std::clamp(5.0f * marker->size, 2.0f, 14.0f);
            draw.FillCircle(view.screenCenter + offset, radius + 1.5f, {0, 0, 0, 0.8f});
            draw.FillCircle(view.screenCenter + offset, radius, tint);
        }
    draw.Clip(area);
    if (player) {
        const float a = glm::radians(YawOf(player->transform().rotation()));
        const Vec2 f{std::sin(a), std::cos(a)};
        const Vec2 r{f.y, -f.x};
        const Vec2 c = view.screenCenter;
        draw.FillPolygon({c + f * 9.0f, c - f * 6.0f + r * 6.0f, c - f * 6.0f - r * 6.0f}, kPlayer);
    }
    draw.ClearClip();
    draw.OutlineRect(area, kFrame, 2.0f);
}

}  // namespace citydrive
