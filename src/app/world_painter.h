#pragma once
#include "app/world_view.h"

namespace citydrive {

class CanvasDraw;
class Engine;
class TextPainter;

/// Draws the world from above through the main camera: every active Renderer as a rotated box or circle in
/// its colour (shape "arrow": a triangle pointing forward, for goal arrows), by layer (ground, roads, props,
/// actors) and then scene order; active trigger volumes as faint shapes; live particle systems as puffs;
/// renderer labels as small texts.
class WorldPainter {
  public:
    /// Draws the world, or only clears the canvas when there is no enabled camera. Returns the view used
    /// (null camera: the default view).
    WorldView Paint(Engine& engine, CanvasDraw& draw, TextPainter& text);
};

}  // namespace citydrive
