/*
 * Walks the fixed pad layout and draws a translucent fill, an outline and a centred caption for
 * each pad, with colours picked by whether it is pressed right now.
 */
#include "app/touch_controls_painter.h"

#include "app/canvas_draw.h"
#include "app/text_painter.h"
#include "app/touch_controls.h"

namespace citydrive {

void PaintTouchControls(const TouchControls& controls, CanvasDraw& draw, TextPainter& text) {
    if (!controls.visible) return;
    for (const TouchControls::Layout& l : TouchControls::kLayout) {
        const bool pressed = controls.Pressed(l.pad);
        const Color fill = pressed ? Color{1.0f, 1.0f, 1.0f, 0.55f} : Color{0.1f, 0.12f, 0.16f, 0.45f};
        draw.FillRect(l.area, fill);
        draw.OutlineRect(l.area, {1.0f, 1.0f, 1.0f, pressed ? 0.95f : 0.6f}, 3.0f);
        const Color label = pressed ? Color{0.1f, 0.1f, 0.12f, 1.0f} : Color{1.0f, 1.0f, 1.0f, 0.9f};
        // One or two chars are drawn at size 54, longer captions at 24. The count is in bytes, so
        // a single multi-byte symbol can count as long.
        text.DrawCentered(std::string(l.label), label, l.label.size() > 2 ? 24 : 54, true, l.area.center());
    }
}

}  // namespace citydrive
