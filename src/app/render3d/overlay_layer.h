#pragma once
// The 2D layer over the 3D view: the minimap, the UI canvas and the front end's overlays painted exactly as
// the flat view paints them (same painters, same layout, same hit areas), into a transparent picture the
// size of the output, then laid over the world in one draw. Only the parts that hold anything (see
// OverlayTiles) are cleared, handed to the driver and drawn. The canvas is scaled and letterboxed into the
// output as the window maps pointer positions, and texts are rendered at the output's pixel size, so they
// stay crisp at any window size. A backdrop that covers the whole canvas (the pause screen's, the wasted
// screen's) is drawn over the bars beside it too, so it covers the whole window.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/render3d/overlay_tiles.h"
#include "app/render3d/shader_program.h"
#include "app/ui_painter.h"
#include "engine/math.h"

namespace citydrive {

class Engine;
class FramePainter;
class GameObject;
class TouchControls;
class UiElementList;
struct OverlayState;

class OverlayLayer {
  public:
    OverlayLayer();
    ~OverlayLayer();
    OverlayLayer(const OverlayLayer&) = delete;
    OverlayLayer& operator=(const OverlayLayer&) = delete;

    bool Init(std::string& error);
    void SetUiHighlights(UiPainter::Highlights highlights) { highlights_ = highlights; }
    void SetTouchControls(const TouchControls* controls) { touch_ = controls; }
    /// Paints the 2D layer for an output of `width` x `height` and lays it over the bound framebuffer.
    void Draw(Engine& engine, const OverlayState& overlays, const GameObject* player, int width, int height) {
        Paint(engine, overlays, player, width, height);
        Present(width, height);
    }
    /// The CPU's part: paints the layer in memory and finds what holds anything. It makes no GL call, so it
    /// can run on a thread without the context while the driver draws the world.
    void Paint(Engine& engine, const OverlayState& overlays, const GameObject* player, int width, int height);
    /// Hands the painted runs to the texture and lays them over the bound framebuffer (`width` x `height`,
    /// the size last painted for).
    void Present(int width, int height);

  private:
    bool Resize(int width, int height);
    /// The colour of the top-most image now on screen that covers the whole canvas (alpha 0: none).
    static Color FindBackdrop(const UiElementList& elements);
    void DrawBars(int width, int height);

    ShaderProgram program_, backdropProgram_;
    Color backdrop_{0, 0, 0, 0};  ///< of the last Paint
    GLuint texture_ = 0, vao_ = 0, corners_ = 0;
    OverlayTiles tiles_;
    std::vector<float> cornerScratch_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<FramePainter> painter_;
    int width_ = 0, height_ = 0;  ///< the output
    bool painted_ = false;        ///< the picture holds the last Paint's layer
    bool textureSized_ = false;   ///< the texture has the picture's size
    SDL_Rect area_{0, 0, 0, 0};   ///< where the canvas lies in it, rows from the top
    UiPainter::Highlights highlights_;
    const TouchControls* touch_ = nullptr;
};

}  // namespace citydrive
