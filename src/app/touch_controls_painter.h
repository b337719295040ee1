#pragma once

namespace citydrive {

class CanvasDraw;
class TextPainter;
class TouchControls;

/// Draws the on-screen controls when they are shown: translucent pads, lit while a finger is on them.
void PaintTouchControls(const TouchControls& controls, CanvasDraw& draw, TextPainter& text);

}  // namespace citydrive
