#pragma once
#include "engine/ui/rect_transform.h"

namespace citydrive {

class CanvasDraw;
class Engine;
class GameObject;

/// The minimap in the top-right corner (the on-screen navigation display): the streets (renderers on the
/// roads layer) around the player, north up, every enabled waypoint marker as a dot in its colour (on the
/// edge when it lies beyond), the player as an arrow. Drawn only in scenes that have streets.
class MinimapPainter {
  public:
    static constexpr int kRoadLayer = 1;         ///< Renderer layer of streets
    static constexpr float kWorldSpan = 220.0f;  ///< world units across the map

    static RectTransform::Rect Area();
    void Paint(Engine& engine, const GameObject* player, CanvasDraw& draw);
};

}  // namespace citydrive
