#pragma once
#include "app/map_markers.h"
#include "app/map_places.h"
#include "app/minimap_route.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

class CanvasDraw;
class Engine;
class GameObject;
class TextPainter;

/// The maps (the on-screen navigation display). The corner map, top-right: the streets around the player,
/// turned with the player's heading (north up as an option), zooming out as the player drives faster; the
/// places (every mission kind's starters, the showroom, the vendors, the garage, the gate runs) as dots in
/// their colours; every enabled waypoint marker (the current goal) as a larger dot, on the edge when it lies
/// beyond; the way to the nearest goal along the streets as a line; the player as an arrow. The full map
/// (key M): the whole city north up, the same dots and way, and a legend. Drawn only in scenes that have
/// streets.
class MinimapPainter {
  public:
    struct Options {
        bool fullMap = false;  ///< the whole city over the screen instead of the corner map
        bool northUp = false;  ///< the corner map keeps north up instead of turning with the player
    };

    static constexpr int kRoadLayer = MapPlaces::kRoadLayer;
    static constexpr float kWorldSpan = 220.0f;  ///< world units across the corner map standing still
    static constexpr float kMaxSpan = 560.0f;    ///< the farthest it zooms out, world units across

    static RectTransform::Rect Area();
    static RectTransform::Rect FullArea();
    /// World units across the corner map at `speedKmh`.
    static float SpanAt(float speedKmh);

    void Paint(Engine& engine, const GameObject* player, CanvasDraw& draw);
    void Paint(Engine& engine, const GameObject* player, const Options& options, CanvasDraw& draw,
               TextPainter* text);

  private:
    void PaintCorner(Engine& engine, const GameObject* player, bool northUp, CanvasDraw& draw);
    void PaintFull(Engine& engine, const GameObject* player, CanvasDraw& draw, TextPainter* text);

    MapPlaces places_;
    MinimapRoute route_;
    float span_ = kWorldSpan;
    MapMarkers markers_;
};

}  // namespace citydrive
