#include "app/frame_painter.h"

#include <algorithm>
#include <cmath>

#include "app/canvas_draw.h"
#include "app/touch_controls_painter.h"
#include "app/ui_elements.h"
#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "platform/application.h"

namespace citydrive {

FramePainter::FramePainter(SDL_Renderer* renderer)
    : renderer_(renderer), text_(renderer), sprites_(renderer), colorPickers_(renderer) {}

// SDL frees a renderer's textures along with it, so the painter has to go before its renderer.
FramePainter::~FramePainter() {
    if (smallWorld_) SDL_DestroyTexture(smallWorld_);
}

void FramePainter::Paint(Engine& engine, const OverlayState& overlays, const GameObject* player) {
    const Application& app = engine.services().application();
    PaintWorld(engine, app.RenderScaleX(), app.RenderScaleY());
    PaintOverlay(engine, overlays, player);
}

void FramePainter::PaintWorld(Engine& engine, float scaleX, float scaleY) {
    // A tiny scale still gives a one-pixel texture. At a canvas width of 1280 and a scale of 0.5
    // this is 640.
    const int width = std::max(1, static_cast<int>(std::lround(RectTransform::kCanvasWidth * scaleX)));
    const int height = std::max(1, static_cast<int>(std::lround(RectTransform::kCanvasHeight * scaleY)));
    SDL_Texture* canvas = SDL_GetRenderTarget(renderer_);
    const bool full = width >= static_cast<int>(RectTransform::kCanvasWidth) &&
                      height >= static_cast<int>(RectTransform::kCanvasHeight);
    if (!full && (width != smallWidth_ || height != smallHeight_)) {
        if (smallWorld_) SDL_DestroyTexture(smallWorld_);
        smallWorld_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (smallWorld_) SDL_SetTextureBlendMode(smallWorld_, SDL_BLENDMODE_NONE);
        // The size is kept even when no texture could be made, so creation is tried again only
        // once the size changes, not at every frame.
        smallWidth_ = width;
        smallHeight_ = height;
    }
    // Without a smaller target (full scale, or none could be made) the world goes on the canvas itself.
    if (full || !smallWorld_ || SDL_SetRenderTarget(renderer_, smallWorld_) != 0) {
        CanvasDraw draw(renderer_);
        world_.Paint(engine, draw, text_);
        return;
    }
    // The world's canvas units land on the smaller target's pixels.
    SDL_RenderSetScale(renderer_, static_cast<float>(width) / RectTransform::kCanvasWidth,
                       static_cast<float>(height) / RectTransform::kCanvasHeight);
    {
        CanvasDraw draw(renderer_);
        world_.Paint(engine, draw, text_);
    }
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    SDL_SetRenderTarget(renderer_, canvas);
    // Null rectangles stretch the whole texture over the whole canvas; with blending off it
    // replaces what was there.
    SDL_RenderCopy(renderer_, smallWorld_, nullptr, nullptr);
}

void FramePainter::PaintOverlay(Engine& engine, const OverlayState& overlays, const GameObject* player) {
    RecordOverlay(engine, overlays, player);
    ReplayOverlay();
}

bool FramePainter::RecordOverlay(Engine& engine, const OverlayState& overlays, const GameObject* player) {
    current_ = 1 - current_;
    CanvasRecording& recording = recordings_[current_];
    // Words destroyed since, or a picker's picture filled anew, may leave the same calls meaning another
    // picture.
    recording.Reset(text_.forgotten() + colorPickers_.changes());
    CanvasDraw draw(renderer_, &recording);
    text_.SetRecording(&recording);
    // The corner map agrees with the view on which way is up, unless the player turned it the other way.
    const MinimapPainter::Options map{overlays.fullMap, overlays.mapNorthUp == overlays.viewTurnsWithPlayer};
    if (!map.fullMap) minimap_.Paint(engine, player, map, draw, &text_);
    uiElements_.Refresh(engine);
    ui_.Paint(uiElements_, engine.time().frames(), draw, text_, sprites_);
    if (map.fullMap) minimap_.Paint(engine, player, map, draw, &text_);  // over the HUD
    colorPickers_.Paint(engine, draw);
    if (touch_) PaintTouchControls(*touch_, draw, text_);
    overlays_.Paint(overlays, draw, text_);
    text_.SetRecording(nullptr);
    text_.EndFrame();
    const bool same = recorded_ && recording.SameAs(recordings_[1 - current_]);
    recorded_ = true;
    return !same;
}

}  // namespace citydrive
