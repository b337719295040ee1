/*
 * Paints the 2D layer into an SDL surface in memory and lays it over the frame as textured quads.
 * Paint makes no OpenGL calls and may run on a worker, while Init, Present and the destructor need
 * the context current. Paint leaves the picture, its tile runs, the backdrop colour and the
 * painted_ flag for Present, without a lock, so the two must not overlap. Present uploads just the
 * runs that changed but draws all of them, since the world beneath is new in each frame.
 */
#include "app/render3d/overlay_layer.h"

#include "app/canvas_mapping.h"
#include "app/frame_painter.h"
#include "app/front_end_notes.h"
#include "app/render3d/gpu_mesh.h"
#include "app/render3d/shader_sources.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace citydrive {

OverlayLayer::OverlayLayer() = default;

// The order follows who uses whom: the painter draws through the renderer, and the renderer draws
// into the surface.
OverlayLayer::~OverlayLayer() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (corners_) glDeleteBuffers(1, &corners_);
}

bool OverlayLayer::Init(std::string& error) {
    if (!program_.Build("overlay", shader_sources::kOverlayVertex, shader_sources::kOverlayFragment, error))
        return false;
    if (!backdropProgram_.Build("backdrop", shader_sources::kOverlayVertex, shader_sources::kBackdropFragment,
                                error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    // The vertex array remembers this buffer and its layout of two floats a corner, so refilling
    // the same buffer later needs no new attribute setup. Both programs draw from it.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The picture has one texel for each output pixel, so nearest sampling keeps texts sharp. It
    // also needs no mipmaps, without which the default minifying filter would leave the texture
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The picture's bytes come in SDL's ARGB8888 order (blue first), which its software renderer blends
    // fastest; the overlay shader reads them back as red, green, blue.
    return true;
}

// Rebuilds the surface, renderer and painter when the output size changes. The renderer is part of
// the test so that a failed build is tried again on the next call, even at an unchanged size.
bool OverlayLayer::Resize(int width, int height) {
    if (width == width_ && height == height_ && renderer_) return true;
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    // The picture covers the canvas where it lies in the output (scaled to fit, centred, as the window maps
    // the pointer); painted at that size with one scale, so texts are rendered at the pixels they take.
    const CanvasMapping mapping(width, height);
    // Edges are rounded to whole pixels, and the size is kept at 1 or more so that a tiny output
    // still yields a surface.
    area_ = {static_cast<int>(std::lround(mapping.left())), static_cast<int>(std::lround(mapping.top())),
             std::max(1, static_cast<int>(std::lround(mapping.width()))),
             std::max(1, static_cast<int>(std::lround(mapping.height())))};
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, area_.w, area_.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        FrontEndNotef("The 2D layer cannot be painted: {}", SDL_GetError());
        return false;
    }
    // Drawing stays in canvas units: at a scale of 1.5, a box 100 units wide covers 150 pixels.
    if (mapping.scale() != 1.0f) SDL_RenderSetScale(renderer_, mapping.scale(), mapping.scale());
    painter_ = std::make_unique<FramePainter>(renderer_);
    painter_->SetPixelScale(mapping.scale());
    painter_->SetTargetFormat(SDL_PIXELFORMAT_ARGB8888);
    width_ = width;
    height_ = height;
    textureSized_ = false;  // by Present, on the thread that has the context
    tiles_.Resize(area_.w, area_.h);
    return true;
}

void OverlayLayer::Paint(Engine& engine, const OverlayState& overlays, const GameObject* player, int width,
                         int height) {
    // Cleared first, so that a failed Resize makes Present skip the layer instead of showing an
    // old picture.
    painted_ = false;
    if (!Resize(width, height)) return;
    painter_->SetUiHighlights(highlights_);
    painter_->SetTouchControls(touch_);
    // A layer drawn as the frame before (the HUD of a player standing still, a menu over a paused game) is
    // in the picture and the texture already.
    if (!painter_->RecordOverlay(engine, overlays, player)) {
        tiles_.KeepRuns();
        painted_ = true;
        return;
    }
    // Taken from the elements just recorded; a frame that returned above keeps the colour found
    // earlier.
    backdrop_ = FindBackdrop(painter_->uiElements());
    tiles_.ClearPainted(*surface_);
    painter_->ReplayOverlay();
    // SDL may hold draw commands back in a batch, so they are flushed before Find reads the
    // surface's pixels.
    SDL_RenderFlush(renderer_);
    // Resize sets the same scale on both axes, so the horizontal one is enough.
    float scale = 1.0f, unused = 1.0f;
    SDL_RenderGetScale(renderer_, &scale, &unused);
    tiles_.Find(*surface_, painter_->painted(), scale);
    painted_ = true;
}

// Finds the colour to continue into the bars beside the canvas: that of a plain image, without a
// sprite, on an element covering the whole canvas to within half a unit. The last match in the
// list wins, and with no match the zero alpha means that no bars are drawn.
Color OverlayLayer::FindBackdrop(const UiElementList& list) {
    Color found{0, 0, 0, 0};
    const auto& elements = list.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const RectTransform::Rect& a = elements[i].area;
        if (a.x > 0.5f || a.y > 0.5f || a.x + a.width < RectTransform::kCanvasWidth - 0.5f ||
            a.y + a.height < RectTransform::kCanvasHeight - 0.5f)
            continue;
        for (const Image* image : list.parts(i).images)
            if (image->isActiveAndEnabled() && !image->sprite && image->color.a > 0.01f) found = image->color;
    }
    return found;
}

// Fills the output around the picture with the backdrop colour. Corners are fractions of the
// output with y upwards, while area_ counts from the top, hence the 1 minus. For an output of 2000
// x 1000 with the picture at x 200, 1600 wide and full height, left is 0.1, right 0.9, bottom 0
// and top 1, which leaves just the two side bars.
void OverlayLayer::DrawBars(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = static_cast<float>(area_.x) / w, right = static_cast<float>(area_.x + area_.w) / w;
    const float top = 1.0f - static_cast<float>(area_.y) / h;
    const float bottom = 1.0f - static_cast<float>(area_.y + area_.h) / h;
    cornerScratch_.clear();
    const auto quad = [&](float x0, float y0, float x1, float y1) {
        // Drops a bar with no width or height, as when the picture reaches that edge.
        if (x1 - x0 <= 0 || y1 - y0 <= 0) return;
        for (float v : {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1}) cornerScratch_.push_back(v);
    };
    // The side bars take the full height and the other two fit between them, so no pixel is
    // blended twice with a translucent colour.
    quad(0, 0, left, 1);           // left bar
    quad(right, 0, 1, 1);          // right bar
    quad(left, 0, right, bottom);  // bottom bar
    quad(left, top, right, 1);     // top bar
    if (cornerScratch_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cornerScratch_.size() * sizeof(float)),
                 cornerScratch_.data(), GL_STREAM_DRAW);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(backdropProgram_.id());
    const Color c = backdrop_;
    // The blend adds the source as it is, so the colour is multiplied by its alpha here: white at
    // alpha 0.5 is passed as 0.5 in all four channels.
    glUniform4f(backdropProgram_.Uniform("uColor"), c.r * c.a, c.g * c.a, c.b * c.a, c.a);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cornerScratch_.size() / 2));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void OverlayLayer::Present(int width, int height) {
    // A picture painted for another output size would be misplaced, so it is not shown.
    if (!painted_ || width != width_ || height != height_) return;
    if (backdrop_.a > 0.01f) DrawBars(width, height);
    if (tiles_.runs().empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (!textureSized_) {
        // Null data only reserves the storage; the pixels come with the runs below.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, area_.w, area_.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        textureSized_ = true;
    }
    // The row length is counted in pixels and the pitch in bytes, four to a pixel. With it set, a
    // run narrower than the surface can be uploaded straight from its place there.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface_->pitch / 4);
    cornerScratch_.clear();
    const float w = static_cast<float>(area_.w), h = static_cast<float>(area_.h);
    for (const OverlayTiles::Run& run : tiles_.runs()) {
        const auto* first = static_cast<const uint8_t*>(surface_->pixels) +
                            static_cast<size_t>(run.y) * surface_->pitch + static_cast<size_t>(run.x) * 4;
        if (run.changed)
            glTexSubImage2D(GL_TEXTURE_2D, 0, run.x, run.y, run.width, run.height, GL_RGBA, GL_UNSIGNED_BYTE,
                            first);
        const float x0 = static_cast<float>(run.x) / w, x1 = static_cast<float>(run.x + run.width) / w;
        // Rows count from the top but quads from the bottom: in a picture 400 high, a run at row
        // 100 that is 50 high spans 0.75 down to 0.625.
        const float top = 1.0f - static_cast<float>(run.y) / h;
        const float bottom = 1.0f - static_cast<float>(run.y + run.height) / h;
        for (float v : {x0, bottom, x1, bottom, x1, top, x0, bottom, x1, top, x0, top})
            cornerScratch_.push_back(v);
    }
    // This setting belongs to the context and would skew later texture uploads if left on.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    tiles_.NotePresented();
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cornerScratch_.size() * sizeof(float)),
                 cornerScratch_.data(), GL_STREAM_DRAW);
    // OpenGL measures the viewport from the bottom: with an output 1000 high, an area starting at
    // row 40 and 900 high begins at 60.
    glViewport(area_.x, height - area_.y - area_.h, area_.w, area_.h);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The software painter leaves colours multiplied by their coverage (it starts from clear black).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    glUniform1i(program_.Uniform("uPicture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(cornerScratch_.size() / 2));
    glBindVertexArray(0);
    // Blending, the depth test and the full viewport are put back for whatever draws next.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
}

}  // namespace citydrive
