#include "app/frame_painter.h"

#include "app/canvas_draw.h"
#include "app/touch_controls_painter.h"
#include "app/ui_elements.h"
#include "engine/engine.h"

namespace citydrive {

FramePainter::FramePainter(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer), sprites_(renderer) {}

void FramePainter::Paint(Engine& engine, const OverlayState& overlays, const GameObject* player) {
    CanvasDraw draw(renderer_);
    world_.Paint(engine, draw, text_);
    PaintOverlay(engine, overlays, player);
}

void FramePainter::PaintOverlay(Engine& engine, const OverlayState& overlays, const GameObject* player) {
    CanvasDraw draw(renderer_);
    const MinimapPainter::Options map{overlays.fullMap, overlays.mapNorthUp};
    if (!map.fullMap) minimap_.Paint(engine, player, map, draw, &text_);
    ui_.Paint(CollectUiElements(engine), engine.time().frames(), draw, text_, sprites_);
    if (map.fullMap) minimap_.Paint(engine, player, map, draw, &text_);  // over the HUD
    if (touch_) PaintTouchControls(*touch_, draw, text_);
    overlays_.Paint(overlays, draw, text_);
    text_.EndFrame();
}

}  // namespace citydrive
