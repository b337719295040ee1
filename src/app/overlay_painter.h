#pragma once
#include "app/overlay_layout.h"

namespace citydrive {

class CanvasDraw;
class TextPainter;

/// Draws the simulated ads package's banner and rewarded video (with its countdown and skip button) and the
/// rate popup, over everything else.
class OverlayPainter {
  public:
    void Paint(const OverlayState& state, CanvasDraw& draw, TextPainter& text);
};

}  // namespace citydrive
