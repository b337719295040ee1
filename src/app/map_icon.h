#pragma once
// The shapes the maps mark places with: each kind of place has a shape and a colour of its own, so the map
// and its legend tell them apart even where two colours look alike.
#include <cstdint>

#include "engine/math.h"

namespace citydrive {

class CanvasDraw;

enum class MapIcon : uint8_t { Circle, Square, Diamond, Triangle, Hexagon, Star, Cross, Count };

/// Draws `icon` centred on `center`, about `radius` canvas units from its middle to its edge, in `color`
/// with a dark outline.
void PaintMapIcon(CanvasDraw& draw, MapIcon icon, Vec2 center, float radius, Color color);

}  // namespace citydrive
