#pragma once
#include <SDL.h>

#include "app/canvas_recording.h"
#include "app/color_picker_painter.h"
#include "app/minimap_painter.h"
#include "app/overlay_painter.h"
#include "app/sprite_cache.h"
#include "app/text_painter.h"
#include "app/ui_painter.h"
#include "app/world_painter.h"

namespace citydrive {

class Engine;
class GameObject;
class TouchControls;

/// Draws one whole frame on a render target of the reference canvas size (1280x720): the world through the
/// main camera, the minimap, the UI canvas, the immediate-mode tools, then the front end's overlays. Below a
/// render scale of 1 (the application's) the world is drawn on fewer pixels and stretched over the canvas;
/// the rest stays sharp.
class FramePainter {
  public:
    explicit FramePainter(SDL_Renderer* renderer);
    ~FramePainter();
    FramePainter(const FramePainter&) = delete;
    FramePainter& operator=(const FramePainter&) = delete;

    void Paint(Engine& engine, const OverlayState& overlays, const GameObject* player);
    /// What the UI shows as hovered and focused from now on.
    void SetUiHighlights(UiPainter::Highlights highlights) { ui_.SetHighlights(highlights); }
    /// The on-screen touch controls to draw over the UI (null: none).
    void SetTouchControls(const TouchControls* controls) { touch_ = controls; }
    /// Everything but the world: the minimap, the UI canvas and the overlays, on a target cleared by the
    /// caller (the layer over the 3D view).
    void PaintOverlay(Engine& engine, const OverlayState& overlays, const GameObject* player);
    /// PaintOverlay in two steps: works out what it would paint, without painting; false when that is what
    /// the call before worked out (the same picture).
    bool RecordOverlay(Engine& engine, const OverlayState& overlays, const GameObject* player);
    /// Paints what RecordOverlay worked out last.
    void ReplayOverlay() { recordings_[current_].Replay(renderer_); }
    /// Target pixels per canvas unit, so texts are rendered at the size they are shown (default 1).
    void SetPixelScale(float scale) { text_.SetPixelScale(scale); }
    /// The pixel format of the renderer's target (SDL_PIXELFORMAT_RGBA32 unless told).
    void SetTargetFormat(Uint32 format) { text_.SetTargetFormat(format); }
    /// The UI elements the last PaintOverlay or RecordOverlay found on screen.
    const UiElementList& uiElements() const { return uiElements_; }
    /// Where the last PaintOverlay painted, in canvas units (rows from the top).
    const PaintedArea& painted() const { return recordings_[current_].painted(); }

  private:
    void PaintWorld(Engine& engine, float scaleX, float scaleY);

    SDL_Renderer* renderer_;
    SDL_Texture* smallWorld_ = nullptr;  ///< the world below full scale, before it is stretched
    int smallWidth_ = 0, smallHeight_ = 0;
    TextPainter text_;
    SpriteCache sprites_;
    WorldPainter world_;
    MinimapPainter minimap_;
    UiPainter ui_;
    UiElementList uiElements_;
    ColorPickerPainter colorPickers_;
    const TouchControls* touch_ = nullptr;
    OverlayPainter overlays_;
    CanvasRecording recordings_[2];  ///< the overlay of this frame and of the one before
    int current_ = 0;
    bool recorded_ = false;
};

}  // namespace citydrive
