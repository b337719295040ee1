/*
 * Paints one frame of the world from above, back to front. Paint derives a WorldView from the main
 * camera, and the helpers use it to turn world positions and sizes into canvas ones. Renderers are
 * gathered from both scenes and sorted by layer before drawing; trigger volumes and then particles
 * go over them. Nothing but a reused particle buffer is kept between frames.
 */
#include "app/world_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/canvas_draw.h"
#include "app/particle_puffs.h"
#include "app/text_painter.h"
#include "engine/engine.h"
#include "engine/models/camera.h"
#include "engine/models/particle_system.h"
#include "engine/models/renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"

namespace citydrive {

namespace {

constexpr Color kNoCamera{0.08f, 0.08f, 0.1f, 1.0f};
/// A renderer shape the front end draws as a triangle pointing along the object's forward axis (goal arrows).
constexpr const char* kArrowShape = "arrow";
constexpr Color kTriggerFill{0.35f, 0.85f, 1.0f, 0.14f};
constexpr Color kTriggerEdge{0.35f, 0.85f, 1.0f, 0.35f};

/// Corners of a rectangle of `width` x `length` centred on `center`, turned to `yaw`, on the canvas.
std::vector<Vec2> BoxCorners(const WorldView& view, Vec3 center, float yawDegrees, float width,
                             float length) {
    // At yaw 0 right is +x and forward is +z; at yaw 90 forward is +x and right is -z.
    const float a = glm::radians(yawDegrees);
    const Vec3 right{std::cos(a), 0, -std::sin(a)};
    const Vec3 forward{std::sin(a), 0, std::cos(a)};
    const Vec3 r = right * (width * 0.5f), f = forward * (length * 0.5f);
    // The corners run round the edge: back left, back right, front right, front left. The arrow
    // shape and the trigger outline both rely on this order.
    return {view.ToCanvas(center - r - f), view.ToCanvas(center + r - f), view.ToCanvas(center + r + f),
            view.ToCanvas(center - r + f)};
}

// Tests the square around a circle, so a shape just outside a canvas corner may still pass, but
// one that shows is not dropped.
bool OnCanvas(Vec2 p, float radius) {
    return p.x + radius >= 0 && p.x - radius <= RectTransform::kCanvasWidth && p.y + radius >= 0 &&
           p.y - radius <= RectTransform::kCanvasHeight;
}

// Calls `f` on the live, enabled components of type T, the active scene's first. The cast also
// accepts subclasses, so asking for Collider yields boxes and spheres alike.
template <class T, class F>
void ForEachLive(Engine& engine, F&& f) {
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (Component* c : scene->components())
            if (auto* t = dynamic_cast<T*>(c); t && t->isActiveAndEnabled() && !t->destroyed()) f(*t);
}

void PaintRenderer(const WorldView& view, CanvasDraw& draw, TextPainter& text, const Renderer& r) {
    const Transform& t = r.transform();
    const Vec3 scale = t.lossyScale();
    // A mirrored object has a negative scale; abs keeps its size positive. The renderer's size.y
    // is its length along the ground's z axis, not a height.
    const float width = r.size.x * std::abs(scale.x);
    const float length = r.size.y * std::abs(scale.z);
    const Vec3 p = t.position();
    const Vec2 c = view.ToCanvas(p);
    // Half the diagonal covers the box at any yaw: 3 by 4 units at 12 canvas units each gives 0.5
    // * 5 * 12 = 30.
    const float reach = 0.5f * std::sqrt(width * width + length * length) * view.pixelsPerUnit;
    if (!OnCanvas(c, reach)) return;
    const Color color = r.drawColor();
    if (r.renderShape() == RenderShape::Circle) {
        draw.FillCircle(c, 0.5f * std::max(width, length) * view.pixelsPerUnit, color);
    } else if (r.shape == kArrowShape) {
        // Corners 0 and 1 are the back; the point is the middle of the front edge.
        const std::vector<Vec2> box = BoxCorners(view, p, YawOf(t.rotation()), width, length);
        draw.FillPolygon({box[0], box[1], (box[2] + box[3]) * 0.5f}, color);
    } else {
        draw.FillPolygon(BoxCorners(view, p, YawOf(t.rotation()), width, length), color);
    }
    if (const std::string& label = r.shownLabel(); !label.empty()) {
        // The text grows with the zoom within limits: 12 canvas units per world unit gives 14.4,
        // cut to 14, while 5 would give 6 and is raised to 10.
        const int size = std::clamp(static_cast<int>(view.pixelsPerUnit * 1.2f), 10, 28);
        // Weighted brightness picks a readable text colour: pure green (0.59) gets black, pure red
        // (0.3) gets white. Alpha plays no part.
        const float luminance = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        text.DrawCentered(label, luminance > 0.55f ? Color::Black() : Color::White(), size, true, c);
    }
}

void PaintTrigger(const WorldView& view, CanvasDraw& draw, const Collider& collider) {
    if (!collider.isTrigger) return;
    const Transform& t = collider.transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 center = t.TransformPoint(collider.center);
    // Seen from above, a box's ground size is its x and z; its height is ignored. Colliders that
    // are neither box nor sphere draw nothing.
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const auto corners = BoxCorners(view, center, YawOf(t.rotation()), box->size.x * std::abs(scale.x),
                                        box->size.z * std::abs(scale.z));
        draw.FillPolygon(corners, kTriggerFill);
        for (size_t i = 0; i < corners.size(); ++i)
            draw.Line(corners[i], corners[(i + 1) % corners.size()], kTriggerEdge, 1.5f);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere stays round under uneven scaling by taking the larger ground scale: x 2 and z 3
        // triple the radius.
        const float radius =
            sphere->radius * std::max(std::abs(scale.x), std::abs(scale.z)) * view.pixelsPerUnit;
        draw.FillCircle(view.ToCanvas(center), radius, kTriggerFill);
    }
}

/// Puffs of a particle system as circles (see ParticlePuffs).
void PaintParticles(const WorldView& view, CanvasDraw& draw, const ParticleSystem& ps) {
    // Outlives the call, so its storage can be reused from one system and frame to the next.
    static thread_local std::vector<ParticlePuff> puffs;
    ParticlePuffs(ps, puffs);
    const Vec3 origin = ps.transform().position();
    for (const ParticlePuff& puff : puffs) {
        Color c = ps.startColor;
        // A puff fades as its life runs from 0 to 1: from 0.7 of the start colour's alpha down to
        // nothing.
        c.a *= 0.7f * (1.0f - puff.life);
        // It also swells: with startSize 1 at 12 canvas units per world unit, the radius goes from
        // 3.6 to 8.4. The floor of 1.5 keeps puffs visible when zoomed far out.
        draw.FillCircle(view.ToCanvas(origin + puff.offset),
                        std::max(1.5f, 0.5f * ps.startSize * (0.6f + 0.8f * puff.life) * view.pixelsPerUnit),
                        c);
    }
}

}  // namespace

WorldView WorldPainter::Paint(Engine& engine, CanvasDraw& draw, TextPainter& text) {
    const Camera* camera = Camera::Main();
    WorldView view;
    if (!camera) {
        draw.Clear(kNoCamera);
        return view;
    }
    view = WorldView::Of(*camera, RectTransform::kCanvasHeight,
                         {RectTransform::kCanvasWidth * 0.5f, RectTransform::kCanvasHeight * 0.5f});
    draw.Clear(camera->background);

    std::vector<const Renderer*> renderers;
    ForEachLive<Renderer>(engine, [&](const Renderer& r) { renderers.push_back(&r); });
    // The sort must be stable: renderers on the same layer keep the order they were gathered in,
    // so overlapping ones do not swap. Layers count across both scenes, so a persistent object on
    // a low layer lies under an active scene's object on a higher one.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const Renderer* a, const Renderer* b) { return a->layer < b->layer; });
    for (const Renderer* r : renderers) PaintRenderer(view, draw, text, *r);
    ForEachLive<Collider>(engine, [&](const Collider& c) { PaintTrigger(view, draw, c); });
    ForEachLive<ParticleSystem>(engine, [&](const ParticleSystem& ps) { PaintParticles(view, draw, ps); });
    return view;
}

}  // namespace citydrive
