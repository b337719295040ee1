#pragma once
#include "engine/assets.h"
#include "engine/component.h"
#include "engine/math.h"

namespace citydrive {

/// A UI picture: a sprite tinted by `color`, or a flat panel of `color` without one.
class Image : public Component {
  public:
    SpriteRef sprite;              ///< picture, may be null (flat colour)
    Color color = Color::White();  ///< tint, default white
    float fillAmount = 1.0f;       ///< 0..1 share drawn (health bars), default 1
    bool raycastTarget = true;     ///< blocks presses to what lies below, default true
};

}  // namespace citydrive
